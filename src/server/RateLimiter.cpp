#include "server/RateLimiter.h"

#include <algorithm>
#include <cmath>

bool RateLimiter::Allow(const std::string& key, std::int64_t nowMs, int& retryAfterSeconds) {
    std::lock_guard lock(_mutex);
    auto found = _buckets.find(key);
    if (found == _buckets.end()) {
        if (_buckets.size() >= kMaxKeys) Prune(nowMs);
        found = _buckets.emplace(key, Bucket{_burst, nowMs}).first;
    }
    Bucket& bucket = found->second;
    const double elapsed = static_cast<double>(std::max<std::int64_t>(0, nowMs - bucket.lastMs));
    bucket.tokens = std::min(_burst, bucket.tokens + elapsed * _perMs);
    bucket.lastMs = std::max(bucket.lastMs, nowMs);
    if (bucket.tokens >= 1.0) {
        bucket.tokens -= 1.0;
        return true;
    }
    const double waitMs = _perMs > 0 ? (1.0 - bucket.tokens) / _perMs : 3600000.0;
    retryAfterSeconds = std::max(1, static_cast<int>(std::ceil(waitMs / 1000.0)));
    return false;
}

void RateLimiter::Prune(std::int64_t nowMs) {
    for (auto it = _buckets.begin(); it != _buckets.end();) {
        const double elapsed = static_cast<double>(nowMs - it->second.lastMs);
        if (it->second.tokens + elapsed * _perMs >= _burst)
            it = _buckets.erase(it);
        else
            ++it;
    }
    // A flood from more distinct keys than the table holds: start over rather than grow.
    if (_buckets.size() >= kMaxKeys) _buckets.clear();
}

#include "server/RateLimiter.h"

#include <algorithm>
#include <cmath>

#include "server/GameStore.h"

namespace {

// A rate of nothing refills once a day: the burst is all there is for a long while.
constexpr double kSlowestIntervalUs = 86400.0 * 1e6;

}  // namespace

RateLimiter::RateLimiter(GameStore& store, std::string name, double perMinute, double burst)
    : _store(store), _name(std::move(name) + ":") {
    const double interval = perMinute > 0 ? 60e6 / perMinute : kSlowestIntervalUs;
    _intervalUs = static_cast<std::int64_t>(std::clamp(interval, 1.0, kSlowestIntervalUs));
    // Bounded so that the sums in the database cannot overflow, even for a burst of 1e9.
    const double capacity = std::max(0.0, burst) * static_cast<double>(_intervalUs);
    _capacityUs = static_cast<std::int64_t>(std::min(capacity, 1e17));
}

bool RateLimiter::Allow(const std::string& key, std::int64_t nowMs, int& retryAfterSeconds) {
    const std::int64_t waitUs =
        _capacityUs < _intervalUs
            ? _intervalUs  // no burst: never a request
            : _store.TakeRateToken(_name + key, nowMs * 1000, _intervalUs, _capacityUs);
    if (waitUs == 0) return true;
    retryAfterSeconds =
        static_cast<int>(std::clamp<std::int64_t>((waitUs + 999999) / 1000000, 1, 86400));
    return false;
}

#pragma once
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

// Token buckets by key (an address, a player): `burst` requests at once, refilled at
// `perMinute` a minute. The table is bounded: past kMaxKeys, keys whose bucket is full again
// are forgotten (they would be allowed anyway). Thread-safe.
class RateLimiter {
  public:
    static constexpr std::size_t kMaxKeys = 100000;

    RateLimiter(double perMinute, double burst) : _perMs(perMinute / 60000.0), _burst(burst) {}
    // True when the request may go on; otherwise `retryAfterSeconds` says when one may.
    bool Allow(const std::string& key, std::int64_t nowMs, int& retryAfterSeconds);

  private:
    struct Bucket {
        double tokens;
        std::int64_t lastMs;
    };
    void Prune(std::int64_t nowMs);

    double _perMs;
    double _burst;
    std::mutex _mutex;
    std::unordered_map<std::string, Bucket> _buckets;
};

#pragma once
#include <cstdint>
#include <string>

class GameStore;

// Token buckets by key (an address, a player): `burst` requests at once, refilled at
// `perMinute` a minute. The buckets are kept in the database, so every server process on it
// holds a client to the same allowance. Thread-safe; throws SqlError when the database fails.
class RateLimiter {
  public:
    // `name` keeps this limiter's buckets apart from the others' in the one table.
    RateLimiter(GameStore& store, std::string name, double perMinute, double burst);
    // True when the request may go on; otherwise `retryAfterSeconds` says when one may.
    bool Allow(const std::string& key, std::int64_t nowMs, int& retryAfterSeconds);

  private:
    GameStore& _store;
    std::string _name;
    std::int64_t _intervalUs;  // one request comes back in this time
    std::int64_t _capacityUs;  // the burst, as time spent ahead
};

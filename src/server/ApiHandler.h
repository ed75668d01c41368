#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "server/ApiRequest.h"
#include "server/ApiResponse.h"
#include "server/ClaimQueue.h"
#include "server/RateLimiter.h"
#include "server/ServerLimits.h"

class GameStore;

// The /v1 API: routes a request to its handler, checks its token and limits, validates every
// field and answers JSON. Knows nothing of HTTP itself, so tests and the fuzz target drive it
// directly. Thread-safe. A database fault is answered 503 (its text only in the log).
class ApiHandler {
  public:
    // `nowMs`: the wall clock in milliseconds since 1970 (tests pass their own).
    ApiHandler(GameStore& store, ServerLimits limits, std::function<std::int64_t()> nowMs);

    ApiResponse Handle(const ApiRequest& request);
    const ServerLimits& Limits() const { return _limits; }
    // The largest body a request to `path` may have (a replay's is larger than any other).
    std::size_t BodyLimit(const std::string& path) const;
    // Called after a claim is queued (wakes the verification workers).
    void OnClaimQueued(std::function<void()> queued) { _claimQueued = std::move(queued); }
    // The week number of `seconds` since 1970: weeks start on Monday 00:00 UTC.
    static std::int64_t WeekOf(std::int64_t seconds);

  private:
    // `addressKey`: what the address is limited by.
    ApiResponse Route(const ApiRequest& request, const std::string& addressKey);
    std::optional<std::int64_t> Authenticate(const ApiRequest& request);

    ApiResponse Health();
    ApiResponse SignIn();
    ApiResponse Me(std::int64_t player);
    ApiResponse SetName(std::int64_t player, const ApiRequest& request);
    ApiResponse CreateLinkCode(std::int64_t player);
    ApiResponse RedeemLinkCode(const ApiRequest& request);
    ApiResponse GetRecord(std::int64_t player);
    ApiResponse PutRecord(std::int64_t player, const ApiRequest& request);
    ApiResponse ReportScore(std::int64_t player, const std::string& board,
                            const ApiRequest& request);
    ApiResponse Leaderboard(const std::string& board, const ApiRequest& request);
    ApiResponse ReportAchievement(std::int64_t player, const ApiRequest& request);
    ApiResponse Achievements(std::int64_t player);
    ApiResponse DeletePlayer(std::int64_t player);
    ApiResponse SubmitReplay(std::int64_t player, const ApiRequest& request);
    ApiResponse ReplayClaims(std::int64_t player);

    std::int64_t NowSeconds() const { return _nowMs() / 1000; }

    GameStore& _store;
    ClaimQueue _claims;
    std::function<void()> _claimQueued;
    ServerLimits _limits;
    std::function<std::int64_t()> _nowMs;
    RateLimiter _addressLimit;
    RateLimiter _signInLimit;
    RateLimiter _playerLimit;
};

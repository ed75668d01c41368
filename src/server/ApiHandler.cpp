#include "server/ApiHandler.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <nlohmann/json.hpp>

#include "data/DataGame.h"
#include "data/DataGameXml.h"
#include "data/RecordProblems.h"
#include "data/RecordRanges.h"
#include "server/GameStore.h"
#include "server/InputRules.h"
#include "server/SqlDatabase.h"
#include "services/LocalGameServices.h"

using nlohmann::json;

namespace {

constexpr int kMaxJsonDepth = 4;
constexpr int kDefaultBoardLimit = 10;
constexpr int kMaxBoardLimit = 100;
constexpr std::int64_t kMaxScore = std::numeric_limits<std::int32_t>::max();
constexpr std::string_view kReplaysPath = "/v1/players/me/replays";
constexpr int kClaimsShown = 20;
// When a player whose queue is full, or a full queue, may send again.
constexpr int kPlayerFullRetrySeconds = 30;
constexpr int kQueueFullRetrySeconds = 60;

ApiResponse Json(int status, const json& body) {
    return {status, body.dump(-1, ' ', false, json::error_handler_t::replace), 0};
}

ApiResponse Error(int status, const char* code, const std::string& message) {
    return Json(status, {{"error", code}, {"message", message}});
}

// Nesting deeper than any request needs is refused before the parser sees it.
bool ShallowEnough(std::string_view body) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (char c : body) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            if (++depth > kMaxJsonDepth) return false;
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return true;
}

// The body as a JSON object, or an answer that says what is wrong with it.
std::optional<json> ParseObject(const std::string& body, ApiResponse& refusal) {
    if (!ShallowEnough(body)) {
        refusal = Error(400, "bad_json", "the body is nested too deeply");
        return {};
    }
    json parsed = json::parse(body, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        refusal = Error(400, "bad_json", "the body must be a JSON object");
        return {};
    }
    return parsed;
}

// A whole-number field in [low, high]; floats, text and booleans are refused.
bool IntegerField(const json& object, const char* name, std::int64_t low, std::int64_t high,
                  std::int64_t& value, ApiResponse& refusal) {
    const auto found = object.find(name);
    if (found == object.end() || !found->is_number_integer()) {
        refusal = Error(400, "bad_field", std::string("'") + name + "' must be a whole number");
        return false;
    }
    bool inRange = false;
    if (found->is_number_unsigned()) {
        const auto v = found->get<std::uint64_t>();
        inRange = v <= static_cast<std::uint64_t>(high) && static_cast<std::int64_t>(v) >= low;
        value = inRange ? static_cast<std::int64_t>(v) : 0;
    } else {
        value = found->get<std::int64_t>();
        inRange = value >= low && value <= high;
    }
    if (!inRange)
        refusal = Error(400, "bad_field",
                        std::string("'") + name + "' must be from " + std::to_string(low) + " to " +
                            std::to_string(high));
    return inRange;
}

bool TextField(const json& object, const char* name, std::size_t maxBytes, std::string& value,
               ApiResponse& refusal) {
    const auto found = object.find(name);
    if (found == object.end() || !found->is_string()) {
        refusal = Error(400, "bad_field", std::string("'") + name + "' must be a text");
        return false;
    }
    value = found->get<std::string>();
    if (value.size() > maxBytes) {
        refusal = Error(413, "too_large", std::string("'") + name + "' is too long");
        return false;
    }
    return true;
}

bool KnownBoard(const std::string& board) { return board == "best_level" || board == "survival"; }

const LocalGameServices::Achievement* KnownAchievement(const std::string& id) {
    for (const auto& achievement : LocalGameServices::kAchievements)
        if (id == achievement.id) return &achievement;
    return nullptr;
}

json EntryJson(const GameStore::Entry& entry, std::optional<std::int64_t> player) {
    json out = {{"rank", entry.rank}, {"name", entry.name}, {"value", entry.value}};
    if (player && entry.playerId == *player) out["me"] = true;
    return out;
}

// The key an address is limited by: an IPv4 address itself, an IPv6 address by its /64 (one
// subscriber's network hands out as many addresses of it as it likes).
std::string AddressKey(const std::string& address) {
    unsigned char bytes[16];
    if (address.find(':') == std::string::npos || inet_pton(AF_INET6, address.c_str(), bytes) != 1)
        return address;
    static constexpr unsigned char kMappedV4[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
    if (std::equal(kMappedV4, kMappedV4 + 12, bytes))
        return std::to_string(bytes[12]) + "." + std::to_string(bytes[13]) + "." +
               std::to_string(bytes[14]) + "." + std::to_string(bytes[15]);
    std::fill(bytes + 8, bytes + 16, 0);
    char text[INET6_ADDRSTRLEN];
    inet_ntop(AF_INET6, bytes, text, sizeof text);
    return std::string(text) + "/64";
}

}  // namespace

ApiHandler::ApiHandler(GameStore& store, ServerLimits limits, std::function<std::int64_t()> nowMs)
    : _store(store),
      _claims(store),
      _limits(limits),
      _nowMs(std::move(nowMs)),
      _addressLimit(store, "address", limits.addressPerMinute, limits.addressBurst),
      _signInLimit(store, "sign-in", limits.signInPerMinute, limits.signInBurst),
      _playerLimit(store, "player", limits.playerPerMinute, limits.playerBurst) {}

std::int64_t ApiHandler::WeekOf(std::int64_t seconds) {
    // 1 January 1970 was a Thursday: three days on, weeks begin on a Monday.
    const std::int64_t days = seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400;
    const std::int64_t shifted = days + 3;
    return shifted >= 0 ? shifted / 7 : (shifted - 6) / 7;
}

std::size_t ApiHandler::BodyLimit(const std::string& path) const {
    return path == kReplaysPath ? _limits.maxReplayBodyBytes : _limits.maxBodyBytes;
}

ApiResponse ApiHandler::Handle(const ApiRequest& request) {
    try {
        // The limits are kept in the database, so they too answer 503 while it is down.
        int retryAfter = 0;
        const std::string addressKey = AddressKey(request.address);
        if (!_addressLimit.Allow(addressKey, _nowMs(), retryAfter)) {
            ApiResponse response =
                Error(429, "rate_limited", "too many requests from this address");
            response.retryAfterSeconds = retryAfter;
            return response;
        }
        if (request.body.size() > BodyLimit(request.path))
            return Error(413, "too_large", "the body is larger than the server accepts");
        return Route(request, addressKey);
    } catch (const SqlError& e) {
        std::fprintf(stderr, "kestrony-server: database: %s\n", e.what());
        return Error(503, "unavailable", "the database cannot be reached; try again later");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kestrony-server: %s %s: %s\n", request.method.c_str(),
                     request.path.c_str(), e.what());
        return Error(500, "internal", "the server failed to answer");
    }
}

std::optional<std::int64_t> ApiHandler::Authenticate(const ApiRequest& request) {
    static constexpr std::string_view kBearer = "Bearer ";
    const std::string& header = request.authorization;
    if (header.size() <= kBearer.size() || header.compare(0, kBearer.size(), kBearer) != 0)
        return {};
    return _store.Authenticate(header.substr(kBearer.size()));
}

ApiResponse ApiHandler::Route(const ApiRequest& request, const std::string& addressKey) {
    const std::string& path = request.path;
    const std::string& method = request.method;
    const auto wrongMethod = [] { return Error(405, "method", "this method is not allowed here"); };

    if (path == "/v1/health") return method == "GET" ? Health() : wrongMethod();

    // Starting a player or a device is limited harder than the rest: each makes a token.
    const bool signIn = path == "/v1/players" || path == "/v1/players/link";
    if (signIn) {
        if (method != "POST") return wrongMethod();
        int retryAfter = 0;
        if (!_signInLimit.Allow(addressKey, _nowMs(), retryAfter)) {
            ApiResponse response =
                Error(429, "rate_limited", "too many sign-ins from this address");
            response.retryAfterSeconds = retryAfter;
            return response;
        }
        return path == "/v1/players" ? SignIn() : RedeemLinkCode(request);
    }

    static constexpr std::string_view kBoards = "/v1/leaderboards/";
    std::string board;
    bool scores = false;
    if (path.compare(0, kBoards.size(), kBoards) == 0) {
        board = path.substr(kBoards.size());
        static constexpr std::string_view kScores = "/scores";
        if (board.size() > kScores.size() &&
            board.compare(board.size() - kScores.size(), kScores.size(), kScores) == 0) {
            board.resize(board.size() - kScores.size());
            scores = true;
        }
        if (!KnownBoard(board)) return Error(404, "not_found", "no such leaderboard");
        if (!scores) return method == "GET" ? Leaderboard(board, request) : wrongMethod();
        if (method != "POST") return wrongMethod();
    } else if (path != "/v1/players/me" && path != "/v1/players/me/name" &&
               path != "/v1/players/me/token" && path != "/v1/players/me/link-code" &&
               path != "/v1/players/me/record" && path != "/v1/players/me/achievements" &&
               path != kReplaysPath) {
        return Error(404, "not_found", "no such resource");
    }

    const std::optional<std::int64_t> player = Authenticate(request);
    if (!player)
        return Error(401, "unauthorized", "a valid 'Authorization: Bearer' token is needed");
    int retryAfter = 0;
    if (!_playerLimit.Allow(std::to_string(*player), _nowMs(), retryAfter)) {
        ApiResponse response = Error(429, "rate_limited", "too many requests from this player");
        response.retryAfterSeconds = retryAfter;
        return response;
    }

    if (scores) return ReportScore(*player, board, request);
    if (path == "/v1/players/me") {
        if (method == "GET") return Me(*player);
        if (method == "DELETE") return DeletePlayer(*player);
        return wrongMethod();
    }
    if (path == "/v1/players/me/name")
        return method == "PUT" ? SetName(*player, request) : wrongMethod();
    if (path == "/v1/players/me/token") {
        if (method != "DELETE") return wrongMethod();
        // Authenticate() accepted the header, so it holds "Bearer " and the token.
        _store.RevokeToken(request.authorization.substr(7));
        return {204, "", 0};
    }
    if (path == "/v1/players/me/link-code")
        return method == "POST" ? CreateLinkCode(*player) : wrongMethod();
    if (path == "/v1/players/me/record") {
        if (method == "GET") return GetRecord(*player);
        if (method == "PUT") return PutRecord(*player, request);
        return wrongMethod();
    }
    if (path == kReplaysPath) {
        if (method == "GET") return ReplayClaims(*player);
        if (method == "POST") return SubmitReplay(*player, request);
        return wrongMethod();
    }
    if (method == "GET") return Achievements(*player);
    if (method == "POST") return ReportAchievement(*player, request);
    return wrongMethod();
}

ApiResponse ApiHandler::Health() {
    return Json(200, {{"status", "ok"},
                      {"database", _store.Kind()},
                      {"schema_version", _store.SchemaVersion()}});
}

ApiResponse ApiHandler::SignIn() {
    const GameStore::Credentials credentials = _store.CreatePlayer(NowSeconds());
    return Json(201, {{"player_id", credentials.playerId}, {"token", credentials.token}});
}

ApiResponse ApiHandler::Me(std::int64_t player) {
    const std::optional<GameStore::Player> found = _store.FindPlayer(player);
    if (!found) return Error(401, "unauthorized", "the player is gone");
    return Json(
        200, {{"player_id", found->id}, {"name", found->name}, {"created_at", found->createdAt}});
}

ApiResponse ApiHandler::SetName(std::int64_t player, const ApiRequest& request) {
    ApiResponse refusal;
    const std::optional<json> body = ParseObject(request.body, refusal);
    if (!body) return refusal;
    std::string name;
    if (!TextField(*body, "name", 256, name, refusal)) return refusal;
    const std::string problem = InputRules::NameProblem(name);
    if (!problem.empty()) return Error(400, "bad_name", problem);
    _store.SetName(player, name);
    return Json(200, {{"name", name}});
}

ApiResponse ApiHandler::CreateLinkCode(std::int64_t player) {
    const std::string code = _store.CreateLinkCode(player, NowSeconds());
    return Json(201, {{"code", code}, {"expires_in", GameStore::kLinkCodeSeconds}});
}

ApiResponse ApiHandler::RedeemLinkCode(const ApiRequest& request) {
    ApiResponse refusal;
    const std::optional<json> body = ParseObject(request.body, refusal);
    if (!body) return refusal;
    std::string code;
    if (!TextField(*body, "code", 64, code, refusal)) return refusal;
    std::string normalised;
    if (!InputRules::NormaliseLinkCode(code, normalised))
        return Error(400, "bad_code", "a link code is 8 letters and digits");
    const auto credentials = _store.RedeemLinkCode(normalised, NowSeconds());
    if (!credentials) return Error(404, "unknown_code", "the code is unknown, used or expired");
    return Json(200, {{"player_id", credentials->playerId}, {"token", credentials->token}});
}

ApiResponse ApiHandler::GetRecord(std::int64_t player) {
    const std::optional<GameStore::Record> record = _store.FindRecord(player);
    if (!record) return Error(404, "no_record", "no record is saved yet");
    return Json(
        200,
        {{"version", record->version}, {"record", record->xml}, {"updated_at", record->updatedAt}});
}

ApiResponse ApiHandler::PutRecord(std::int64_t player, const ApiRequest& request) {
    ApiResponse refusal;
    const std::optional<json> body = ParseObject(request.body, refusal);
    if (!body) return refusal;
    std::int64_t base = 0;
    if (!IntegerField(*body, "base_version", 0, std::numeric_limits<std::int64_t>::max() - 1, base,
                      refusal))
        return refusal;
    std::string xml;
    if (!TextField(*body, "record", _limits.maxRecordBytes, xml, refusal)) return refusal;
    // Read as the game reads it: anything the game would repair or drop is not stored.
    DataGame record;
    RecordProblems problems;
    const DataGameXml::ReadStatus status = DataGameXml::Read(xml, record, problems);
    if (status != DataGameXml::ReadStatus::Ok)
        return Error(422, "bad_record", "the record is not a saved game");
    if (!problems.Empty())
        return Error(422, "bad_record", "the record is damaged: " + problems.Summary());
    bool stored = false;
    const std::int64_t version = _store.PutRecord(player, base, xml, NowSeconds(), stored);
    if (!stored)
        return Json(409, {{"error", "version_conflict"},
                          {"message", "the record changed since that version"},
                          {"version", version}});
    return Json(200, {{"version", version}});
}

ApiResponse ApiHandler::ReportScore(std::int64_t player, const std::string& board,
                                    const ApiRequest& request) {
    ApiResponse refusal;
    const std::optional<json> body = ParseObject(request.body, refusal);
    if (!body) return refusal;
    std::int64_t value = 0;
    // A level is shown one above the record's zero-based CurrentLevel, in the record's range.
    const bool level = board == "best_level";
    const std::int64_t low = level ? 1 : 0;
    const std::int64_t high = level ? std::int64_t{RecordRanges::MAX_LEVEL} + 1 : kMaxScore;
    if (!IntegerField(*body, "value", low, high, value, refusal)) return refusal;
    // Only a replay that reaches a score ranks it: a bare value is answered with the best
    // that ranks and kept nowhere.
    const GameStore::Board mine = _store.Leaderboard(board, GameStore::kAllTime, 1, player);
    return Json(200, {{"best", mine.player ? mine.player->value : 0},
                      {"status", ClaimQueue::UNVERIFIED},
                      {"reason",
                       "a score ranks only with the replay of the run that made it (POST "
                       "/v1/players/me/replays)"}});
}

ApiResponse ApiHandler::SubmitReplay(std::int64_t player, const ApiRequest& request) {
    ApiResponse refusal;
    const std::optional<json> body = ParseObject(request.body, refusal);
    if (!body) return refusal;
    std::string replay;
    if (!TextField(*body, "replay", _limits.maxReplayBodyBytes, replay, refusal)) return refusal;
    // The replay is read by the worker that plays it; here only its size and alphabet.
    if (replay.size() / 4 * 3 > _limits.maxReplayBytes)
        return Error(413, "too_large", "the replay is larger than the server accepts");
    if (replay.empty() || replay.size() % 4 != 0 ||
        replay.find_first_not_of(
            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=") !=
            std::string::npos)
        return Error(400, "bad_field", "'replay' must be the replay's bytes in base64");
    std::int64_t values[2] = {0, 0};
    const char* names[2] = {"best_level", "survival"};
    const std::int64_t highs[2] = {std::int64_t{RecordRanges::MAX_LEVEL} + 1, kMaxScore};
    for (int i = 0; i < 2; ++i)
        if (body->contains(names[i]) &&
            !IntegerField(*body, names[i], 1, highs[i], values[i], refusal))
            return refusal;
    std::int64_t id = 0;
    const ClaimQueue::Submitted submitted =
        _claims.Submit(player, values[0], values[1], replay, NowSeconds(), _limits.pendingPerPlayer,
                       _limits.pendingTotal, id);
    if (submitted != ClaimQueue::Submitted::Queued) {
        const bool mineFull = submitted == ClaimQueue::Submitted::PlayerFull;
        ApiResponse response =
            mineFull ? Error(429, "too_many_pending",
                             "this player's earlier replays are still being checked")
                     : Error(503, "queue_full", "too many replays are waiting to be checked");
        response.retryAfterSeconds = mineFull ? kPlayerFullRetrySeconds : kQueueFullRetrySeconds;
        return response;
    }
    if (_claimQueued) _claimQueued();
    json out = {{"claim", id}, {"status", ClaimQueue::PENDING}};
    for (int i = 0; i < 2; ++i)
        if (values[i] > 0) out[names[i]] = values[i];
    return Json(202, out);
}

ApiResponse ApiHandler::ReplayClaims(std::int64_t player) {
    json list = json::array();
    for (const ClaimQueue::Claim& claim : _claims.Claims(player, kClaimsShown)) {
        json item = {
            {"claim", claim.id}, {"status", claim.status}, {"reported_at", claim.reportedAt}};
        if (claim.bestLevel > 0) item["best_level"] = claim.bestLevel;
        if (claim.survival > 0) item["survival"] = claim.survival;
        if (!claim.reason.empty()) item["reason"] = claim.reason;
        list.push_back(item);
    }
    return Json(200, {{"claims", list}});
}

ApiResponse ApiHandler::Leaderboard(const std::string& board, const ApiRequest& request) {
    int limit = kDefaultBoardLimit;
    if (const auto found = request.query.find("limit"); found != request.query.end()) {
        const std::string& text = found->second;
        if (text.empty() || text.size() > 3 ||
            text.find_first_not_of("0123456789") != std::string::npos)
            return Error(400, "bad_field", "'limit' must be from 1 to 100");
        limit = std::stoi(text);
        if (limit < 1 || limit > kMaxBoardLimit)
            return Error(400, "bad_field", "'limit' must be from 1 to 100");
    }
    std::string period = "all";
    if (const auto found = request.query.find("period"); found != request.query.end())
        period = found->second;
    if (period != "all" && period != "week")
        return Error(400, "bad_field", "'period' must be 'all' or 'week'");
    std::optional<std::int64_t> player;
    if (!request.authorization.empty()) {
        player = Authenticate(request);
        if (!player) return Error(401, "unauthorized", "the token is not valid");
    }
    const std::int64_t week = period == "week" ? WeekOf(NowSeconds()) : GameStore::kAllTime;
    const GameStore::Board found = _store.Leaderboard(board, week, limit, player);
    json entries = json::array();
    for (const auto& entry : found.top) entries.push_back(EntryJson(entry, player));
    json out = {{"board", board}, {"period", period}, {"entries", entries}};
    if (found.player) {
        out["player"] = EntryJson(*found.player, player);
        json around = json::array();
        for (const auto& entry : found.around) around.push_back(EntryJson(entry, player));
        out["around"] = around;
    }
    return Json(200, out);
}

ApiResponse ApiHandler::ReportAchievement(std::int64_t player, const ApiRequest& request) {
    ApiResponse refusal;
    const std::optional<json> body = ParseObject(request.body, refusal);
    if (!body) return refusal;
    std::string id;
    if (!TextField(*body, "id", 64, id, refusal)) return refusal;
    if (!KnownAchievement(id)) return Error(404, "not_found", "no such achievement");
    std::int64_t progress = 0;
    if (!IntegerField(*body, "progress", 0, 100, progress, refusal)) return refusal;
    const std::int64_t kept = _store.ReportAchievement(player, id, progress, NowSeconds());
    return Json(200, {{"id", id}, {"progress", kept}, {"unlocked", kept >= 100}});
}

ApiResponse ApiHandler::Achievements(std::int64_t player) {
    const std::vector<GameStore::Achievement> kept = _store.Achievements(player);
    json list = json::array();
    for (const auto& achievement : LocalGameServices::kAchievements) {
        std::int64_t progress = 0;
        std::int64_t updated = 0;
        for (const auto& k : kept)
            if (k.id == achievement.id) {
                progress = k.progress;
                updated = k.updatedAt;
            }
        json item = {{"id", achievement.id},
                     {"title", achievement.title},
                     {"description", achievement.description},
                     {"progress", progress},
                     {"unlocked", progress >= 100}};
        if (progress >= 100) item["unlocked_at"] = updated;
        list.push_back(item);
    }
    return Json(200, {{"achievements", list}});
}

ApiResponse ApiHandler::DeletePlayer(std::int64_t player) {
    _store.DeletePlayer(player);
    return {204, "", 0};
}

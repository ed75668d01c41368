/*
 * Turns a session's replay into a JSON request, posts it after those left by earlier sessions, and
 * reports what the server made of it. Send drives the whole exchange and blocks its caller until
 * the answers are in or the time is up. Bodies still to be sent later are files in the replay
 * folder, which Keep writes and Waiting lists in order of age. Once this session's replay is
 * accepted, FollowClaim polls for its outcome within the same deadline. Body, StatusOf and
 * SendAgain also serve the page's own queue of replays.
 */
#include "services/ReplayScoreUpload.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <thread>

#include "engine/platform/HttpClient.h"
#include "engine/util/AtomicFile.h"
#include "engine/util/Log.h"
#include "engine/util/RegularFile.h"
#include "services/JsonReader.h"
#include "services/ServerConnection.h"

// Each three bytes become four digits of six bits, and a shorter tail is padded with '=' to four.
// The reserve counts a started group as a full one: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
std::string ReplayScoreUpload::Base64(std::string_view bytes) {
    static constexpr char kDigits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    // Written as `i + 2 < size` because `size - 2` would wrap around for input shorter than two
    // bytes.
    for (; i + 2 < bytes.size(); i += 3) {
        // The casts through unsigned char keep a byte of 0x80 or more from being sign-extended
        // into the upper bits. `n` then has at most 24 bits, so its top digit needs no mask.
        const auto n = static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])) << 16 |
                       static_cast<uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8 |
                       static_cast<unsigned char>(bytes[i + 2]);
        out += kDigits[n >> 18];
        out += kDigits[(n >> 12) & 63];
        out += kDigits[(n >> 6) & 63];
        out += kDigits[n & 63];
    }
    // One or two bytes are left. For "Ma", `n` is 0x4D6100, whose first three digits are 19, 22
    // and 4, giving "TWE=". A lone byte yields two digits and "==".
    if (i < bytes.size()) {
        const bool two = i + 1 < bytes.size();
        const auto n =
            static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])) << 16 |
            (two ? static_cast<uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8 : 0u);
        out += kDigits[n >> 18];
        out += kDigits[(n >> 12) & 63];
        out += two ? kDigits[(n >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

// The text needs no escaping, since Base64 has no quote or backslash. It also holds no line feed
// and is enclosed in braces, which the page's stored line format relies on. A best level of 3 with
// survival 0 ends in `, "best_level": 3}`.
std::string ReplayScoreUpload::Body(std::string_view replay, int bestLevel, int survival) {
    std::string body = "{\"replay\": \"" + Base64(replay) + "\"";
    if (bestLevel >= 1) body += ", \"best_level\": " + std::to_string(bestLevel);
    if (survival >= 1) body += ", \"survival\": " + std::to_string(survival);
    body += "}";
    return body;
}

namespace {

// The server's answer as a JSON object; false when it is not one.
bool ReadObject(std::string_view json, JsonReader::Value& root) {
    std::string problem;
    return JsonReader::Parse(json, root, problem) && root.IsObject();
}

// The string member `key` of `object`, empty when it has none.
std::string TextOf(const JsonReader::Value& object, std::string_view key) {
    const JsonReader::Value* value = object.Find(key);
    return value && value->IsString() ? value->text : std::string();
}

// A claim id as its digits; empty unless it is a whole number from 0 of at most 16 digits.
std::string ClaimDigits(const JsonReader::Value* value) {
    if (!value || !value->IsInteger() || value->integer < 0) return {};
    std::string digits = std::to_string(value->integer);
    return digits.size() <= 16 ? digits : std::string();
}

}  // namespace

std::string ReplayScoreUpload::StatusOf(std::string_view json) {
    JsonReader::Value root;
    if (!ReadObject(json, root)) return {};
    std::string status = TextOf(root, "status");
    // The status is written to the log, so a text longer than any expected one ("unverified" has
    // 10 characters) is treated as none.
    return status.size() <= 15 ? status : std::string();
}

std::string ReplayScoreUpload::ClaimOf(std::string_view json) {
    JsonReader::Value root;
    return ReadObject(json, root) ? ClaimDigits(root.Find("claim")) : std::string();
}

// `claim` must not be empty: an item whose id does not read also gives empty digits and would
// match it. Send follows a claim only when it has one. The first item with the id decides.
bool ReplayScoreUpload::ClaimOutcome(std::string_view json, const std::string& claim,
                                     std::string& status, std::string& reason) {
    JsonReader::Value root;
    if (!ReadObject(json, root)) return false;
    const JsonReader::Value* claims = root.Find("claims");
    if (!claims || !claims->IsArray()) return false;
    for (const JsonReader::Value& item : claims->items) {
        if (!item.IsObject() || ClaimDigits(item.Find("claim")) != claim) continue;
        status = TextOf(item, "status");
        // The reason goes into one line of the log.
        reason = TextOf(item, "reason");
        for (char& c : reason)
            if (static_cast<unsigned char>(c) < 0x20) c = ' ';
        return !status.empty();
    }
    return false;
}

bool ReplayScoreUpload::SendAgain(int status) {
    return status == 0 || status == 429 || status >= 500;
}

std::vector<std::string> ReplayScoreUpload::Waiting(const std::string& folder) {
    std::vector<std::string> paths;
    if (folder.empty()) return paths;
    std::error_code error;
    const std::filesystem::path dir = std::filesystem::path(folder) / REPLAY_FOLDER;
    // The error_code forms report failure without throwing. A folder that does not exist yet sets
    // `error` at once, the loop does not run, and the list stays empty.
    for (std::filesystem::directory_iterator it(dir, error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        // Only the names Keep gives: a fixed-width number and ".json".
        if (name.size() == 25 && name.compare(20, 5, ".json") == 0 &&
            name.find_first_not_of("0123456789") == 20 && it->is_regular_file(error))
            paths.push_back(it->path().string());
    }
    // A directory is listed in no particular order. All paths share the folder and a fixed-width
    // number, so sorting them as text sorts them by time.
    std::sort(paths.begin(), paths.end());
    return paths;
}

void ReplayScoreUpload::Keep(const std::string& folder, const std::string& body) {
    if (folder.empty()) return;
    std::error_code error;
    const std::filesystem::path dir = std::filesystem::path(folder) / REPLAY_FOLDER;
    std::filesystem::create_directories(dir, error);
    // Named by the wall clock in microseconds, so that the names sort in the order played.
    const auto now = std::chrono::duration_cast<std::chrono::microseconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    char name[32];
    // Zero padding makes text order equal number order: 1234567890123456 becomes
    // "00001234567890123456.json". Waiting tests for exactly these 20 digits and 5 characters, so
    // the two must change together.
    std::snprintf(name, sizeof name, "%020lld.json", static_cast<long long>(now));
    const std::string path = (dir / name).string();
    // Whole or not at all: a crash while writing leaves no half replay waiting to be sent.
    if (!engine::AtomicFile::WriteText(path, body, -1)) {
        engine::Log::Warning("could not keep this session's replay for the game server in %s: %s",
                             path.c_str(), std::strerror(errno));
        return;
    }
    std::vector<std::string> waiting = Waiting(folder);
    // Runs after the new file is written, so that one counts too. With ten files, `i` takes 0 and
    // 1 and the two oldest go; adding to `i` avoids a negative difference when fewer are waiting.
    for (std::size_t i = 0; i + MAX_WAITING < waiting.size(); ++i)
        std::filesystem::remove(waiting[i], error);
}

// `paths`, `bodies` and `answered` run in parallel, and a request's tag is its index in them. This
// session's entry, if there is one, comes last and has an empty path.
void ReplayScoreUpload::Send(const ServerConnection& connection, const std::string& folder,
                             std::string_view replay, int bestLevel, int survival, double seconds) {
    // Stays empty when this session's replay cannot be sent; the waiting ones still go.
    std::string body;
    if (replay.empty() || replay.size() > MAX_REPLAY_BYTES)
        engine::Log::Warning(
            "game server %s: this session's replay (%zu bytes) is not sent: its scores stay "
            "off the boards",
            connection.Url().c_str(), replay.size());
    else
        body = Body(replay, bestLevel, survival);
    if (!connection.SignedIn()) {
        if (!body.empty()) Keep(folder, body);
        engine::Log::Info("game server %s: not signed in; this session's replay %s",
                          connection.Url().c_str(),
                          folder.empty() ? "is not sent" : "waits for the next start");
        return;
    }

    // The waiting ones first, each answered before the next goes (the client sends in order).
    std::vector<std::string> paths = Waiting(folder);
    std::vector<std::string> bodies;
    for (const std::string& path : paths) {
        std::string text;
        // The limit is twice the replay's because Base64 adds a third: 4,194,304 bytes become
        // 5,592,408 characters, plus the JSON around them. A file that does not read still gets an
        // empty body, so that the indexes of `bodies` and `paths` stay matched.
        if (engine::RegularFile::Read(path, text, MAX_REPLAY_BYTES * 2,
                                      engine::RegularFile::Links::Refuse)
                .status == engine::RegularFile::Status::Read)
            bodies.push_back(std::move(text));
        else
            bodies.emplace_back();
    }
    if (!body.empty()) {
        paths.emplace_back();  // this session's: kept only when it is not taken
        // Copied and not moved, because Keep may need the body after the answers.
        bodies.push_back(body);
    }
    engine::HttpClient http;
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        engine::HttpClient::Request request;
        request.tag = i;
        request.method = "POST";
        request.url = connection.Url() + "/v1/players/me/replays";
        request.body = bodies[i];
        request.bearerToken = connection.Token();
        http.Send(std::move(request));
    }
    // The steady clock keeps a change of the system time from moving the deadline. The cast is
    // needed because fractional seconds do not convert to the clock's whole ticks by themselves.
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                              std::chrono::duration<double>(seconds));
    // Stays false both for a request without an answer by the deadline and for one that is to be
    // sent again.
    std::vector<bool> answered(bodies.size(), false);
    std::string claim;  // this session's, once the server has it
    std::size_t left = bodies.size();
    engine::HttpClient::Response response;
    while (left > 0 && std::chrono::steady_clock::now() < deadline) {
        if (!http.Poll(response)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            continue;
        }
        const std::size_t i = static_cast<std::size_t>(response.tag);
        // The tag is used as an index below, so one outside the lists is passed over.
        if (i >= bodies.size()) continue;
        --left;
        const bool mine = paths[i].empty();
        // An earlier replay needs no more than this, as its file is still in the folder; this
        // session's is written after the loop.
        if (SendAgain(response.status)) {
            engine::Log::Warning("game server %s: a session's replay waits for the next start (%d)",
                                 connection.Url().c_str(), response.status);
            continue;
        }
        answered[i] = true;
        std::error_code error;
        // A refusal removes the file too, so the same body is not offered again at each start.
        if (!mine) std::filesystem::remove(paths[i], error);
        if (response.status == 202 && mine) claim = ClaimOf(response.body);
        if (response.status == 202)
            engine::Log::Info("game server %s: %s replay (level %d, survival %d) is %s",
                              connection.Url().c_str(), mine ? "this session's" : "an earlier",
                              mine ? bestLevel : 0, mine ? survival : 0,
                              StatusOf(response.body).c_str());
        else
            engine::Log::Warning("game server %s refused %s replay (%d)", connection.Url().c_str(),
                                 mine ? "this session's" : "an earlier", response.status);
    }
    // The last element is this session's, and a body that is not empty guarantees there is one.
    if (!body.empty() && !answered.back()) Keep(folder, body);
    if (!claim.empty()) FollowClaim(http, connection, claim, deadline);
    // Comes last because FollowClaim sends through the same client.
    http.Abort();
}

void ReplayScoreUpload::FollowClaim(engine::HttpClient& http, const ServerConnection& connection,
                                    const std::string& claim,
                                    std::chrono::steady_clock::time_point deadline) {
    // The server plays a session back in well under a second per ten minutes of play: the
    // outcome is often there before the game is gone. Asked at a player's pace.
    constexpr auto kEvery = std::chrono::milliseconds(250);
    std::string status = "pending", reason;
    engine::HttpClient::Response response;
    // A round starts only if its pause ends before the deadline. With 0.6 seconds left and quick
    // answers, it asks at about 0.25 and 0.5 and then stops, since 0.75 would be too late.
    while (status == "pending" && std::chrono::steady_clock::now() + kEvery < deadline) {
        std::this_thread::sleep_for(kEvery);
        engine::HttpClient::Request request;
        request.url = connection.Url() + "/v1/players/me/replays";
        request.bearerToken = connection.Token();
        http.Send(std::move(request));
        bool answered = false;
        while (!(answered = http.Poll(response)) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // The order matters: the body is read only after a 200. Without an answer, or with another
        // code, `status` is still "pending" and is logged as such below.
        if (!answered || response.status != 200 ||
            !ClaimOutcome(response.body, claim, status, reason))
            break;
    }
    // A status other than these three ends the polling as well, but writes no line.
    if (status == "pending")
        engine::Log::Info(
            "game server %s: this session's replay is still pending: its scores "
            "rank once the server has played it back",
            connection.Url().c_str());
    else if (status == "verified")
        engine::Log::Info("game server %s: this session's replay is verified: its scores rank",
                          connection.Url().c_str());
    else if (status == "unverified")
        engine::Log::Warning(
            "game server %s: this session's replay is unverified (%s): its "
            "scores do not rank",
            connection.Url().c_str(), reason.c_str());
}

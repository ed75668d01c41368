// What checking sent replays costs the game-services server.
//
// BM_PlayBackTenMinutes: one 10-minute bot session played back as the server's workers play
// it (the game's binary in a child process, under its limits); `game_s_per_s` is game seconds
// per wall second on one core (the child is single-threaded).
// BM_BoardUnderFlood/0 and /1: a board read with its player's token, through the API on SQLite,
// alone (0) and while other players flood the server with replays that the pool plays back on
// `kWorkers` children (1). The counters give the read's median and 99th-percentile latency in
// microseconds and, under the flood, how many replays were checked per second.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "replay/ReplayStartState.h"
#include "server/ApiHandler.h"
#include "server/ClaimQueue.h"
#include "server/GameStore.h"
#include "server/ReplayPlayback.h"
#include "server/SchemaMigrations.h"
#include "server/SqliteDatabase.h"
#include "server/VerificationPool.h"
#include "services/ReplayScoreUpload.h"

namespace {

constexpr int kSessionSeconds = 600;
constexpr int kWorkers = 2;

std::string Folder() {
    static const std::string folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "kestrony-bench-XXXXXX");
        if (!mkdtemp(pattern.data())) std::abort();
        return pattern;
    }();
    return folder;
}

// A 10-minute bot session from a new record, recorded by the game itself.
const std::string& Session() {
    static const std::string bytes = [] {
        const std::string path = Folder() + "/session.krp";
        const std::string command =
            std::string(KESTRONY_GAME_BINARY) + " --headless --autoplay --seconds " +
            std::to_string(kSessionSeconds) + " --seed 7 --record " + path + " >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0) std::abort();
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }();
    return bytes;
}

ReplayPlayback Playback() {
    ReplayPlayback::Limits limits;
#if defined(__SANITIZE_ADDRESS__)
    limits.memoryBytes = 0;
#endif
    return ReplayPlayback(KESTRONY_GAME_BINARY, Folder(), limits);
}

std::int64_t WallMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void BM_PlayBackTenMinutes(benchmark::State& state) {
    const std::string& replay = Session();
    const ReplayPlayback playback = Playback();
    for (auto _ : state) {
        const ReplayPlayback::Outcome outcome = playback.Play(replay);
        if (!outcome.played || !outcome.matches) state.SkipWithError(outcome.problem.c_str());
    }
    state.counters["game_s_per_s"] = benchmark::Counter(
        static_cast<double>(kSessionSeconds) * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PlayBackTenMinutes)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

ApiRequest Request(const std::string& method, const std::string& path, const std::string& token,
                   std::string body, const std::string& address) {
    ApiRequest request;
    request.method = method;
    request.path = path;
    if (!token.empty()) request.authorization = "Bearer " + token;
    request.address = address;
    request.body = std::move(body);
    return request;
}

std::string TokenOf(const ApiResponse& response) {
    const std::size_t at = response.body.find("\"token\":\"");
    return at == std::string::npos
               ? std::string()
               : response.body.substr(at + 9, response.body.find('"', at + 9) - at - 9);
}

void BM_BoardUnderFlood(benchmark::State& state) {
    const bool flood = state.range(0) != 0;
    const std::string file = Folder() + "/flood-" + std::to_string(state.range(0)) + ".db";
    std::filesystem::remove(file);
    auto database = std::make_unique<SqliteDatabase>(file);
    SchemaMigrations::Apply(*database, 0);
    GameStore store(std::move(database));
    ServerLimits limits;
    limits.addressPerMinute = limits.playerPerMinute = 1e9;
    limits.addressBurst = limits.playerBurst = 1e9;
    limits.signInPerMinute = limits.signInBurst = 1e9;
    ApiHandler api(store, limits, WallMs);
    ClaimQueue claims(store);
    VerificationPool::Options options;
    options.workers = kWorkers;
    VerificationPool pool(claims, Playback(), ReplayStartState::BuildId(), options, WallMs);
    api.OnClaimQueued([&pool] { pool.Wake(); });
    pool.Start();
    const std::string reader = TokenOf(api.Handle(Request("POST", "/v1/players", "", "", "r")));

    // Other players send replays as fast as the queue takes them (429s and 503s included).
    std::atomic<bool> stop{false};
    std::atomic<long> sent{0};
    std::thread flooder;
    const std::string body = ReplayScoreUpload::Body(Session(), 1, 0);
    if (flood)
        flooder = std::thread([&] {
            std::vector<std::string> players;
            for (int i = 0; i < 64; ++i)
                players.push_back(TokenOf(api.Handle(Request("POST", "/v1/players", "", "", "f"))));
            for (std::size_t i = 0; !stop; ++i) {
                const ApiResponse answer = api.Handle(Request(
                    "POST", "/v1/players/me/replays", players[i % players.size()], body, "f"));
                if (answer.status == 202) ++sent;
            }
        });
    const std::int64_t checkedBefore = 0;
    std::vector<double> micros;
    const auto started = std::chrono::steady_clock::now();
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const ApiResponse answer =
            api.Handle(Request("GET", "/v1/leaderboards/best_level", reader, "", "r"));
        micros.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0)
                .count());
        if (answer.status != 200) state.SkipWithError("the board was not answered");
        // A player's pace, not a loop that holds the store's lock by itself.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    stop = true;
    if (flooder.joinable()) flooder.join();
    pool.Stop();
    const std::int64_t pending = claims.PendingCount();
    std::sort(micros.begin(), micros.end());
    state.counters["p50_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[micros.size() * 99 / 100];
    state.counters["replays_checked_per_s"] =
        static_cast<double>(sent.load() - pending - checkedBefore) / seconds;
    std::filesystem::remove(file);
}
BENCHMARK(BM_BoardUnderFlood)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Iterations(2000);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code error;
    std::filesystem::remove_all(Folder(), error);
    return 0;
}

// kestrony-server: the game's services over HTTP. Exit codes: 0 stopped by SIGINT or SIGTERM,
// 1 the database or the address failed, 2 a bad option.
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>

#include "replay/ReplayStartState.h"
#include "server/ApiHandler.h"
#include "server/ClaimQueue.h"
#include "server/DatabaseUrl.h"
#include "server/GameStore.h"
#include "server/HttpServer.h"
#include "server/ReplayPlayback.h"
#include "server/SchemaMigrations.h"
#include "server/ServerOptions.h"
#include "server/SqlDatabase.h"
#include "server/VerificationPool.h"

namespace {

std::int64_t WallMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// `kestrony` in the server's own folder.
std::string GameBesideServer() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string("kestrony") : (self.parent_path() / "kestrony").string();
}

// A private folder the replays are written to for playback, removed on the way out.
std::string MakeWorkFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kestrony-verify-XXXXXX");
    return mkdtemp(pattern.data()) ? pattern : std::string();
}

}  // namespace

int main(int argc, char** argv) {
    ServerOptions options;
    const std::string problem =
        ServerOptions::Parse(std::vector<std::string>(argv + 1, argv + argc), options);
    if (options.help) {
        std::fputs(ServerOptions::Usage(), stdout);
        return 0;
    }
    if (!problem.empty()) {
        std::fprintf(stderr, "kestrony-server: %s\n%s", problem.c_str(), ServerOptions::Usage());
        return 2;
    }

    // The signals are taken by one thread that stops the server; the others never see them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    signal(SIGPIPE, SIG_IGN);

    std::unique_ptr<GameStore> store;
    std::int64_t schema = 0;
    try {
        std::vector<std::unique_ptr<SqlDatabase>> connections;
        connections.push_back(DatabaseUrl::Open(options.database));
        schema = SchemaMigrations::Apply(*connections.front(), WallMs() / 1000);
        // SQLite takes one writer at a time whatever the connections, so it keeps one unless
        // told; PostgreSQL runs a few requests of the process at once.
        const int count = options.connections > 0                       ? options.connections
                          : connections.front()->Kind() == "postgresql" ? 4
                                                                        : 1;
        while (static_cast<int>(connections.size()) < count)
            connections.push_back(DatabaseUrl::Open(options.database));
        store = std::make_unique<GameStore>(std::move(connections));
    } catch (const SqlError& e) {
        std::fprintf(stderr, "kestrony-server: %s\n", e.what());
        return 1;
    }
    ApiHandler api(*store, ServerLimits{}, WallMs);
    // Sent replays are played back beside the requests, by worker processes of the game.
    const std::string game = options.verifier.empty() ? GameBesideServer() : options.verifier;
    const std::string workFolder = options.verifyWorkers > 0 ? MakeWorkFolder() : std::string();
    if (options.verifyWorkers > 0 && workFolder.empty()) {
        std::fprintf(stderr, "kestrony-server: cannot make a folder for replays in %s\n",
                     std::filesystem::temp_directory_path().c_str());
        return 1;
    }
    ClaimQueue claims(*store);
    ReplayPlayback::Limits playbackLimits;
#if defined(__SANITIZE_ADDRESS__)
    playbackLimits.memoryBytes = 0;  // the sanitizer reserves far more address space
#endif
    VerificationPool::Options poolOptions;
    poolOptions.workers = options.verifyWorkers;
    VerificationPool pool(claims, ReplayPlayback(game, workFolder, playbackLimits),
                          ReplayStartState::BuildId(), poolOptions, WallMs);
    if (options.verifyWorkers > 0) {
        if (::access(game.c_str(), X_OK) != 0)
            std::fprintf(stderr,
                         "kestrony-server: %s cannot be run: replays wait until a server that "
                         "can play them back takes them (--verifier names the game)\n",
                         game.c_str());
        api.OnClaimQueued([&pool] { pool.Wake(); });
        pool.Start();
    }
    HttpServer server(api, options.corsOrigins, options.siteDir, options.trustedProxies);
    if (!server.Bind(options.host, options.port)) {
        std::fprintf(stderr, "kestrony-server: cannot listen on %s:%d\n", options.host.c_str(),
                     options.port);
        return 1;
    }
    std::printf("kestrony-server: listening on http://%s:%d/ (%s, schema %lld)%s%s\n",
                options.host.c_str(), server.Port(), store->Kind().c_str(),
                static_cast<long long>(schema), options.siteDir.empty() ? "" : ", site ",
                options.siteDir.c_str());
    std::printf("kestrony-server: %zu database connection%s\n", store->Connections(),
                store->Connections() == 1 ? "" : "s");
    std::fflush(stdout);

    std::thread stopper([&server, stopSignals] {
        int signalNumber = 0;
        sigwait(&stopSignals, &signalNumber);
        server.Stop();
    });
    stopper.detach();
    const bool served = server.Run();
    pool.Stop();
    if (!workFolder.empty()) {
        std::error_code error;
        std::filesystem::remove_all(workFolder, error);
    }
    std::printf("kestrony-server: stopped\n");
    return served ? 0 : 1;
}

// kestrony-server: the game's services over HTTP. Exit codes: 0 stopped by SIGINT or SIGTERM,
// 1 the database or the address failed, 2 a bad option.
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "server/ApiHandler.h"
#include "server/DatabaseUrl.h"
#include "server/GameStore.h"
#include "server/HttpServer.h"
#include "server/SchemaMigrations.h"
#include "server/ServerOptions.h"
#include "server/SqlDatabase.h"

namespace {

std::int64_t WallMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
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
    std::printf("kestrony-server: stopped\n");
    return served ? 0 : 1;
}

#pragma once
#include <string>
#include <vector>

// kestrony-server's command line.
struct ServerOptions {
    std::string database;  // "sqlite:PATH" or "postgresql://..."
    std::string host = "127.0.0.1";
    int port = 8080;
    std::string siteDir;
    std::vector<std::string> corsOrigins;
    // The game's binary that plays replays back (empty: `kestrony` beside the server), and
    // how many play at once (0: none here; claims wait for another server process).
    std::string verifier;
    int verifyWorkers = 2;
    std::vector<std::string> trustedProxies;
    int connections = 0;  // to the database; 0: the engine's default
    bool help = false;

    static const char* Usage();
    // Empty when `args` (without the program's name) are good, else a message naming the flag.
    static std::string Parse(const std::vector<std::string>& args, ServerOptions& options);
};

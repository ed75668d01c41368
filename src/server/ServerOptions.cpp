/*
 * Turns the command line into a ServerOptions, checking each value as it is read. Parsing walks
 * the arguments as flag and value pairs and stops at the first one it rejects; what was stored
 * before that stays stored. An empty return means success or a request for help, so the caller
 * must look at the help field too. A repeated flag replaces its earlier value, except for proxies
 * and origins, which are collected.
 */
#include "server/ServerOptions.h"

#include <unistd.h>

#include <filesystem>

#include "server/ClientAddress.h"

const char* ServerOptions::Usage() {
    return "usage: kestrony-server --db sqlite:PATH|postgresql://... [--listen HOST:PORT]\n"
           "                      [--site DIR] [--cors-origin ORIGIN]...\n"
           "                      [--verifier GAME] [--verify-workers N]\n"
           "                      [--trusted-proxy ADDRESS]... [--db-connections N]\n"
           "  --db             where players are kept: an SQLite file, or a PostgreSQL URL\n"
           "  --listen         address to serve on (127.0.0.1:8080 by default; port 0: any free)\n"
           "  --site           a folder served at / beside the API (the web page)\n"
           "  --cors-origin    an origin whose pages may call the API (repeat for more)\n"
           "  --verifier       the game binary that plays sent replays back (default: kestrony\n"
           "                   beside the server)\n"
           "  --verify-workers  replays played back at once, 0 to 64 (default 2; 0: none here)\n"
           "  --trusted-proxy  a reverse proxy's address, whose X-Forwarded-For names the\n"
           "                   client that rate limits count (repeat for more)\n"
           "  --db-connections  connections to the database, used side by side (1 to 64;\n"
           "                   by default 1 for SQLite, 4 for PostgreSQL)\n";
}

std::string ServerOptions::Parse(const std::vector<std::string>& args, ServerOptions& options) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        if (flag == "--help" || flag == "-h") {
            // Returns before the check for --db, so help works without a database; later arguments
            // are not looked at.
            options.help = true;
            return {};
        }
        // Unknown names are turned away first, so the final else below can only mean
        // --cors-origin. A new flag has to be added here as well as to the chain.
        if (flag != "--db" && flag != "--listen" && flag != "--site" && flag != "--cors-origin" &&
            flag != "--verifier" && flag != "--verify-workers" && flag != "--trusted-proxy" &&
            flag != "--db-connections")
            return "unknown option '" + flag + "'";
        if (i + 1 >= args.size() || args[i + 1].empty()) return flag + " needs a value";
        const std::string& value = args[++i];
        if (flag == "--db") {
            // "sqlite:" is 7 characters, so the size check demands a path after it.
            if (value.rfind("sqlite:", 0) == 0 && value.size() > 7) {
                options.database = value;
            } else if (value.rfind("postgresql://", 0) == 0 || value.rfind("postgres://", 0) == 0) {
                options.database = value;
            } else {
                return "--db must be sqlite:PATH or postgresql://..., not '" + value + "'";
            }
        } else if (flag == "--listen") {
            // The last colon splits host from port, so an IPv6 host keeps its own: [::1]:8080
            // gives [::1] and 8080.
            const std::size_t colon = value.rfind(':');
            if (colon == std::string::npos || colon == 0 || colon + 1 == value.size())
                return "--listen must be HOST:PORT, not '" + value + "'";
            const std::string port = value.substr(colon + 1);
            // At most five digits reach stoi, so it cannot throw; 99999 is then caught by the
            // range check.
            if (port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos ||
                std::stoi(port) > 65535)
                return "--listen: the port must be a number from 0 to 65535, not '" + port + "'";
            options.host = value.substr(0, colon);
            // Brackets only set an IPv6 address apart from the port: [::1] is stored as ::1.
            if (options.host.size() > 2 && options.host.front() == '[' &&
                options.host.back() == ']')
                options.host = options.host.substr(1, options.host.size() - 2);
            options.port = std::stoi(port);
        } else if (flag == "--verifier") {
            if (::access(value.c_str(), X_OK) != 0)
                return "--verifier: '" + value + "' is not a program that can be run";
            options.verifier = value;
        } else if (flag == "--verify-workers") {
            if (value.size() > 2 || value.find_first_not_of("0123456789") != std::string::npos ||
                std::stoi(value) > 64)
                return "--verify-workers must be a number from 0 to 64, not '" + value + "'";
            options.verifyWorkers = std::stoi(value);
        } else if (flag == "--site") {
            // With an error code passed in, a path that cannot be examined gives this message
            // instead of an exception.
            std::error_code error;
            if (!std::filesystem::is_directory(value, error))
                return "--site: '" + value + "' is not a folder";
            options.siteDir = value;
        } else if (flag == "--db-connections") {
            // 0 is refused although it is the field's default: the engine's own number is chosen
            // by leaving the flag out.
            if (value.size() > 2 || value.find_first_not_of("0123456789") != std::string::npos ||
                std::stoi(value) < 1 || std::stoi(value) > 64)
                return "--db-connections must be a number from 1 to 64, not '" + value + "'";
            options.connections = std::stoi(value);
        } else if (flag == "--trusted-proxy") {
            if (!ClientAddress::IsAddress(value))
                return "--trusted-proxy must be an IPv4 or IPv6 address, not '" + value + "'";
            options.trustedProxies.push_back(value);
        } else {
            if (value.rfind("http://", 0) != 0 && value.rfind("https://", 0) != 0)
                return "--cors-origin must be an origin like https://example.org, not '" + value +
                       "'";
            options.corsOrigins.push_back(value);
        }
    }
    if (options.database.empty()) return "--db is required";
    return {};
}

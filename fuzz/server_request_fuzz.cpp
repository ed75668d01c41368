// Request parsing of kestrony-server: method, path, query, Authorization and body taken from
// the input, handled by the API over an in-memory SQLite database. Any answer is fine; a
// crash, a sanitizer report or a non-JSON answer is not.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "server/ApiHandler.h"
#include "server/GameStore.h"
#include "server/SchemaMigrations.h"
#include "server/SqliteDatabase.h"

namespace {

struct Server {
    Server() {
        auto database = std::make_unique<SqliteDatabase>(":memory:");
        SchemaMigrations::Apply(*database, 0);
        store = std::make_unique<GameStore>(std::move(database));
        ServerLimits limits;
        limits.addressBurst = 1e9;
        limits.signInBurst = 1e9;
        limits.playerBurst = 1e9;
        api = std::make_unique<ApiHandler>(*store, limits,
                                           [] { return std::int64_t{1798761600000}; });
        // One player whose token the input may name as "@".
        token = store->CreatePlayer(0).token;
    }
    std::unique_ptr<GameStore> store;
    std::unique_ptr<ApiHandler> api;
    std::string token;
};

// Fields are split by NUL bytes: method, path, query key, query value, authorization, body.
std::string Next(std::string_view& input) {
    const std::size_t end = input.find('\0');
    std::string field(input.substr(0, end));
    input = end == std::string_view::npos ? std::string_view() : input.substr(end + 1);
    return field;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Started afresh now and then, so the players the inputs make do not pile up in memory.
    static std::unique_ptr<Server> fresh;
    static int runs = 0;
    if (!fresh || ++runs % 2000 == 0) fresh = std::make_unique<Server>();
    Server& server = *fresh;
    std::string_view input(reinterpret_cast<const char*>(data), size);
    ApiRequest request;
    request.method = Next(input);
    request.path = Next(input);
    const std::string key = Next(input);
    const std::string value = Next(input);
    if (!key.empty()) request.query.emplace(key, value);
    request.authorization = Next(input);
    if (request.authorization == "@") request.authorization = "Bearer " + server.token;
    request.body = std::string(input);
    request.address = "fuzz";
    const ApiResponse response = server.api->Handle(request);
    if (!response.body.empty() &&
        nlohmann::json::parse(response.body, nullptr, false).is_discarded())
        std::abort();
    if (response.body.find(server.token.substr(17)) != std::string::npos) std::abort();
    return 0;
}

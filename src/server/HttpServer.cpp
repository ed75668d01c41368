#include "server/HttpServer.h"

#include <httplib.h>

#include <algorithm>

#include "server/ApiHandler.h"
#include "server/ClientAddress.h"

namespace {

constexpr std::size_t kThreads = 64;

// 0 when the body of `req` may be read (up to `limit`, its path's); else the status that
// refuses it before it is read: 413 past the limit by its Content-Length, 411 for a body of
// unknown length on a path whose limit is below `largest` (the cap cpp-httplib reads such a
// body to).
int RefusedUnread(const httplib::Request& req, std::size_t limit, std::size_t largest) {
    if (req.get_header_value("Transfer-Encoding").find("chunked") != std::string::npos)
        return limit < largest ? 411 : 0;
    const std::string length = req.get_header_value("Content-Length");
    // A length that does not read is cpp-httplib's to answer.
    if (length.empty() || length.size() > 18 ||
        length.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    return std::stoull(length) > limit ? 413 : 0;
}

}  // namespace

HttpServer::HttpServer(ApiHandler& api, std::vector<std::string> corsOrigins, std::string siteDir,
                       std::vector<std::string> trustedProxies)
    : _api(api),
      _corsOrigins(std::move(corsOrigins)),
      _trustedProxies(std::move(trustedProxies)),
      _server(std::make_unique<httplib::Server>()) {
    // A replay's body is the largest; every other path is held to its own limit by its
    // Content-Length before the body is read (and by ApiHandler once it is).
    _server->set_payload_max_length(
        std::max(api.Limits().maxBodyBytes, api.Limits().maxReplayBodyBytes));
    _server->set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        if (req.path.rfind("/v1", 0) != 0) return httplib::Server::HandlerResponse::Unhandled;
        const int refused =
            RefusedUnread(req, _api.BodyLimit(req.path), _api.Limits().maxReplayBodyBytes);
        if (refused == 0) return httplib::Server::HandlerResponse::Unhandled;
        res.status = refused;
        // The body is left unread, so what follows on the connection is no request: it ends.
        res.set_header("Connection", "close");
        res.set_header("Cache-Control", "no-store");
        res.set_content(refused == 413 ? R"({"error":"too_large","message":"the body is larger )"
                                         R"(than the server accepts"})"
                                       : R"({"error":"length_required","message":"a body )"
                                         R"(needs its Content-Length"})",
                        "application/json");
        return httplib::Server::HandlerResponse::Handled;
    });
    _server->set_read_timeout(10, 0);
    _server->set_write_timeout(10, 0);
    _server->set_keep_alive_max_count(100);
    // Each open connection holds one thread while it waits for its next request: enough of
    // them that a few hundred clients (or a proxy's connections) do not wait in line behind
    // idle ones, and not long kept idle.
    _server->new_task_queue = [] { return new httplib::ThreadPool(kThreads); };
    _server->set_keep_alive_timeout(2);
    // An answer goes out in more than one write (head, then body): without this the body
    // waits for the client's delayed acknowledgement of the head, some 40 ms every time.
    _server->set_tcp_nodelay(true);

    // A page from an origin not listed gets no CORS header, so its browser keeps the answer
    // from it.
    const auto cors = [this](const httplib::Request& req, httplib::Response& res) {
        const std::string origin = req.get_header_value("Origin");
        if (origin.empty()) return;
        res.set_header("Vary", "Origin");
        if (std::find(_corsOrigins.begin(), _corsOrigins.end(), origin) == _corsOrigins.end())
            return;
        res.set_header("Access-Control-Allow-Origin", origin);
        res.set_header("Access-Control-Allow-Methods", "GET, POST, PUT, DELETE, OPTIONS");
        res.set_header("Access-Control-Allow-Headers", "Authorization, Content-Type");
        res.set_header("Access-Control-Max-Age", "600");
    };

    const auto api_route = [this, cors](const httplib::Request& req, httplib::Response& res) {
        ApiRequest request;
        request.method = req.method;
        request.path = req.path;
        for (const auto& [key, value] : req.params) request.query.emplace(key, value);
        request.authorization = req.get_header_value("Authorization");
        request.address = ClientAddress::Of(
            req.remote_addr, req.get_header_value("X-Forwarded-For"), _trustedProxies);
        request.body = req.body;
        const ApiResponse response = _api.Handle(request);
        res.status = response.status;
        cors(req, res);
        res.set_header("Cache-Control", "no-store");
        res.set_header("X-Content-Type-Options", "nosniff");
        if (response.retryAfterSeconds > 0)
            res.set_header("Retry-After", std::to_string(response.retryAfterSeconds));
        if (!response.body.empty()) res.set_content(response.body, "application/json");
    };
    const char* pattern = R"(/v1(/.*)?)";
    _server->Get(pattern, api_route);
    _server->Post(pattern, api_route);
    _server->Put(pattern, api_route);
    _server->Delete(pattern, api_route);
    _server->Patch(pattern, api_route);
    _server->Options(pattern, [cors](const httplib::Request& req, httplib::Response& res) {
        res.status = 204;
        cors(req, res);
    });
    // What cpp-httplib answers itself (a body past the limit, a request it cannot read) gets
    // the API's error shape too.
    _server->set_error_handler([](const httplib::Request& req, httplib::Response& res) {
        if (!res.body.empty() || req.path.rfind("/v1", 0) != 0) return;
        const char* code = res.status == 413 ? "too_large" : "bad_request";
        if (res.status == 404) code = "not_found";
        res.set_content(std::string("{\"error\":\"") + code + "\",\"message\":\"HTTP " +
                            std::to_string(res.status) + "\"}",
                        "application/json");
    });
    if (!siteDir.empty()) _server->set_mount_point("/", siteDir);
}

HttpServer::~HttpServer() = default;

bool HttpServer::Bind(const std::string& host, int port) {
    if (port == 0) {
        _port = _server->bind_to_any_port(host);
        return _port > 0;
    }
    if (!_server->bind_to_port(host, port)) return false;
    _port = port;
    return true;
}

bool HttpServer::Run() { return _server->listen_after_bind(); }

void HttpServer::Stop() { _server->stop(); }

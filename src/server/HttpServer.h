#pragma once
#include <memory>
#include <string>
#include <vector>

class ApiHandler;
namespace httplib {
class Server;
}

// Carries the API over HTTP (cpp-httplib's threaded server): the body size limit, CORS for
// the configured origins only, and, when a folder is given, the web page's files beside the
// API on the same address. Requests from a trusted proxy are limited by the client it names.
class HttpServer {
  public:
    HttpServer(ApiHandler& api, std::vector<std::string> corsOrigins, std::string siteDir,
               std::vector<std::string> trustedProxies = {});
    ~HttpServer();
    // Binds HOST:PORT (port 0: any free one); false when it cannot.
    bool Bind(const std::string& host, int port);
    int Port() const { return _port; }
    // Serves until Stop(); false when it could not.
    bool Run();
    void Stop();

  private:
    ApiHandler& _api;
    std::vector<std::string> _corsOrigins;
    std::vector<std::string> _trustedProxies;
    std::unique_ptr<httplib::Server> _server;
    int _port = 0;
};

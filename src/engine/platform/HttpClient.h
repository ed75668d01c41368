#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

namespace engine {

// HTTP requests made on a worker thread of their own, so that a slow or absent server never
// holds up a frame: Send queues a request, the worker runs them in order with timeouts, and
// the answers wait until the owner's thread takes them with Poll. In a browser page the
// browser's fetch() makes them instead (no thread: it runs beside the page's loop), with the
// same limits. Builds with neither answer every request at once with an error.
class HttpClient {
  public:
    struct Request {
        uint64_t tag = 0;  // the caller's, given back with the answer
        std::string method = "GET";
        std::string url;
        std::string body;         // sent as application/json when not empty
        std::string bearerToken;  // the Authorization header's, when not empty
        // In a page: the browser finishes it after the page is gone (fetch's keepalive, which
        // takes bodies of up to 64 KB; a larger one goes without). Elsewhere nothing.
        bool keepAlive = false;
    };
    struct Response {
        uint64_t tag = 0;
        int status = 0;     // the HTTP status; 0 when no answer came
        std::string body;   // at most MAX_BODY bytes are kept
        std::string error;  // why no answer came, empty when one did
    };

    static constexpr long CONNECT_TIMEOUT_MS = 3000;
    static constexpr long TOTAL_TIMEOUT_MS = 10000;
    static constexpr std::size_t MAX_BODY = 64 * 1024;

    HttpClient();
    ~HttpClient();  // abandons what is still queued and stops the worker
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    static bool Available();  // false in builds without an HTTP library

    // Queues `request`; one whose url is no http or https address is answered at once with an
    // error (at the next Poll).
    void Send(Request request);
    // Takes the oldest answer; false when none is waiting (no allocation then).
    bool Poll(Response& out);
    // Requests sent whose answers have not been taken yet.
    int Outstanding() const { return _outstanding.load(); }
    // Makes the request in progress and the queued ones fail at once (used on the way out).
    void Abort();

  private:
    void Work();
    Response Perform(const Request& request);

    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<Request> _requests;
    std::deque<Response> _responses;
    std::atomic<int> _outstanding{0};
    std::atomic<bool> _abort{false};
    bool _stopping = false;
    std::thread _worker;
#ifdef __EMSCRIPTEN__
    int _bridge = 0;  // this client's requests in the page's script, 0 without fetch()
#endif
};

}  // namespace engine

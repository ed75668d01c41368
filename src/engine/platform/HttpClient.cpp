#include "engine/platform/HttpClient.h"

#include <utility>

#ifdef KESTRONY_HAS_CURL
#include <curl/curl.h>
#endif

namespace engine {

#ifdef KESTRONY_HAS_CURL
namespace {

struct Transfer {
    std::string* body;
    const std::atomic<bool>* abort;
};

size_t KeepBody(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const size_t n = size * count;
    const size_t room = HttpClient::MAX_BODY - transfer->body->size();
    transfer->body->append(data, n < room ? n : room);
    return n;
}

int CheckAbort(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Transfer*>(user)->abort->load() ? 1 : 0;
}

}  // namespace

bool HttpClient::Available() { return true; }

HttpClient::HttpClient() {
    // Not thread-safe, so made here on the owner's thread before the worker starts.
    curl_global_init(CURL_GLOBAL_DEFAULT);
    _worker = std::thread([this] { Work(); });
}

HttpClient::~HttpClient() {
    _abort = true;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _stopping = true;
    }
    _wake.notify_all();
    _worker.join();
    curl_global_cleanup();
}

HttpClient::Response HttpClient::Perform(const Request& request) {
    Response response;
    response.tag = request.tag;
    CURL* curl = curl_easy_init();
    if (!curl) {
        response.error = "no HTTP handle";
        return response;
    }
    Transfer transfer{&response.body, &_abort};
    curl_slist* headers = nullptr;
    std::string auth;
    if (!request.bearerToken.empty()) {
        auth = "Authorization: Bearer " + request.bearerToken;
        headers = curl_slist_append(headers, auth.c_str());
    }
    if (!request.body.empty())
        headers = curl_slist_append(headers, "Content-Type: application/json");
    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    if (request.method != "GET") {
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.c_str());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(request.body.size()));
    }
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, CONNECT_TIMEOUT_MS);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, TOTAL_TIMEOUT_MS);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // no SIGALRM-based timeouts off the main thread
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);  // the token never follows a redirect
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, KeepBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, CheckAbort);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    const CURLcode code = curl_easy_perform(curl);
    if (code == CURLE_OK) {
        long status = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        response.status = static_cast<int>(status);
    } else {
        response.error = curl_easy_strerror(code);
        response.body.clear();
    }
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return response;
}
#else
// No worker thread either (the web build has none): every request fails as it is sent.
bool HttpClient::Available() { return false; }
HttpClient::HttpClient() = default;
HttpClient::~HttpClient() = default;

HttpClient::Response HttpClient::Perform(const Request& request) {
    Response response;
    response.tag = request.tag;
    response.error = "this build has no HTTP client";
    return response;
}
#endif

void HttpClient::Send(Request request) {
    ++_outstanding;
    // What is no http or https address is answered at once, without the worker: the answer is
    // there at the next Poll, whatever the worker is doing.
    if (request.url.rfind("http://", 0) != 0 && request.url.rfind("https://", 0) != 0) {
        Response refused;
        refused.tag = request.tag;
        refused.error = "not an http or https address";
        std::lock_guard<std::mutex> lock(_mutex);
        _responses.push_back(std::move(refused));
        return;
    }
#ifdef KESTRONY_HAS_CURL
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _requests.push_back(std::move(request));
    }
    _wake.notify_one();
#else
    std::lock_guard<std::mutex> lock(_mutex);
    _responses.push_back(Perform(request));
#endif
}

bool HttpClient::Poll(Response& out) {
    std::lock_guard<std::mutex> lock(_mutex);
    if (_responses.empty()) return false;
    out = std::move(_responses.front());
    _responses.pop_front();
    --_outstanding;
    return true;
}

void HttpClient::Work() {
    for (;;) {
        Request request;
        {
            std::unique_lock<std::mutex> lock(_mutex);
            _wake.wait(lock, [this] { return _stopping || !_requests.empty(); });
            if (_stopping) return;
            request = std::move(_requests.front());
            _requests.pop_front();
        }
        Response response;
        if (_abort) {
            response.tag = request.tag;
            response.error = "abandoned";
        } else {
            response = Perform(request);
        }
        std::lock_guard<std::mutex> lock(_mutex);
        _responses.push_back(std::move(response));
    }
}

}  // namespace engine

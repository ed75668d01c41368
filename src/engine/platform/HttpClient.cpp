#include "engine/platform/HttpClient.h"

#include <utility>

#ifdef KESTRONY_HAS_CURL
#include <curl/curl.h>
#include <dlfcn.h>
#endif

namespace engine {

#ifdef KESTRONY_HAS_CURL
namespace {

// libcurl, opened when the first client is made rather than linked: linked, it and the ~30
// libraries it needs (TLS, Kerberos, LDAP, ...) are loaded and initialised by every start of
// the game, though only --server talks to a server. Never closed: its global state lives on.
struct Curl {
    bool loaded = false;
    std::string problem;
    decltype(&curl_global_init) global_init = nullptr;
    decltype(&curl_easy_init) easy_init = nullptr;
    decltype(&curl_easy_setopt) easy_setopt = nullptr;
    decltype(&curl_easy_perform) easy_perform = nullptr;
    decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&curl_easy_strerror) easy_strerror = nullptr;
    decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&curl_slist_append) slist_append = nullptr;
    decltype(&curl_slist_free_all) slist_free_all = nullptr;

    template <class F>
    bool Find(void* library, const char* name, F& out) {
        out = reinterpret_cast<F>(dlsym(library, name));
        if (!out) problem = std::string("libcurl has no ") + name;
        return out != nullptr;
    }
    Curl() {
        void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            const char* why = dlerror();
            problem = std::string("libcurl cannot be loaded: ") + (why ? why : "?");
            return;
        }
        loaded = Find(library, "curl_global_init", global_init) &&
                 Find(library, "curl_easy_init", easy_init) &&
                 Find(library, "curl_easy_setopt", easy_setopt) &&
                 Find(library, "curl_easy_perform", easy_perform) &&
                 Find(library, "curl_easy_getinfo", easy_getinfo) &&
                 Find(library, "curl_easy_strerror", easy_strerror) &&
                 Find(library, "curl_easy_cleanup", easy_cleanup) &&
                 Find(library, "curl_slist_append", slist_append) &&
                 Find(library, "curl_slist_free_all", slist_free_all);
        // Once per process, before any transfer (it is not thread-safe).
        if (loaded) loaded = global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
        if (!loaded && problem.empty()) problem = "libcurl did not start";
    }
};

const Curl& Lib() {
    static const Curl curl;
    return curl;
}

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
    // Opened (and initialised, which is not thread-safe) here on the owner's thread before the
    // worker starts.
    (void)Lib();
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
}

HttpClient::Response HttpClient::Perform(const Request& request) {
    Response response;
    response.tag = request.tag;
    const Curl& lib = Lib();
    if (!lib.loaded) {
        response.error = lib.problem;
        return response;
    }
    CURL* curl = lib.easy_init();
    if (!curl) {
        response.error = "no HTTP handle";
        return response;
    }
    Transfer transfer{&response.body, &_abort};
    curl_slist* headers = nullptr;
    std::string auth;
    if (!request.bearerToken.empty()) {
        auth = "Authorization: Bearer " + request.bearerToken;
        headers = lib.slist_append(headers, auth.c_str());
    }
    if (!request.body.empty())
        headers = lib.slist_append(headers, "Content-Type: application/json");
    lib.easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    lib.easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    if (request.method != "GET") {
        lib.easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.c_str());
        lib.easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(request.body.size()));
    }
    lib.easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    lib.easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, CONNECT_TIMEOUT_MS);
    lib.easy_setopt(curl, CURLOPT_TIMEOUT_MS, TOTAL_TIMEOUT_MS);
    lib.easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // no SIGALRM-based timeouts off the main thread
    lib.easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    lib.easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);  // the token never follows a redirect
    lib.easy_setopt(curl, CURLOPT_WRITEFUNCTION, KeepBody);
    lib.easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    lib.easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, CheckAbort);
    lib.easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    lib.easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    const CURLcode code = lib.easy_perform(curl);
    if (code == CURLE_OK) {
        long status = 0;
        lib.easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        response.status = static_cast<int>(status);
    } else {
        response.error = lib.easy_strerror(code);
        response.body.clear();
    }
    lib.slist_free_all(headers);
    lib.easy_cleanup(curl);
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

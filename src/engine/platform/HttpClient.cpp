/*
 * Carries each request from Send to a waiting answer in one of three ways chosen at build time: a
 * worker thread using libcurl, the page's fetch(), or an immediate error. With libcurl, Send
 * pushes onto _requests, Work pops and runs Perform, and the answer goes to _responses, where Poll
 * takes it; _mutex guards both queues and _stopping. In a page, answers wait in a script-side list
 * that Poll reads before _responses. The count of outstanding requests rises in Send and falls
 * when Poll hands an answer over, so failures and refusals need an answer too.
 */
#include "engine/platform/HttpClient.h"

#include <utility>

#ifdef KESTRONY_HAS_CURL
#include <curl/curl.h>
#include <dlfcn.h>
#elif defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

namespace engine {

#ifdef KESTRONY_HAS_CURL
namespace {

// libcurl, opened when the first client is made rather than linked: linked, it and the ~30
// libraries it needs (TLS, Kerberos, LDAP, ...) are loaded and initialised by every start of
// the game, though only --server talks to a server. Never closed: its global state lives on.
struct Curl {
    bool loaded = false;
    // Why loaded is false; Perform returns this text as the error of each request.
    std::string problem;
    decltype(&curl_global_init) global_init = nullptr;
    decltype(&curl_easy_init) easy_init = nullptr;
    // Called through this pointer, setopt is a plain variadic function with no conversion of its
    // arguments, so numeric options must be passed as a real long: hence the L suffixes and casts
    // in Perform.
    decltype(&curl_easy_setopt) easy_setopt = nullptr;
    decltype(&curl_easy_perform) easy_perform = nullptr;
    decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&curl_easy_strerror) easy_strerror = nullptr;
    decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&curl_slist_append) slist_append = nullptr;
    decltype(&curl_slist_free_all) slist_free_all = nullptr;

    // Looks up one function and stores it with the type the curl header declares for it. On
    // failure the name goes into problem, which the constructor relies on for its message.
    template <class F>
    bool Find(void* library, const char* name, F& out) {
        out = reinterpret_cast<F>(dlsym(library, name));
        if (!out) problem = std::string("libcurl has no ") + name;
        return out != nullptr;
    }
    Curl() {
        // RTLD_NOW resolves symbols here, so a broken installation shows up as a load error rather
        // than in the middle of a transfer. RTLD_LOCAL keeps the library's symbols from serving
        // libraries loaded later.
        void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            const char* why = dlerror();
            problem = std::string("libcurl cannot be loaded: ") + (why ? why : "?");
            return;
        }
        // The chain stops at the first name not found, so problem names that one and loaded stays
        // false.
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
        // An empty problem means that every function was found and global_init itself failed;
        // otherwise the more exact text from Find is kept.
        if (!loaded && problem.empty()) problem = "libcurl did not start";
    }
};

// A function-local static is constructed once, on the first call, even if threads race for it.
// After that the table is const, so the workers of several clients can read it without a lock.
const Curl& Lib() {
    static const Curl curl;
    return curl;
}

// What the two libcurl callbacks get as their user pointer. It owns neither target: both must
// outlive easy_perform, as Perform's local response and the client's _abort do.
struct Transfer {
    std::string* body;
    const std::atomic<bool>* abort;
};

// Appends up to MAX_BODY and drops the rest. With 60,000 bytes kept and 10,000 arriving, room is
// 5,536 and that many are added. It still returns the full 10,000, because libcurl takes any
// smaller count as a write error and would fail the transfer.
size_t KeepBody(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const size_t n = size * count;
    const size_t room = HttpClient::MAX_BODY - transfer->body->size();
    transfer->body->append(data, n < room ? n : room);
    return n;
}

// Called by libcurl during the transfer; a nonzero result makes easy_perform return an error. This
// is how the owner's thread breaks off a request running on the worker.
int CheckAbort(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Transfer*>(user)->abort->load() ? 1 : 0;
}

}  // namespace

// Answers for the build, not for the machine: when libcurl cannot be loaded this is still true,
// and the requests come back with the load error.
bool HttpClient::Available() { return true; }

HttpClient::HttpClient() {
    // Opened (and initialised, which is not thread-safe) here on the owner's thread before the
    // worker starts.
    (void)Lib();
    // Started in the body, when the mutex, the queues and the flags that Work uses are already
    // constructed.
    _worker = std::thread([this] { Work(); });
}

// _abort comes first so that a running transfer ends early instead of holding join until its
// timeout. _stopping is set under the mutex, so the worker cannot test it, find it false and then
// miss the notification before it sleeps.
HttpClient::~HttpClient() {
    _abort = true;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _stopping = true;
    }
    _wake.notify_all();
    _worker.join();
}

// Runs one request to its end on the worker thread, with a handle of its own. Early returns leave
// status at 0 and fill error, the same shape as a failed transfer.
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
    // POSTFIELDS alone would make the request a POST; CUSTOMREQUEST above keeps the caller's verb,
    // such as PUT. libcurl does not copy the body, so request must live until easy_perform
    // returns. The explicit size lets a body contain zero bytes.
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
    // The progress callback is off by default; without this line CheckAbort would not be called.
    lib.easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    const CURLcode code = lib.easy_perform(curl);
    // CURLE_OK means that an answer arrived, whatever its status: a 404 lands here with its body
    // and an empty error.
    if (code == CURLE_OK) {
        // getinfo writes a long through this pointer, so response.status, an int, cannot be passed
        // directly.
        long status = 0;
        lib.easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        response.status = static_cast<int>(status);
    } else {
        response.error = lib.easy_strerror(code);
        // A transfer can break after part of the body has come; that part is dropped, so a
        // response with an error has no body.
        response.body.clear();
    }
    // The header list is used during the transfer and stays the caller's, so it is freed here,
    // after easy_perform. Freeing a null list does nothing.
    lib.slist_free_all(headers);
    lib.easy_cleanup(curl);
    return response;
}
#elif defined(__EMSCRIPTEN__)
namespace {

// The page's side: each client's requests run through fetch() and their answers wait in its
// list until Poll copies them into the module's memory. Without the token in a cookie or a
// redirect to follow, it goes only where the request was addressed.
// clang-format off
EM_JS(int, kestrony_http_available, (), {
    return typeof fetch === "function" && typeof AbortController === "function" &&
           typeof TextEncoder === "function" ? 1 : 0;
});

// A new client's number, 0 when the page cannot fetch.
EM_JS(int, kestrony_http_open, (), {
    if (typeof fetch !== "function" || typeof AbortController !== "function" || typeof TextEncoder !== "function")
        return 0;
    var http = Module.kestronyHttp || (Module.kestronyHttp = { next: 1, clients: {} });
    var id = http.next++;
    http.clients[id] = { answers: [], running: [], aborted: false };
    return id;
});

// Stops the client's requests; from now on its requests fail as they are sent. With forget,
// its answers are dropped and later ones never kept.
EM_JS(void, kestrony_http_abort, (int id, int forget), {
    var http = Module.kestronyHttp;
    var client = http && http.clients[id];
    if (!client) return;
    client.aborted = true;
    if (forget) delete http.clients[id];
    client.running.slice().forEach(function (stop) { stop("abandoned"); });
});

// Starts one request and returns without waiting. Strings and body are copied out of the module's
// memory before it returns, so the caller's Request may go at once. The tag comes as two 32-bit
// halves because a script number cannot hold every 64-bit value exactly.
EM_JS(void, kestrony_http_send, (int id, unsigned tagHigh, unsigned tagLow, const char* method,
                                 const char* url, const char* body, int bodyLength,
                                 const char* token, int timeoutMs, int maxBody, int keepAlive), {
    var http = Module.kestronyHttp;
    var client = http.clients[id];
    var finished = false;
    var answer = function (status, bytes, error) {
        // One request gives one answer, whichever of its paths finishes first.
        if (finished) return;
        finished = true;
        // After an abort with forget the client is no longer in the table, so a late answer is
        // dropped here.
        if (http.clients[id] === client)
            client.answers.push({ high: tagHigh, low: tagLow, status: status, body: bytes, error: new TextEncoder().encode(error) });
    };
    if (client.aborted) return answer(0, new Uint8Array(0), "abandoned");
    var verb = UTF8ToString(method);
    var headers = {};
    var bearer = UTF8ToString(token);
    if (bearer) headers["Authorization"] = "Bearer " + bearer;
    if (bodyLength > 0) headers["Content-Type"] = "application/json";
    var controller = new AbortController();
    var reason = "";
    var stop = function (why) {
        // Aborting makes fetch reject with a general message; the first reason given is kept and
        // reported instead, for example the timeout.
        if (!reason) reason = why;
        controller.abort();
    };
    client.running.push(stop);
    var timer = setTimeout(function () { stop("timed out after " + timeoutMs + " ms"); }, timeoutMs);
    var done = function (status, bytes, error) {
        clearTimeout(timer);
        var at = client.running.indexOf(stop);
        if (at >= 0) client.running.splice(at, 1);
        answer(status, bytes, error);
    };
    var init = { method: verb, headers: headers, credentials: "omit", cache: "no-store", redirect: "error",
                 signal: controller.signal };
    if (verb !== "GET" && verb !== "HEAD") init.body = HEAPU8.slice(body, body + bodyLength);
    if (keepAlive && bodyLength <= 65536) init.keepalive = true;
    fetch(UTF8ToString(url), init).then(function (response) {
        // Holds up to maxBody bytes. With a limit of 65,536, chunks of 40,000 and 30,000 give
        // 40,000 and then 25,536; the rest is cut.
        var kept = new Uint8Array(maxBody);
        var size = 0;
        var keep = function (chunk) {
            var take = Math.min(chunk.length, maxBody - size);
            kept.set(chunk.subarray(0, take), size);
            size += take;
        };
        // Without a readable stream the whole body is fetched first and cut afterwards.
        if (!response.body || !response.body.getReader) {
            return response.arrayBuffer().then(function (all) {
                keep(new Uint8Array(all));
                done(response.status, kept.slice(0, size), "");
            });
        }
        var reader = response.body.getReader();
        var pump = function () {
            return reader.read().then(function (step) {
                if (!step.done) keep(step.value);
                // A full buffer ends the reading early and still counts as a success with the
                // response's status. The stream is cancelled so that the remainder is not
                // downloaded for nothing.
                if (step.done || size >= maxBody) {
                    if (!step.done) reader.cancel().catch(function () {});
                    return done(response.status, kept.slice(0, size), "");
                }
                return pump();
            });
        };
        return pump();
    }).catch(function (e) {
        // Network failures, refused redirects, timeouts and aborts end here, with status 0 and an
        // empty body.
        done(0, new Uint8Array(0), reason || (e && e.message ? String(e.message) : String(e)));
    });
});

// Sizes of the oldest answer's body and error into sizes[0..1]; 0 when none waits.
EM_JS(int, kestrony_http_peek, (int id, int* sizes), {
    var http = Module.kestronyHttp;
    var client = http && http.clients[id];
    if (!client || client.answers.length === 0) return 0;
    var next = client.answers[0];
    HEAP32[sizes >> 2] = next.body.length;
    HEAP32[(sizes >> 2) + 1] = next.error.length;
    return 1;
});

// Copies the oldest answer out (room as peek said) and drops it; its status.
EM_JS(int, kestrony_http_take, (int id, unsigned* tag, char* body, char* error), {
    var next = Module.kestronyHttp.clients[id].answers.shift();
    HEAPU32[tag >> 2] = next.high;
    HEAPU32[(tag >> 2) + 1] = next.low;
    HEAPU8.set(next.body, body);
    HEAPU8.set(next.error, error);
    return next.status;
});
// clang-format on

}  // namespace

bool HttpClient::Available() { return kestrony_http_available() != 0; }

// A number of 0 means that the page cannot fetch; Send then answers through Perform.
HttpClient::HttpClient() : _bridge(kestrony_http_open()) {}

HttpClient::~HttpClient() {
    // The 1 also forgets the client, since nobody is left to poll its answers.
    if (_bridge != 0) kestrony_http_abort(_bridge, 1);
}

// Only without fetch(): every request fails as it is sent.
HttpClient::Response HttpClient::Perform(const Request& request) {
    Response response;
    response.tag = request.tag;
    response.error = "this page cannot make HTTP requests";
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
    // Counted before anything is queued: the worker could otherwise finish and Poll subtract
    // before the addition, showing a negative count.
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
    // Notified after the lock is released, so the woken worker does not have to wait for it
    // straight away.
    _wake.notify_one();
#else
#ifdef __EMSCRIPTEN__
    if (_bridge != 0) {
        // A tag of 0x100000002 goes out as 1 and 2, and Poll joins the halves again.
        kestrony_http_send(_bridge, static_cast<unsigned>(request.tag >> 32),
                           static_cast<unsigned>(request.tag & 0xffffffffu), request.method.c_str(),
                           request.url.c_str(), request.body.data(),
                           static_cast<int>(request.body.size()), request.bearerToken.c_str(),
                           static_cast<int>(TOTAL_TIMEOUT_MS), static_cast<int>(MAX_BODY),
                           request.keepAlive ? 1 : 0);
        return;
    }
#endif
    // Perform only builds an error in these builds, so calling it under the lock blocks nothing.
    std::lock_guard<std::mutex> lock(_mutex);
    _responses.push_back(Perform(request));
#endif
}

bool HttpClient::Poll(Response& out) {
#ifdef __EMSCRIPTEN__
    int sizes[2] = {0, 0};
    // Peek gives the sizes so that both strings have their room before take writes into them. The
    // page's script cannot run in between, so both calls see the same answer.
    if (_bridge != 0 && kestrony_http_peek(_bridge, sizes)) {
        unsigned tag[2] = {0, 0};
        out.body.resize(static_cast<std::size_t>(sizes[0]));
        out.error.resize(static_cast<std::size_t>(sizes[1]));
        out.status = kestrony_http_take(_bridge, tag, out.body.data(), out.error.data());
        out.tag = (static_cast<uint64_t>(tag[0]) << 32) | tag[1];
        --_outstanding;
        return true;
    }
#endif
    // In a page this queue holds the answers made in Send itself, such as refused addresses; they
    // come after the page's waiting answers and may overtake requests still running.
    std::lock_guard<std::mutex> lock(_mutex);
    if (_responses.empty()) return false;
    out = std::move(_responses.front());
    _responses.pop_front();
    --_outstanding;
    return true;
}

// Lasting: nothing clears _abort, so requests sent later fail as well. Aborted requests still get
// answers, which must be polled before Outstanding reaches 0.
void HttpClient::Abort() {
    _abort = true;
#ifdef __EMSCRIPTEN__
    if (_bridge != 0) kestrony_http_abort(_bridge, 0);
#endif
}

void HttpClient::Work() {
    for (;;) {
        Request request;
        {
            std::unique_lock<std::mutex> lock(_mutex);
            _wake.wait(lock, [this] { return _stopping || !_requests.empty(); });
            // Checked before the queue, so requests still waiting at destruction are dropped
            // without an answer.
            if (_stopping) return;
            request = std::move(_requests.front());
            _requests.pop_front();
        }
        Response response;
        if (_abort) {
            response.tag = request.tag;
            response.error = "abandoned";
        } else {
            // Run with the mutex released; otherwise Send and Poll would block the owner's thread
            // for the length of the transfer.
            response = Perform(request);
        }
        std::lock_guard<std::mutex> lock(_mutex);
        _responses.push_back(std::move(response));
    }
}

}  // namespace engine

#include "engine/store/WebKeyValueStore.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "engine/util/Log.h"

namespace {

// Failures the JavaScript side reports (-1 is an absent item, -4 anything else thrown).
constexpr int kBlocked = -2;  // localStorage missing or access refused
constexpr int kFull = -3;     // QuotaExceededError

// clang-format off
EM_JS(int, kestrony_web_page, (), {
    return typeof window !== "undefined" && typeof document !== "undefined" ? 1 : 0;
});

// Byte length of the item's UTF-8 form, -1 when absent, or kBlocked.
EM_JS(int, kestrony_storage_length, (const char* key), {
    try {
        var value = localStorage.getItem(UTF8ToString(key));
        return value === null ? -1 : lengthBytesUTF8(value);
    } catch (e) {
        return -2;
    }
});

// Copies the item's UTF-8 form into out (capacity bytes, NUL included); its byte length, -1
// when absent, or kBlocked.
EM_JS(int, kestrony_storage_read, (const char* key, char* out, int capacity), {
    try {
        var value = localStorage.getItem(UTF8ToString(key));
        if (value === null) return -1;
        return stringToUTF8(value, out, capacity);
    } catch (e) {
        return -2;
    }
});

EM_JS(int, kestrony_storage_write, (const char* key, const char* value, int length), {
    var name = "";
    try {
        localStorage.setItem(UTF8ToString(key), UTF8ToString(value, length));
        return 0;
    } catch (e) {
        name = e && e.name ? e.name : "";
        if (name === "QuotaExceededError" || name === "NS_ERROR_DOM_QUOTA_REACHED" || (e && (e.code === 22 || e.code === 1014)))
            return -3;
        if (name === "SecurityError" || name === "ReferenceError" || name === "TypeError") return -2;
        return -4;
    }
});
// clang-format on

}  // namespace

namespace engine {

bool WebKeyValueStore::InBrowserPage() { return kestrony_web_page() != 0; }

void WebKeyValueStore::ReportBlockedRead() const {
    if (_blockedReadReported) return;
    _blockedReadReported = true;
    Log::Warning("store: the browser refuses localStorage; the record lives only until the page closes");
}

bool WebKeyValueStore::HasKey(std::string_view key) const {
    const int length = kestrony_storage_length(std::string(key).c_str());
    if (length == kBlocked) ReportBlockedRead();
    return length >= 0;
}

std::string WebKeyValueStore::GetString(std::string_view key) const {
    const std::string name(key);
    const int length = kestrony_storage_length(name.c_str());
    if (length == kBlocked) ReportBlockedRead();
    if (length <= 0) return {};
    std::string value(static_cast<size_t>(length) + 1, '\0');
    const int read = kestrony_storage_read(name.c_str(), value.data(), static_cast<int>(value.size()));
    if (read < 0) return {};
    value.resize(static_cast<size_t>(read));
    return value;
}

bool WebKeyValueStore::SetString(std::string_view key, std::string_view value) {
    const std::string name(key);
    const int result = kestrony_storage_write(name.c_str(), value.data(), static_cast<int>(value.size()));
    if (result == 0) return true;
    if (result == kFull)
        Log::Warning("store: localStorage is full: '%s' (%zu bytes) was not saved", name.c_str(), value.size());
    else if (result == kBlocked)
        Log::Warning("store: the browser refuses localStorage: '%s' was not saved", name.c_str());
    else
        Log::Warning("store: localStorage failed to save '%s'", name.c_str());
    return false;
}

std::string WebKeyValueStore::KeepBackup(std::string_view key, std::string_view suffix) {
    if (!HasKey(key)) return {};
    const std::string base = std::string(key) + "~" + std::string(suffix);
    std::string name = base;
    for (int n = 2; HasKey(name); ++n) name = base + "-" + std::to_string(n);
    return SetString(name, GetString(key)) ? name : std::string();
}

}  // namespace engine
#endif

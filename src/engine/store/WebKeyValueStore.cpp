#include "engine/store/WebKeyValueStore.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <vector>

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
// Removes the item; false when the storage refuses.
EM_JS(int, kestrony_storage_remove, (const char* key), {
    try {
        localStorage.removeItem(UTF8ToString(key));
        return 1;
    } catch (e) {
        return 0;
    }
});

// The names of all items that begin with prefix, each followed by "\n", as UTF-8 into out
// (capacity bytes, NUL included); the byte length needed, or kBlocked.
EM_JS(int, kestrony_storage_names, (const char* prefix, char* out, int capacity), {
    try {
        var start = UTF8ToString(prefix);
        var names = "";
        for (var i = 0; i < localStorage.length; i++) {
            var name = localStorage.key(i);
            if (name !== null && name.indexOf(start) === 0 && name.indexOf("\n") < 0) names += name + "\n";
        }
        var length = lengthBytesUTF8(names);
        if (length < capacity) stringToUTF8(names, out, capacity);
        return length;
    } catch (e) {
        return -2;
    }
});
// clang-format on

}  // namespace

namespace engine {

bool WebKeyValueStore::InBrowserPage() { return kestrony_web_page() != 0; }

void WebKeyValueStore::ReportBlockedRead() const {
    if (_blockedReadReported) return;
    _blockedReadReported = true;
    Log::Warning(
        "store: the browser refuses localStorage; the record lives only until the page closes");
}

bool WebKeyValueStore::HasKey(std::string_view key) const {
    const int length = kestrony_storage_length(std::string(key).c_str());
    if (length == kBlocked) ReportBlockedRead();
    return length >= 0;
}

std::string WebKeyValueStore::GetString(std::string_view key) const {
    std::string value;
    ReadString(key, value);
    return value;
}

KeyValueStore::ReadResult WebKeyValueStore::ReadString(std::string_view key, std::string& out,
                                                       std::size_t maxBytes) const {
    out.clear();
    ReadResult result;
    const std::string name(key);
    const int length = kestrony_storage_length(name.c_str());
    if (length == kBlocked) {
        ReportBlockedRead();
        result.status = ReadStatus::Failed;
        result.reason = "the browser refuses access to its storage";
        return result;
    }
    if (length < 0) return result;
    if (static_cast<std::size_t>(length) > maxBytes) {
        result.status = ReadStatus::TooLarge;
        result.size = static_cast<std::uint64_t>(length);
        return result;
    }
    out.assign(static_cast<std::size_t>(length) + 1, '\0');
    const int read = kestrony_storage_read(name.c_str(), out.data(), static_cast<int>(out.size()));
    if (read == -1) {
        out.clear();
        return result;
    }
    if (read < 0) {
        out.clear();
        result.status = ReadStatus::Failed;
        result.reason = "the browser refuses access to its storage";
        return result;
    }
    out.resize(static_cast<std::size_t>(read));
    result.status = ReadStatus::Value;
    return result;
}

bool WebKeyValueStore::SetString(std::string_view key, std::string_view value) {
    return WriteString(key, value).ok;
}

KeyValueStore::WriteResult WebKeyValueStore::WriteString(std::string_view key,
                                                         std::string_view value) {
    const std::string name(key);
    const int result =
        kestrony_storage_write(name.c_str(), value.data(), static_cast<int>(value.size()));
    if (result == 0) return {};
    if (result == kFull) {
        Log::Warning("store: localStorage is full: '%s' (%zu bytes) was not saved", name.c_str(),
                     value.size());
        return {false, "the browser's storage is full"};
    }
    if (result == kBlocked) {
        Log::Warning("store: the browser refuses localStorage: '%s' was not saved", name.c_str());
        return {false, "the browser refuses to store it"};
    }
    Log::Warning("store: localStorage failed to save '%s'", name.c_str());
    return {false, "the browser could not store it"};
}

std::string WebKeyValueStore::KeepBackup(std::string_view key, std::string_view suffix) {
    std::string value;
    if (ReadString(key, value).status != ReadStatus::Value) return {};
    // The key's backups as they stand; localStorage is small, and a full one refuses every
    // save, so the older copies are pruned.
    const std::string prefix = BackupName(key, "");
    std::string names(256, '\0');
    int length =
        kestrony_storage_names(prefix.c_str(), names.data(), static_cast<int>(names.size()));
    if (length >= static_cast<int>(names.size())) {
        names.assign(static_cast<std::size_t>(length) + 1, '\0');
        length =
            kestrony_storage_names(prefix.c_str(), names.data(), static_cast<int>(names.size()));
    }
    if (length < 0 || length >= static_cast<int>(names.size())) return {};
    std::vector<std::string> backups;
    std::size_t start = 0;
    for (std::size_t end; (end = names.find('\n', start)) != std::string::npos &&
                          end < static_cast<std::size_t>(length);
         start = end + 1) {
        std::string item = names.substr(start, end - start);
        if (IsBackupOf(item, key)) backups.push_back(std::move(item));
    }

    const std::string name = NextBackupName(backups, BackupName(key, suffix));
    if (!SetString(name, value)) return {};
    for (const std::string& old : BackupsToRemove(std::move(backups), BACKUPS_KEPT - 1)) {
        kestrony_storage_remove(old.c_str());
    }
    return name;
}

}  // namespace engine
#endif

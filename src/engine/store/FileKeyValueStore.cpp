#include "engine/store/FileKeyValueStore.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "engine/util/Log.h"

namespace engine {
namespace {

// Marks temporary files; '%' followed by a non-hex letter never occurs in a key's file name.
constexpr std::string_view kTempMarker = "%tmp-";

bool IsPlainChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '_' || c == '-';
}

void AppendEscaped(std::string& out, unsigned char c) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    out.push_back('%');
    out.push_back(kHex[c >> 4]);
    out.push_back(kHex[c & 0xF]);
}

// mkdir -p; true when the folder exists afterwards.
bool MakeFolders(const std::string& folder) {
    if (folder.empty()) return false;
    std::string partial;
    partial.reserve(folder.size());
    for (std::size_t i = 0; i <= folder.size(); ++i) {
        if (i == folder.size() || (folder[i] == '/' && i > 0)) {
            if (::mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST) return false;
        }
        if (i < folder.size()) partial.push_back(folder[i]);
    }
    struct stat info {};
    return ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool ReadWholeFile(const std::string& path, std::string& out) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    out.clear();
    struct stat info {};
    if (::fstat(fd, &info) == 0 && info.st_size > 0) out.reserve(static_cast<size_t>(info.st_size));
    char buffer[8192];
    bool ok = true;
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            out.append(buffer, static_cast<size_t>(n));
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            ok = false;
            break;
        }
    }
    ::close(fd);
    return ok;
}

bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

}  // namespace

FileKeyValueStore::FileKeyValueStore(std::string folder) : _folder(std::move(folder)) {
    while (_folder.size() > 1 && _folder.back() == '/') _folder.pop_back();
    if (!MakeFolders(_folder)) {
        Log::Warning("Store folder \"%s\" could not be created: %s", _folder.c_str(),
                     std::strerror(errno));
        return;
    }
    RemoveStaleTemporaries();
}

std::string FileKeyValueStore::FileNameForKey(std::string_view key) {
    std::string name;
    if (key.empty()) return "%";  // a lone '%' is never produced by escaping
    if (key == "." || key == "..") {
        for (char c : key) AppendEscaped(name, static_cast<unsigned char>(c));
        return name;
    }
    name.reserve(key.size());
    for (char c : key) {
        if (IsPlainChar(c)) {
            name.push_back(c);
        } else {
            AppendEscaped(name, static_cast<unsigned char>(c));
        }
    }
    return name;
}

std::string FileKeyValueStore::DefaultFolder() {
    auto env = [](const char* name) -> const char* {
        const char* value = std::getenv(name);
        return value && *value ? value : nullptr;
    };
    if (const char* dir = env("KESTRONY_DATA_DIR")) return dir;
    if (const char* dir = env("XDG_DATA_HOME")) return std::string(dir) + "/kestrony";
    if (const char* dir = env("HOME")) return std::string(dir) + "/.local/share/kestrony";
    return "kestrony-data";
}

std::string FileKeyValueStore::PathForKey(std::string_view key) const {
    return _folder + "/" + FileNameForKey(key);
}

bool FileKeyValueStore::HasKey(std::string_view key) const {
    struct stat info {};
    return ::stat(PathForKey(key).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string FileKeyValueStore::GetString(std::string_view key) const {
    std::string value;
    if (!ReadWholeFile(PathForKey(key), value)) value.clear();
    return value;
}

bool FileKeyValueStore::SetString(std::string_view key, std::string_view value) {
    return WriteAtomically(FileNameForKey(key), value, key);
}

std::string FileKeyValueStore::KeepBackup(std::string_view key, std::string_view suffix) {
    std::string value;
    if (!ReadWholeFile(PathForKey(key), value)) return {};
    const std::string base = FileNameForKey(key) + "~" + FileNameForKey(suffix);
    std::string name = base;
    struct stat info {};
    for (int n = 2; ::stat((_folder + "/" + name).c_str(), &info) == 0; ++n) {
        name = base + "-" + std::to_string(n);
    }
    if (!WriteAtomically(name, value, name)) return {};
    return _folder + "/" + name;
}

bool FileKeyValueStore::WriteAtomically(const std::string& fileName, std::string_view value,
                                        std::string_view what) const {
    const std::string target = _folder + "/" + fileName;
    const std::string temp =
        target + std::string(kTempMarker) + std::to_string(static_cast<long>(::getpid()));
    auto fail = [&](const char* step, const std::string& path) {
        int error = errno;
        Log::Warning("Could not store \"%.*s\": %s \"%s\" failed: %s",
                     static_cast<int>(what.size()), what.data(), step, path.c_str(),
                     std::strerror(error));
        ::unlink(temp.c_str());
        return false;
    };

    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 && errno == ENOENT && MakeFolders(_folder)) {
        // The folder went away while running; make it again once.
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    }
    if (fd < 0) return fail("create", temp);
    if (!WriteAll(fd, value) || ::fsync(fd) != 0) {
        int error = errno;
        ::close(fd);
        errno = error;
        return fail("write", temp);
    }
    if (::close(fd) != 0) return fail("close", temp);
    if (::rename(temp.c_str(), target.c_str()) != 0) return fail("rename to", target);

    // Make the rename itself durable. Some file systems cannot sync a folder; the
    // value is in place either way, so that is only worth a note.
    int dir = ::open(_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        if (::fsync(dir) != 0 && errno != EINVAL && errno != EROFS) {
            Log::Info("Store folder \"%s\" could not be synced: %s", _folder.c_str(),
                      std::strerror(errno));
        }
        ::close(dir);
    }
    return true;
}

void FileKeyValueStore::RemoveStaleTemporaries() const {
    DIR* dir = ::opendir(_folder.c_str());
    if (!dir) return;
    while (dirent* entry = ::readdir(dir)) {
        std::string_view name = entry->d_name;
        if (name.find(kTempMarker) != std::string_view::npos) {
            ::unlink((_folder + "/" + std::string(name)).c_str());
        }
    }
    ::closedir(dir);
}

}  // namespace engine

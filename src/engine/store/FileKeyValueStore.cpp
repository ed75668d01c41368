#include "engine/store/FileKeyValueStore.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <random>
#include <vector>

#include "engine/util/AtomicFile.h"
#include "engine/util/Log.h"
#include "engine/util/ProductName.h"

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

std::string DirName(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Where a write to `path` goes: symbolic links are followed to their target, also to one
// that does not exist yet, so that the link itself stays.
std::string ResolveLinks(const std::string& path) {
    std::string current = path;
    for (int hops = 0; hops < 16; ++hops) {
        struct stat info {};
        if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) break;
        char target[PATH_MAX];
        const ssize_t n = ::readlink(current.c_str(), target, sizeof target);
        if (n <= 0 || static_cast<std::size_t>(n) >= sizeof target) break;
        std::string next(target, static_cast<std::size_t>(n));
        current = next.front() == '/' ? next : DirName(current) + "/" + next;
    }
    return current;
}

// Names drawn for a temporary before a write gives up.
constexpr int kTempAttempts = 16;

// "<target>%tmp-<pid>-<16 hex digits>": the process id lets a later start tell a crashed
// writer's leftover from a running one's; the rest is drawn afresh for every name.
std::string TemporaryName(const std::string& target) {
    static std::uint64_t counter = 0;
    std::uint64_t bits =
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    bits ^= ++counter * 0x9E3779B97F4A7C15ull;
    bits ^= reinterpret_cast<std::uintptr_t>(&counter);
    static std::random_device device;
    bits ^= (static_cast<std::uint64_t>(device()) << 32) | device();
    // splitmix64's finaliser spreads every input bit over the name.
    bits = (bits ^ (bits >> 30)) * 0xBF58476D1CE4E5B9ull;
    bits = (bits ^ (bits >> 27)) * 0x94D049BB133111EBull;
    bits ^= bits >> 31;
    char random[17];
    std::snprintf(random, sizeof random, "%016llx", static_cast<unsigned long long>(bits));
    return target + std::string(kTempMarker) + std::to_string(static_cast<long>(::getpid())) + "-" +
           random;
}

// The reason a write failed, as the player is told it.
std::string WriteReason(int error) {
    switch (error) {
        case EACCES:
        case EPERM:
        case EROFS:
            return "the save folder is not writable";
        case ENOSPC:
        case EDQUOT:
            return "the disk is full";
        default:
            return std::string("saving failed (") + std::strerror(error) + ")";
    }
}

// Writes `target` through a temporary beside it: `body` fills the temporary, which is
// flushed and renamed over the target. `mode` (when not negative) is given to the new file
// as it stands, so a private file stays private. A failure is logged, naming `what`.
KeyValueStore::WriteResult WriteThroughTemporary(const std::string& target, int mode,
                                                 const std::function<bool(int)>& body,
                                                 std::string_view what,
                                                 const std::string& ownFolder) {
    std::string temp;
    auto fail = [&](const char* step, const std::string& path) {
        const int error = errno;
        Log::Warning("Could not store \"%.*s\": %s \"%s\" failed: %s",
                     static_cast<int>(what.size()), what.data(), step, path.c_str(),
                     std::strerror(error));
        if (!temp.empty()) ::unlink(temp.c_str());
        return KeyValueStore::WriteResult{false, WriteReason(error)};
    };

    // A new file of a name nobody can guess, made here and now: whatever already has the name
    // (a link planted in a folder others may write) is never opened, another name is drawn.
    int fd = -1;
    bool remade = false;
    for (int attempt = 0; fd < 0 && attempt < kTempAttempts; ++attempt) {
        temp = TemporaryName(target);
        fd = AtomicFile::CreateTemporary(temp, mode);
        if (fd < 0 && errno == ENOENT && !remade && DirName(target) == ownFolder &&
            MakeFolders(ownFolder)) {
            // The folder went away while running; make it again once.
            remade = true;
            fd = AtomicFile::CreateTemporary(temp, mode);
        }
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        const int error = errno;
        const std::string tried = temp;
        temp.clear();  // not ours: fail() must not remove it
        errno = error;
        return fail("create", tried);
    }
    const AtomicFile::Result written = AtomicFile::Finish(fd, temp, target, mode, body);
    if (!written.ok) {
        temp.clear();  // already removed
        errno = written.error;
        return fail(written.step, written.path);
    }
    // The value is in place; a folder that could not be synced is only worth a note.
    if (written.folderError != 0) {
        Log::Info("Store folder \"%s\" could not be synced: %s", DirName(target).c_str(),
                  std::strerror(written.folderError));
    }
    return {};
}

// Copies what is left of `from` into `to`; false with errno set on a failure.
bool CopyAll(int from, int to) {
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(from, buffer, sizeof buffer);
        if (n == 0) return true;
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (!WriteAll(to, std::string_view(buffer, static_cast<std::size_t>(n)))) return false;
    }
}

// The permission bits of an existing file (links followed), or -1.
int ModeOf(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return -1;
    return static_cast<int>(info.st_mode & 07777);
}

}  // namespace

FileKeyValueStore::FileKeyValueStore(std::string folder) : _folder(std::move(folder)) {
    while (_folder.size() > 1 && _folder.back() == '/') _folder.pop_back();
    if (!MakeFolders(_folder)) {
        Log::Warning("Store folder \"%s\" could not be created: %s", _folder.c_str(),
                     std::strerror(errno));
        return;
    }
    // The lock is on the folder itself, so no file is added beside the records.
    _lock = ::open(_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (_lock >= 0 && ::flock(_lock, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        _shared = true;
        Log::Warning(
            "Another instance of the game is using the save folder \"%s\"; this one does not "
            "save there",
            _folder.c_str());
        return;
    }
    RemoveStaleTemporaries();
}

FileKeyValueStore::~FileKeyValueStore() {
    if (_lock >= 0) ::close(_lock);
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

bool FileKeyValueStore::IsFileOfKey(std::string_view name, std::string_view key) {
    const std::string file = FileNameForKey(key);
    if (name == file || IsBackupOf(name, file)) return true;
    return name.size() > file.size() && name.substr(0, file.size()) == file &&
           name.substr(file.size()).find(kTempMarker) != std::string_view::npos;
}

std::string FileKeyValueStore::DefaultFolder() {
    auto env = [](const char* name) -> const char* {
        const char* value = std::getenv(name);
        return value && *value ? value : nullptr;
    };
    if (const char* dir = env(ProductName::Variable("DATA_DIR").c_str())) return dir;
    return UserFolder();
}

std::string FileKeyValueStore::UserFolder() {
    auto absolute = [](const char* name) -> const char* {
        const char* value = std::getenv(name);
        return value && value[0] == '/' ? value : nullptr;
    };
    const std::string& name = ProductName::Lower();
    if (const char* dir = absolute("XDG_DATA_HOME")) return std::string(dir) + "/" + name;
    if (const char* dir = absolute("HOME")) return std::string(dir) + "/.local/share/" + name;
    return {};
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
    ReadString(key, value);
    return value;
}

bool FileKeyValueStore::SetString(std::string_view key, std::string_view value) {
    return WriteString(key, value).ok;
}

KeyValueStore::ReadResult FileKeyValueStore::ReadString(std::string_view key, std::string& out,
                                                        std::size_t maxBytes) const {
    out.clear();
    ReadResult result;
    auto failed = [&](int error) {
        out.clear();
        result.status = ReadStatus::Failed;
        result.reason = std::strerror(error);
        return result;
    };
    // Non-blocking, so that a pipe put in the record's place cannot stall the open.
    const int fd = ::open(PathForKey(key).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT) return result;
        return failed(errno);
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        const int error = errno;
        ::close(fd);
        return failed(error);
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        result.status = ReadStatus::Failed;
        result.reason = "not a regular file";
        return result;
    }
    const auto size = static_cast<std::uint64_t>(info.st_size);
    if (size > maxBytes) {
        ::close(fd);
        result.status = ReadStatus::TooLarge;
        result.size = size;
        return result;
    }
    out.reserve(static_cast<std::size_t>(size));
    char buffer[8192];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            const int error = errno;
            ::close(fd);
            return failed(error);
        }
        // The file may grow while it is read.
        if (static_cast<std::size_t>(n) > maxBytes - out.size()) {
            ::close(fd);
            result.status = ReadStatus::TooLarge;
            result.size = out.size() + static_cast<std::uint64_t>(n);
            out.clear();
            return result;
        }
        out.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    result.status = ReadStatus::Value;
    return result;
}

KeyValueStore::WriteResult FileKeyValueStore::WriteString(std::string_view key,
                                                          std::string_view value) {
    if (_shared) return {false, kHeldElsewhere};
    const std::string target = ResolveLinks(PathForKey(key));
    return WriteThroughTemporary(
        target, ModeOf(target), [value](int fd) { return WriteAll(fd, value); }, key, _folder);
}

std::string FileKeyValueStore::KeepBackup(std::string_view key, std::string_view suffix) {
    if (_shared) return {};
    const int source = ::open(PathForKey(key).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (source < 0) return {};
    struct stat info {};
    if (::fstat(source, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(source);
        return {};
    }
    std::vector<std::string> backups = BackupsOf(key);
    std::string name =
        NextBackupName(backups, BackupName(FileNameForKey(key), FileNameForKey(suffix)));
    struct stat taken {};
    // Something the listing missed (a file made since) is not replaced.
    for (int n = 2; ::lstat((_folder + "/" + name).c_str(), &taken) == 0; ++n) {
        name = NextBackupName({name}, name);
    }
    const std::string path = _folder + "/" + name;
    const bool ok = WriteThroughTemporary(
                        path, static_cast<int>(info.st_mode & 07777),
                        [source](int fd) { return CopyAll(source, fd); }, name, _folder)
                        .ok;
    ::close(source);
    if (!ok) return {};
    for (const std::string& old : BackupsToRemove(std::move(backups), BACKUPS_KEPT - 1)) {
        ::unlink((_folder + "/" + old).c_str());
    }
    return path;
}

std::vector<std::string> FileKeyValueStore::BackupsOf(std::string_view key) const {
    std::vector<std::string> backups;
    DIR* dir = ::opendir(_folder.c_str());
    if (!dir) return backups;
    const std::string file = FileNameForKey(key);
    while (dirent* entry = ::readdir(dir)) {
        std::string_view name = entry->d_name;
        if (IsBackupOf(name, file) && name.find(kTempMarker) == std::string_view::npos) {
            backups.emplace_back(name);
        }
    }
    ::closedir(dir);
    return backups;
}

void FileKeyValueStore::RemoveStaleTemporaries() const {
    DIR* dir = ::opendir(_folder.c_str());
    if (!dir) return;
    const std::time_t now = std::time(nullptr);
    const long self = static_cast<long>(::getpid());
    while (dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        const std::size_t marker = name.find(kTempMarker);
        if (marker == std::string_view::npos) continue;
        const std::string path = _folder + "/" + std::string(name);
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0) continue;

        // The writer's process id follows the marker; a writer that is still running may be
        // in the middle of a save (another instance of the game on the same folder).
        std::string_view digits = name.substr(marker + kTempMarker.size());
        digits = digits.substr(0, digits.find('-'));
        long owner = 0;
        bool named = !digits.empty() && digits.size() < 12;
        for (char c : digits) {
            if (c < '0' || c > '9') named = false;
            owner = named ? owner * 10 + (c - '0') : 0;
        }
        const bool ownerGone = named && owner > 0 && owner != self &&
                               ::kill(static_cast<pid_t>(owner), 0) != 0 && errno == ESRCH;
        const bool stale = now - info.st_mtime > STALE_TEMPORARY_SECONDS;
        if (ownerGone || stale || owner == self) ::unlink(path.c_str());
    }
    ::closedir(dir);
}

}  // namespace engine

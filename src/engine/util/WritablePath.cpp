#include "engine/util/WritablePath.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

namespace engine {
namespace {

std::string Quoted(const std::string& path) { return "'" + path + "'"; }

std::string Reason(const std::string& path, int error) {
    return Quoted(path) + ": " + std::strerror(error);
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
}

// Where a write to `path` lands: symbolic links followed to their target, also to one that
// does not exist yet.
std::string FollowLinks(const std::string& path) {
    std::string current = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat info {};
        if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) break;
        char target[PATH_MAX];
        const ssize_t n = ::readlink(current.c_str(), target, sizeof target);
        if (n <= 0 || static_cast<std::size_t>(n) >= sizeof target) break;
        const std::string next(target, static_cast<std::size_t>(n));
        current = next.front() == '/' ? next : FolderOf(current) + "/" + next;
    }
    return current;
}

bool SameNode(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// An existing folder that may be written to.
bool CheckFolder(const std::string& folder, std::string& why) {
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0) {
        why = errno == ENOENT ? "the folder " + Quoted(folder) + " does not exist"
                              : Reason(folder, errno);
        return false;
    }
    if (!S_ISDIR(info.st_mode)) {
        why = Quoted(folder) + " is a file, not a folder";
        return false;
    }
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        why =
            "the folder " + Quoted(folder) + " cannot be written to (" + std::strerror(errno) + ")";
        return false;
    }
    return true;
}

}  // namespace

bool WritablePath::PrepareFolder(const std::string& folder, std::string& why) {
    if (folder.empty()) {
        why = "no folder named";
        return false;
    }
    // mkdir -p, one level at a time; the first level that cannot be made is the reason.
    for (std::size_t i = 1; i <= folder.size(); ++i) {
        if (i < folder.size() && folder[i] != '/') continue;
        const std::string partial = folder.substr(0, i);
        if (::mkdir(partial.c_str(), 0755) == 0 || errno == EEXIST) continue;
        const int error = errno;
        struct stat info {};
        if (::stat(partial.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) continue;
        why = "the folder " + Quoted(folder) + " cannot be created (" + Quoted(partial) + ": " +
              std::strerror(error) + ")";
        return false;
    }
    return CheckFolder(folder, why);
}

bool WritablePath::CanCreateFile(const std::string& path, std::string& why) {
    if (path.empty()) {
        why = "no file named";
        return false;
    }
    if (path.back() == '/') {
        why = Quoted(path) + " names a folder, not a file";
        return false;
    }
    const std::size_t slash = path.rfind('/');
    const std::string folder =
        slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    if (!CheckFolder(folder, why)) return false;
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return true;  // a new file
    if (S_ISDIR(info.st_mode)) {
        why = Quoted(path) + " is a folder, not a file";
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        why = Quoted(path) + " is not a regular file";
        return false;
    }
    if (::access(path.c_str(), W_OK) != 0) {
        why = Quoted(path) + " cannot be replaced (" + std::strerror(errno) + ")";
        return false;
    }
    return true;
}

bool WritablePath::ReachesKeptFile(const std::string& path, const std::string& folder,
                                   const std::function<bool(std::string_view name)>& kept) {
    struct stat keptFolder {};
    if (path.empty() || ::stat(folder.c_str(), &keptFolder) != 0) return false;
    // By name: the folder the write lands in is the kept folder (compared as files, so that
    // "./d", "d/" and a linked folder all count) and the name is one it keeps.
    const std::string landing = FollowLinks(path);
    std::string name = landing.substr(landing.rfind('/') + 1);
    struct stat landingFolder {};
    if (!name.empty() && ::stat(FolderOf(landing).c_str(), &landingFolder) == 0 &&
        SameNode(landingFolder, keptFolder) && kept(name))
        return true;
    // By identity: the file written is one of the kept files under another name.
    struct stat target {};
    if (::stat(path.c_str(), &target) != 0 || !S_ISREG(target.st_mode)) return false;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return false;
    bool reached = false;
    while (dirent* entry = ::readdir(dir)) {
        name = entry->d_name;
        struct stat info {};
        if (kept(name) && ::stat((folder + "/" + name).c_str(), &info) == 0 &&
            SameNode(info, target)) {
            reached = true;
            break;
        }
    }
    ::closedir(dir);
    return reached;
}

}  // namespace engine

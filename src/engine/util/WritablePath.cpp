#include "engine/util/WritablePath.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {
namespace {

std::string Quoted(const std::string& path) { return "'" + path + "'"; }

std::string Reason(const std::string& path, int error) {
    return Quoted(path) + ": " + std::strerror(error);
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
    if (::access(path.c_str(), W_OK) != 0) {
        why = Quoted(path) + " cannot be replaced (" + std::strerror(errno) + ")";
        return false;
    }
    return true;
}

}  // namespace engine

#include "engine/util/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "engine/util/SafeFile.h"

namespace engine {
namespace {

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

int AtomicFile::CreateTemporary(const std::string& temp, int mode) {
    return ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                  static_cast<mode_t>(mode >= 0 ? mode : 0644));
}

AtomicFile::Result AtomicFile::Finish(int fd, const std::string& temp, const std::string& target,
                                      int mode, const Body& body) {
    const auto fail = [&](const char* step, const std::string& path) {
        Result result;
        result.ok = false;
        result.step = step;
        result.path = path;
        result.error = errno;
        ::unlink(temp.c_str());
        errno = result.error;
        return result;
    };
    if ((mode >= 0 && ::fchmod(fd, static_cast<mode_t>(mode)) != 0) || !body(fd) ||
        ::fsync(fd) != 0) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return fail("write", temp);
    }
    if (::close(fd) != 0) return fail("close", temp);
    if (::rename(temp.c_str(), target.c_str()) != 0) return fail("rename to", target);

    // The rename reaches the disk with the folder's entry. Some file systems cannot sync a
    // folder; the file is in place either way.
    Result result;
    const int dir = ::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        if (::fsync(dir) != 0 && errno != EINVAL && errno != EROFS) result.folderError = errno;
        ::close(dir);
    }
    return result;
}

bool AtomicFile::WriteText(const std::string& target, std::string_view text, int mode) {
    const std::string temp = target + ".new";
    ::unlink(temp.c_str());
    const int fd = CreateTemporary(temp, mode);
    if (fd < 0) return false;
    return Finish(fd, temp, target, mode, [text](int out) { return SafeFile::WriteAll(out, text); })
        .ok;
}

}  // namespace engine

#include "engine/util/SafeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {
namespace {

std::string Quoted(const std::string& path) { return "'" + path + "'"; }

// Non-blocking so that the open itself cannot wait on a pipe; then the file must be regular,
// and from there on it is read and written as usual.
int OpenChecked(const std::string& path, int flags, std::string& why) {
    if (path.empty()) {
        why = "no file named";
        return -1;
    }
    const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) {
        // A pipe that nobody reads refuses a non-blocking writer with ENXIO.
        if (errno == ENXIO)
            why = Quoted(path) + " is not a regular file";
        else if (errno == EISDIR)
            why = Quoted(path) + " is a folder, not a file";
        else
            why = Quoted(path) + ": " + std::strerror(errno);
        return -1;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        why = Quoted(path) + ": " + std::strerror(errno);
        ::close(fd);
        return -1;
    }
    if (!S_ISREG(info.st_mode)) {
        why = Quoted(path) +
              (S_ISDIR(info.st_mode) ? " is a folder, not a file" : " is not a regular file");
        ::close(fd);
        return -1;
    }
    const int status = ::fcntl(fd, F_GETFL);
    if (status >= 0) ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
    return fd;
}

}  // namespace

int SafeFile::OpenForReading(const std::string& path, std::string& why) {
    return OpenChecked(path, O_RDONLY, why);
}

int SafeFile::OpenForWriting(const std::string& path, std::string& why) {
    const int fd = OpenChecked(path, O_WRONLY | O_CREAT, why);
    if (fd >= 0 && ::ftruncate(fd, 0) != 0) {
        why = Quoted(path) + " cannot be emptied: " + std::strerror(errno);
        ::close(fd);
        return -1;
    }
    return fd;
}

std::FILE* SafeFile::OpenStreamForWriting(const std::string& path, std::string& why) {
    const int fd = OpenForWriting(path, why);
    if (fd < 0) return nullptr;
    std::FILE* stream = ::fdopen(fd, "w");
    if (!stream) {
        why = Quoted(path) + ": " + std::strerror(errno);
        ::close(fd);
    }
    return stream;
}

bool SafeFile::WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) {
            errno = EIO;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool SafeFile::Close(int fd, std::string& why) {
    if (::close(fd) == 0) return true;
    why = std::strerror(errno);
    return false;
}

}  // namespace engine

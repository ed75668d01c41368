#include "engine/util/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

RegularFile::Result RegularFile::Read(const std::string& path, std::string& out,
                                      std::size_t maxBytes, Links links) {
    out.clear();
    Result result;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK |
                                            (links == Links::Refuse ? O_NOFOLLOW : 0));
    if (fd < 0) {
        if (errno == ENOENT) return result;
        result.status = Status::Failed;
        result.reason = std::strerror(errno);
        return result;
    }
    auto finish = [&](Status status) {
        ::close(fd);
        if (status != Status::Read) out.clear();
        result.status = status;
        return result;
    };
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        result.reason = std::strerror(errno);
        return finish(Status::Failed);
    }
    if (!S_ISREG(info.st_mode)) {
        result.reason = S_ISDIR(info.st_mode)                            ? "a folder"
                        : S_ISFIFO(info.st_mode)                         ? "a pipe"
                        : S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode) ? "a device"
                        : S_ISSOCK(info.st_mode)                         ? "a socket"
                                                                         : "not a regular file";
        return finish(Status::NotRegular);
    }
    const auto size = static_cast<std::uint64_t>(info.st_size);
    if (size > maxBytes) {
        result.size = size;
        return finish(Status::TooLarge);
    }
    out.reserve(static_cast<std::size_t>(size));
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            result.reason = std::strerror(errno);
            return finish(Status::Failed);
        }
        // The file may grow while it is read.
        if (static_cast<std::size_t>(n) > maxBytes - out.size()) {
            result.size = out.size() + static_cast<std::uint64_t>(n);
            return finish(Status::TooLarge);
        }
        out.append(buffer, static_cast<std::size_t>(n));
    }
    return finish(Status::Read);
}

}  // namespace engine

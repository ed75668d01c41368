#include "report/AtomicFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

std::string AtomicFiles::Begin(const std::string& final) {
    const std::string temp = final + ".part-" + std::to_string(static_cast<long>(getpid()));
    // Whatever has the name already (a crashed run's part, a planted link) goes, so that the
    // part written is a new file of this run's own.
    ::unlink(temp.c_str());
    _pending.push_back({final, temp});
    return temp;
}

bool AtomicFiles::Commit(const std::string& final, std::string& why) {
    for (size_t i = 0; i < _pending.size(); ++i) {
        if (_pending[i].final != final) continue;
        const std::string temp = _pending[i].temp;
        _pending.erase(_pending.begin() + static_cast<std::ptrdiff_t>(i));
        if (std::rename(temp.c_str(), final.c_str()) == 0) return true;
        why = "cannot move " + temp + " to " + final + ": " + std::strerror(errno);
        std::remove(temp.c_str());
        return false;
    }
    why = final + " was not begun";
    return false;
}

bool AtomicFiles::WriteText(const std::string& final, const std::string& text, std::string& why) {
    return Stage(final, text, why) && Commit(final, why);
}

bool AtomicFiles::CommitAll(std::string& why) {
    while (!_pending.empty()) {
        const std::string final = _pending.front().final;  // Commit drops the entry
        if (!Commit(final, why)) {
            Abandon();
            return false;
        }
    }
    return true;
}

bool AtomicFiles::Stage(const std::string& final, const std::string& text, std::string& why) {
    const std::string temp = Begin(final);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    bool ok = fd >= 0;
    size_t done = 0;
    while (ok && done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += static_cast<size_t>(n);
    }
    // The data is on disk before the name points at it.
    if (ok) ok = ::fsync(fd) == 0;
    const int error = errno;
    if (fd >= 0 && ::close(fd) != 0) ok = false;
    if (!ok) {
        why = "cannot write " + temp + ": " + std::strerror(error);
        Abandon();
        return false;
    }
    return true;
}

void AtomicFiles::Abandon() {
    for (const Pending& p : _pending) std::remove(p.temp.c_str());
    _pending.clear();
}

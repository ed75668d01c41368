/*
 * Runs the game's binary on an uploaded replay and turns its exit code, output line and record
 * file into an Outcome. Play writes the replay to a uniquely named file, forks a limited child,
 * and reads its output through a pipe until it ends or the wall time is up. It then reaps the
 * child and judges the status. Failures to set up or start the child are marked as the server's
 * fault; timeouts, signals and refusals are not. The temporary files are removed on every return.
 */
#include "server/ReplayPlayback.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

constexpr std::size_t kMaxOutput = 64 * 1024;
constexpr std::size_t kMaxRecord = 1u << 20;

bool WriteFile(const std::string& path, const std::string& bytes) {
    // O_EXCL refuses a path that already exists, symbolic links included, so Play unlinks the
    // names first. Mode 0600 keeps the replay readable by the server's user only.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    // A short write, as on a full disk, counts as failure, and so does an error that only shows at
    // close.
    return ::close(fd) == 0 && done == bytes.size();
}

// False for a file that cannot be opened and for one larger than kMaxRecord.
bool ReadFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    out = text.str();
    return out.size() <= kMaxRecord;
}

// Removes the files of one playback whatever happened.
struct TempFiles {
    std::vector<std::string> paths;
    ~TempFiles() {
        for (const std::string& path : paths) ::unlink(path.c_str());
    }
};

}  // namespace

ReplayPlayback::ReplayPlayback(std::string game, std::string workFolder, Limits limits)
    : _game(std::move(game)), _folder(std::move(workFolder)), _limits(limits) {}

// The line is found by its "; level " part, whatever stands before it. From "; level 12, coins
// 340, best score 77" it takes level 12 and best 77; the coins are read only to check the form.
// All three numbers must be there, or the outputs stay untouched.
bool ReplayPlayback::ParseOutcome(const std::string& out, std::int64_t& level, std::int64_t& best) {
    const std::size_t at = out.find("; level ");
    if (at == std::string::npos) return false;
    long long l = 0, coins = 0, b = 0;
    if (std::sscanf(out.c_str() + at, "; level %lld, coins %lld, best score %lld", &l, &coins,
                    &b) != 3)
        return false;
    level = l;
    best = b;
    return true;
}

ReplayPlayback::Outcome ReplayPlayback::Play(const std::string& replay) const {
    Outcome outcome;
    char name[64];
    // Shared by all instances and threads, so two playbacks at once never get the same name within
    // the process; the process id separates servers that use one folder. The first file of process
    // 4242 is /verify-4242-1.krp.
    static std::atomic<unsigned> counter{0};
    std::snprintf(name, sizeof name, "/verify-%d-%u", static_cast<int>(getpid()), ++counter);
    TempFiles files;
    const std::string replayPath = _folder + name + ".krp";
    const std::string recordPath = _folder + name + ".xml";
    // Registered before either file exists, so that the early returns below clean up as well.
    files.paths = {replayPath, recordPath};
    ::unlink(replayPath.c_str());
    ::unlink(recordPath.c_str());
    if (!WriteFile(replayPath, replay)) {
        outcome.problem =
            "the replay could not be written for playback: " + std::string(std::strerror(errno));
        outcome.serverFault = true;
        return outcome;
    }
    int pipeFds[2];
    // Close-on-exec keeps these ends out of a child forked by another thread at the same moment,
    // which would otherwise hold the write end open and delay the end of this output. The copies
    // dup2 makes in our own child do not carry the flag.
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        outcome.problem = std::string("pipe: ") + std::strerror(errno);
        outcome.serverFault = true;
        return outcome;
    }
    // Everything the child needs is made before fork: after it, only calls that are safe in
    // the child of a threaded process.
    std::vector<std::string> args = {_game,      "--headless",      "--replay",
                                     replayPath, "--replay-record", recordPath};
    // These pointers lead into the strings of args, which must not change from here on. execve
    // needs the null at the end.
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    std::string home = "HOME=" + _folder;
    // This is the child's whole environment: none of the server's own variables reach the game.
    char* envp[] = {home.data(), const_cast<char*>("PATH=/usr/bin:/bin"), nullptr};
    const int devNull = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    const rlim_t cpu = static_cast<rlim_t>(_limits.cpuSeconds);
    const rlim_t memory = static_cast<rlim_t>(_limits.memoryBytes);
    const int nice = _limits.nice;

    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(devNull, 0);
        ::dup2(pipeFds[1], 1);
        ::dup2(devNull, 2);
        // Passing the soft limit raises SIGXCPU and the hard one, a second later, SIGKILL: with 60
        // seconds, at 60 and 61. Both are recognised when the status is read.
        const rlimit cpuLimit{cpu, cpu + 1};
        ::setrlimit(RLIMIT_CPU, &cpuLimit);
        if (memory > 0) {
            const rlimit memoryLimit{memory, memory};
            ::setrlimit(RLIMIT_AS, &memoryLimit);
        }
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        ::setpriority(PRIO_PROCESS, 0, nice);
        ::execve(argv[0], argv.data(), envp);
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    if (devNull >= 0) ::close(devNull);
    if (child < 0) {
        ::close(pipeFds[0]);
        outcome.problem = std::string("fork: ") + std::strerror(errno);
        outcome.serverFault = true;
        return outcome;
    }

    std::string out;
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(_limits.wallSeconds);
    bool timedOut = false;
    for (;;) {
        // Worked out afresh on every turn, so interrupted calls and small reads cannot stretch the
        // total wait. The steady clock is not moved by changes to the system time.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        if (left <= 0) {
            timedOut = true;
            break;
        }
        pollfd wait{pipeFds[0], POLLIN, 0};
        const int ready = ::poll(&wait, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR) continue;
        // A timeout or an error goes back to the top, where the deadline decides whether to go on.
        if (ready <= 0) continue;
        char buffer[4096];
        const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        // Zero bytes means that every write end is closed. The parent had to close its own copy
        // after the fork, or this would not happen even once the child was gone.
        if (n <= 0) break;
        // Past the cap the output is still read but dropped, since a child writing to a full pipe
        // would block until the deadline.
        if (out.size() < kMaxOutput) out.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(pipeFds[0]);
    // The child has not been waited for yet, so its process id cannot have passed to another
    // process.
    if (timedOut) ::kill(child, SIGKILL);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // Judged before the signal: the SIGKILL sent above would otherwise be reported as too much CPU
    // time.
    if (timedOut) {
        outcome.problem = "the playback took longer than " + std::to_string(_limits.wallSeconds) +
                          " s and was stopped";
        return outcome;
    }
    if (WIFSIGNALED(status)) {
        const int signal = WTERMSIG(status);
        outcome.problem = signal == SIGXCPU || signal == SIGKILL
                              ? "the playback used more than its CPU time"
                              : "the game stopped on signal " + std::to_string(signal);
        return outcome;
    }
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // 0: every second matched; 4: the world went another way. Anything else did not play.
    if (code == 127) {
        // 127 is what the child exits with when execve returns, that is, when the binary could not
        // be run.
        outcome.problem = "the game binary " + _game + " could not be started";
        outcome.serverFault = true;
        return outcome;
    }
    if ((code != 0 && code != 4) || !ParseOutcome(out, outcome.level, outcome.highScore)) {
        outcome.problem = "the game refused the replay (exit " + std::to_string(code) + ")";
        return outcome;
    }
    if (!ReadFile(recordPath, outcome.endRecord)) {
        outcome.problem = "the game left no record";
        return outcome;
    }
    outcome.played = true;
    // Exit 4 still gives a played outcome with level, score and record filled in, only without a
    // match.
    outcome.matches = code == 0;
    return outcome;
}

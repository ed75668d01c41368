/*
 * Plays every session in a process of its own, with at most plan.jobs running at once, and
 * collects what each prints. Play starts workers, waits on their pipes with poll, gathers the
 * output and parses it once a pipe closes and its worker has exited. Results go into the slot of
 * their session, so their order doesn't depend on which worker ends first. A failed worker or a
 * signal stops the others and ends the whole batch. The web build has no workers, and Play only
 * reports that there.
 */
#include "report/SessionPool.h"

#ifndef __EMSCRIPTEN__

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>

// Handed to posix_spawn so that workers get this process's environment.
extern char** environ;

namespace {

// The handler does nothing but set this flag, since little else is allowed inside a signal
// handler; Play checks it between steps.
volatile std::sig_atomic_t g_signal = 0;

void OnSignal(int number) { g_signal = number; }

// SIGINT, SIGTERM and SIGHUP set g_signal for as long as it lives; poll then returns early.
class SignalWatch {
  public:
    // Clears a signal left from an earlier call before the handlers go in, and keeps the previous
    // handlers for the destructor to put back.
    SignalWatch() {
        g_signal = 0;
        struct sigaction action {};
        action.sa_handler = OnSignal;
        sigemptyset(&action.sa_mask);
        sigaction(SIGINT, &action, &_int);
        sigaction(SIGTERM, &action, &_term);
        sigaction(SIGHUP, &action, &_hup);
    }
    ~SignalWatch() {
        sigaction(SIGINT, &_int, nullptr);
        sigaction(SIGTERM, &_term, nullptr);
        sigaction(SIGHUP, &_hup, nullptr);
    }

  private:
    struct sigaction _int {
    }, _term{}, _hup{};
};

// One running child. A pid or fd of -1 means there is nothing left to wait for or close, and
// StopAll relies on that.
struct Worker {
    pid_t pid = -1;
    int fd = -1;
    int session = 0;  // index into the results
    std::string text;
};

class Progress {
  public:
    Progress(bool on, int total) : _on(on), _total(total), _start(Clock::now()) {}
    void Show(int done) {
        if (!_on) return;
        const double elapsed = std::chrono::duration<double>(Clock::now() - _start).count();
        constexpr int kBar = 30;
        char bar[kBar + 1];
        // Integer division rounds down: 3 of 12 sessions fill 7 of the 30 places. With no sessions
        // the bar is full.
        const int filled = _total ? done * kBar / _total : kBar;
        for (int i = 0; i < kBar; ++i) bar[i] = i < filled ? '#' : '.';
        bar[kBar] = 0;
        char eta[32] = "ETA --";
        if (done > 0 && done < _total) {
            // Assumes the remaining sessions finish at the average pace so far: 3 of 12 after 30 s
            // leaves 90 s, shown as 1:30.
            const int left = static_cast<int>(elapsed / done * (_total - done) + 0.5);
            std::snprintf(eta, sizeof eta, "ETA %d:%02d", left / 60, left % 60);
        } else if (done == _total) {
            std::snprintf(eta, sizeof eta, "%.1f s", elapsed);
        }
        // The carriage return redraws the same line, and the trailing spaces cover the end of a
        // longer earlier text.
        std::fprintf(stderr, "\rreport [%s] %d/%d sessions, %s   ", bar, done, _total, eta);
        std::fflush(stderr);
    }
    void End() {
        if (_on) std::fputc('\n', stderr);
    }

  private:
    using Clock = std::chrono::steady_clock;
    bool _on;
    int _total;
    Clock::time_point _start;
};

// Starts one worker with its standard output on a pipe. On success `w` owns the process and the
// read end; on failure `w` is unchanged, both pipe ends are closed and `why` says what went wrong.
bool Spawn(const SessionPool::Plan& plan, uint64_t seed, Worker& w, std::string& why) {
    int pipeFds[2];
    // Close-on-exec keeps later workers from inheriting this pipe's write end, which would hold
    // back the end of file after its own worker exits. The dup2 copy on standard output doesn't
    // carry the flag and stays open.
    if (pipe2(pipeFds, O_CLOEXEC) != 0) {
        why = std::string("cannot make a pipe: ") + std::strerror(errno);
        return false;
    }
    std::vector<std::string> args;
    args.push_back("kestrony");
    args.insert(args.end(), plan.arguments.begin(), plan.arguments.end());
    args.push_back("--seed");
    args.push_back(std::to_string(seed));
    // Points into the strings of `args`, so it is filled only once that list is complete.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    // The worker's log would only garble the progress bar.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    pid_t pid = -1;
    const int error =
        posix_spawn(&pid, plan.program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copy of the write end must go, or the read end would never report end of file.
    close(pipeFds[1]);
    // posix_spawn returns its error code instead of setting errno.
    if (error != 0) {
        close(pipeFds[0]);
        why = "cannot start " + plan.program + ": " + std::strerror(error);
        return false;
    }
    w.pid = pid;
    w.fd = pipeFds[0];
    return true;
}

// Kills all workers before waiting for any, so they end side by side. The pid test matters: kill
// with -1 would signal every process this user may signal.
void StopAll(std::vector<Worker>& running) {
    for (Worker& w : running)
        if (w.pid > 0) kill(w.pid, SIGKILL);
    for (Worker& w : running) {
        if (w.fd >= 0) close(w.fd);
        if (w.pid > 0) waitpid(w.pid, nullptr, 0);
    }
    running.clear();
}

// Builds a command for playing the failed session by hand, without the switch for row output.
std::string Replay(const SessionPool::Plan& plan, uint64_t seed) {
    std::string text = "kestrony";
    for (const std::string& a : plan.arguments)
        if (a != "--report-rows") text += " " + a;
    return text + " --headless --autoplay --seed " + std::to_string(seed);
}

}  // namespace

int SessionPool::Cores() {
    const long n = sysconf(_SC_NPROCESSORS_ONLN);
    return n > 0 ? static_cast<int>(n) : 1;
}

// Needs plan.jobs of at least 1, or no worker starts and `done` never advances. `signal` is set
// only with Interrupted, and `why` only with Failed.
SessionPool::Result SessionPool::Play(const Plan& plan, std::vector<SessionRuns>& out,
                                      std::string& why, int& signal) {
    SignalWatch watch;
    out.assign(static_cast<size_t>(plan.sessions), SessionRuns{});
    // Number and seed are fixed by position before anything starts, so they don't depend on the
    // job count.
    for (int i = 0; i < plan.sessions; ++i) {
        out[static_cast<size_t>(i)].session = i + 1;
        out[static_cast<size_t>(i)].seed = plan.seedBase + static_cast<uint64_t>(i);
    }
    Progress progress(plan.progress, plan.sessions);
    progress.Show(0);
    std::vector<Worker> running;
    std::vector<pollfd> fds;
    int next = 0, done = 0;
    char buffer[16384];
    while (done < plan.sessions) {
        while (!g_signal && next < plan.sessions && static_cast<int>(running.size()) < plan.jobs) {
            Worker w;
            w.session = next;
            if (!Spawn(plan, out[static_cast<size_t>(next)].seed, w, why)) {
                StopAll(running);
                progress.End();
                return Result::Failed;
            }
            running.push_back(std::move(w));
            ++next;
        }
        // A worker that ends badly after a signal also leads here: the break further down leaves
        // its session uncounted, so the outer loop comes round again.
        if (g_signal) {
            StopAll(running);
            progress.End();
            signal = g_signal;
            return Result::Interrupted;
        }
        fds.clear();
        // Rebuilt each round in the order of `running`, so that fds[i] belongs to running[i].
        for (const Worker& w : running) fds.push_back({w.fd, POLLIN, 0});
        // The timeout lets the progress line refresh, and bounds the delay when a signal lands
        // between the check above and this call.
        const int ready = poll(fds.data(), fds.size(), 500);
        if (ready < 0 && errno != EINTR) {
            why = std::string("cannot wait for the workers: ") + std::strerror(errno);
            StopAll(running);
            progress.End();
            return Result::Failed;
        }
        // Goes backwards because erasing an entry shifts only those behind it, which have been
        // handled already; the lower indices still match `fds`.
        for (size_t i = running.size(); i-- > 0;) {
            if (ready <= 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            Worker& w = running[i];
            const ssize_t n = read(w.fd, buffer, sizeof buffer);
            if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
            // Output is taken while the worker still runs, as a full pipe would block it.
            if (n > 0) {
                w.text.append(buffer, static_cast<size_t>(n));
                continue;
            }
            // End of the pipe: the worker is done.
            close(w.fd);
            // Marked as closed, and the pid as gone below, so that StopAll cannot close or kill a
            // number the system has since reused.
            w.fd = -1;
            int status = 0;
            while (waitpid(w.pid, &status, 0) < 0 && errno == EINTR) {
            }
            w.pid = -1;
            SessionRuns& session = out[static_cast<size_t>(w.session)];
            std::string bad;
            const bool exited = WIFEXITED(status) && WEXITSTATUS(status) == 0;
            // Output counts only after a clean exit; rows from a crashed worker are not even
            // parsed.
            if (!exited || !SessionRuns::Parse(w.text, session.runs, bad)) {
                // A Ctrl-C reaches the workers too, and one may end before the signal is seen.
                if (g_signal) break;
                char what[64];
                if (!exited && WIFSIGNALED(status))
                    std::snprintf(what, sizeof what, "was killed by signal %d", WTERMSIG(status));
                else if (!exited)
                    std::snprintf(what, sizeof what, "exited with code %d", WEXITSTATUS(status));
                else
                    std::snprintf(what, sizeof what, "printed a bad %s", bad.c_str());
                why = "session " + std::to_string(session.session) + " (seed " +
                      std::to_string(session.seed) + ") " + what + "; replay it with " +
                      Replay(plan, session.seed);
                running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
                StopAll(running);
                progress.End();
                return Result::Failed;
            }
            running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
            // Counted only after a successful parse, so leaving the outer loop means every slot
            // holds its runs.
            ++done;
            progress.Show(done);
        }
        if (ready == 0) progress.Show(done);
    }
    progress.End();
    return Result::Done;
}

#else

// Same interface for the web build; the results and the signal are left as they were.
SessionPool::Result SessionPool::Play(const Plan&, std::vector<SessionRuns>&, std::string& why,
                                      int&) {
    why = "the report is not available in the web build";
    return Result::Failed;
}

int SessionPool::Cores() { return 1; }

#endif

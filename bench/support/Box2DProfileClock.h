#pragma once
// Box2D 2.4.1 fills its b2Profile on every step whether anyone reads it or not: each b2Timer
// reads gettimeofday, thousands of times a step in a scene of many islands (every island's
// solve, every time of impact). The game and a bare world both pay for it, and nothing here
// reads the profile, so a ratio against bare Box2D is reported twice: as measured, and with
// that clock frozen on both sides.
//
// This program's own gettimeofday, which Box2D's calls reach before the C library's, passes
// each read on to the C library's; inside a `Box2DProfileClock::Counting` scope it also counts
// them (for an untimed pass: counting costs as much as a read), and inside a
// `Box2DProfileClock::Frozen` scope it answers with the last time read instead of asking the
// clock. Nothing else in a benchmark reads gettimeofday (std::chrono and SDL use
// clock_gettime), and Box2D steps on the thread that calls it. Include in exactly one .cpp of
// a program.
#include <dlfcn.h>
#include <sys/time.h>

#include <cstdint>

class Box2DProfileClock {
  public:
    enum class Mode { PassOn, Count, Freeze };

    class Counting {
      public:
        Counting() : _start(reads) { mode = Mode::Count; }
        ~Counting() { mode = Mode::PassOn; }
        Counting(const Counting&) = delete;
        Counting& operator=(const Counting&) = delete;
        uint64_t Reads() const { return reads - _start; }

      private:
        uint64_t _start;
    };

    class Frozen {
      public:
        Frozen() { mode = Mode::Freeze; }
        ~Frozen() { mode = Mode::PassOn; }
        Frozen(const Frozen&) = delete;
        Frozen& operator=(const Frozen&) = delete;
    };

    static int Read(struct timeval* tv, void* tz) {
        if (mode == Mode::Freeze && !tz && last.tv_sec != 0) {
            *tv = last;
            return 0;
        }
        if (mode == Mode::Count) ++reads;
        if (!real) real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "gettimeofday"));
        if (!real) return -1;
        const int rc = real(tv, tz);
        if (rc == 0) last = *tv;
        return rc;
    }

  private:
    using Real = int (*)(struct timeval*, void*);
    static inline Real real = nullptr;
    static inline Mode mode = Mode::PassOn;
    static inline uint64_t reads = 0;
    static inline timeval last{};
};

// As glibc declares it (the time value is never null).
extern "C" int gettimeofday(struct timeval* tv, void* tz) noexcept {
    return Box2DProfileClock::Read(tv, tz);
}

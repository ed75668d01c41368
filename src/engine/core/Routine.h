#pragma once
// Cooperative timed routines as C++20 coroutines. This header is the only place that names the
// coroutine library, which lives in <experimental/coroutine> on older standard libraries.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#if __has_include(<coroutine>) && !defined(KESTRONY_EXPERIMENTAL_COROUTINES)
#include <coroutine>
namespace engine::coro {
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
using std::suspend_never;
}  // namespace engine::coro
#else
#include <experimental/coroutine>
namespace engine::coro {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace engine::coro
#endif

namespace engine {

using RoutineId = uint32_t;

// What a suspended routine waits for; written by the awaitables, read by the scheduler.
struct RoutineWait {
    enum class Kind : uint8_t { None, Seconds, RealSeconds, Frame, EndOfFrame, Until };
    Kind kind = Kind::None;
    double until = 0.0;  // game or real time to resume at
    uint64_t frame = 0;  // frame number to resume in
    std::function<bool()> predicate;
    coro::coroutine_handle<> resume;  // innermost suspended frame
};

// The return type of a routine: `Routine Blink() { co_await Wait(0.5f); ... }`.
// Owns the coroutine frame until handed to Behaviour::StartCoroutine or awaited by another routine.
class Routine {
  public:
    struct promise_type {
        coro::coroutine_handle<> continuation;  // the routine awaiting this one, if nested
        std::exception_ptr error;
        bool startingInline = false;  // being run from its awaiter's await_suspend

        Routine get_return_object() {
            return Routine(coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            void await_suspend(coro::coroutine_handle<promise_type> h) noexcept {
                // A routine that finishes while it is being started returns to its awaiter's
                // await_suspend, which goes on without suspending; one that finishes later
                // resumes its awaiter here. Nothing of this frame is touched after that.
                promise_type& p = h.promise();
                if (p.continuation && !p.startingInline) p.continuation.resume();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        // Routines start and end all through play: their frames are kept for the next one of
        // about the same size (RoutineFrames.cpp).
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : _handle(h) {}
    Routine(Routine&& o) noexcept : _handle(std::exchange(o._handle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (_handle) _handle.destroy();
            _handle = std::exchange(o._handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (_handle) _handle.destroy();
    }

    Handle Release() { return std::exchange(_handle, {}); }
    explicit operator bool() const { return static_cast<bool>(_handle); }

    // Awaiting a routine runs it as a nested step: the caller resumes when it has finished.
    bool await_ready() const noexcept { return !_handle || _handle.done(); }
    // Runs the nested routine up to its first wait; false (the caller goes straight on) when it
    // has already finished. Control passes by plain calls, not by handing a handle back (a tail
    // call, which WebAssembly without its tail-call extension cannot make and unoptimised
    // builds do not make): a loop of routines that never wait does not grow the stack, and a
    // routine that finishes later costs one stack frame per level of nesting.
    bool await_suspend(coro::coroutine_handle<> parent) noexcept {
        promise_type& p = _handle.promise();
        p.continuation = parent;
        p.startingInline = true;
        _handle.resume();
        p.startingInline = false;
        return !_handle.done();
    }
    void await_resume() {
        if (_handle && _handle.promise().error) std::rethrow_exception(_handle.promise().error);
    }

  private:
    Handle _handle;
};

namespace routine_detail {
// The wait record of the routine being resumed right now (set by the scheduler).
RoutineWait* CurrentWait();
double GameTime();
double RealTime();
uint64_t FrameCount();
}  // namespace routine_detail

struct WaitAwaiter {
    RoutineWait::Kind kind;
    double seconds = 0.0;
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(coro::coroutine_handle<> h) {
        RoutineWait* w = routine_detail::CurrentWait();
        if (!w) return;
        w->kind = kind;
        w->resume = h;
        switch (kind) {
            case RoutineWait::Kind::Seconds:
                w->until = routine_detail::GameTime() + seconds;
                break;
            case RoutineWait::Kind::RealSeconds:
                w->until = routine_detail::RealTime() + seconds;
                break;
            case RoutineWait::Kind::Frame:
                w->frame = routine_detail::FrameCount() + 1;
                break;
            case RoutineWait::Kind::Until:
                w->predicate = std::move(predicate);
                break;
            default:
                break;
        }
    }
    void await_resume() const noexcept {}
};

// Resumes once the given number of (scaled) seconds has passed, checked after each frame update.
inline WaitAwaiter Wait(float seconds) { return {RoutineWait::Kind::Seconds, seconds, {}}; }
// The same in real time, unaffected by the time scale.
inline WaitAwaiter WaitRealtime(float seconds) {
    return {RoutineWait::Kind::RealSeconds, seconds, {}};
}
// Resumes in the next frame, after its update.
inline WaitAwaiter NextFrame() { return {RoutineWait::Kind::Frame, 0.0, {}}; }
// Resumes at the end of this frame, after drawing.
inline WaitAwaiter EndOfFrame() { return {RoutineWait::Kind::EndOfFrame, 0.0, {}}; }
// Resumes in the first frame in which `predicate` holds.
inline WaitAwaiter WaitUntil(std::function<bool()> predicate) {
    return {RoutineWait::Kind::Until, 0.0, std::move(predicate)};
}

}  // namespace engine

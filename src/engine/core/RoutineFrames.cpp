// Where routine frames come from: one free list per size class and thread, filled by the
// frames of routines that ended and never given back while the thread lives. A boss that
// attacks every second, or an effect that waits, then starts its routine without the heap.
#include <new>

#include "engine/core/Routine.h"
#include "engine/util/MemoryPoison.h"

namespace engine {
namespace {

constexpr size_t kGrain = 64;    // bytes per size class
constexpr size_t kClasses = 32;  // frames up to 2 KiB are kept; larger ones go to the heap

struct FreeFrame {
    FreeFrame* next;
};

// Set once the thread's lists are gone (frames freed during the thread's last destructors).
thread_local bool t_listsGone = false;

struct FrameLists {
    FreeFrame* heads[kClasses] = {};
    ~FrameLists() {
        t_listsGone = true;
        for (size_t c = 0; c < kClasses; ++c)
            while (FreeFrame* f = heads[c]) {
                UnpoisonMemory(f, c * kGrain);
                heads[c] = f->next;
                ::operator delete(f);
            }
    }
};

thread_local FrameLists t_lists;

size_t ClassOf(size_t size) { return (size + kGrain - 1) / kGrain; }

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    const size_t c = ClassOf(size);
    if (c >= kClasses || t_listsGone) return ::operator new(size);
    FreeFrame*& head = t_lists.heads[c];
    if (!head) return ::operator new(c* kGrain);
    FreeFrame* f = head;
    UnpoisonMemory(f, c * kGrain);
    head = f->next;
    return f;
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    const size_t c = ClassOf(size);
    if (c >= kClasses || t_listsGone) {
        ::operator delete(frame);
        return;
    }
    auto* f = static_cast<FreeFrame*>(frame);
    f->next = t_lists.heads[c];
    t_lists.heads[c] = f;
    // A frame used after its routine ended is caught as it would be after a real free.
    PoisonMemory(reinterpret_cast<char*>(f) + sizeof(FreeFrame), c * kGrain - sizeof(FreeFrame));
}

}  // namespace engine

#pragma once
// Counts heap allocations by replacing the global operator new/delete.
// Include in exactly ONE .cpp of a program (each benchmark is one), since the
// replacement operators are defined here. Counting is a relaxed atomic add, cheap
// enough to leave on while timing.
//
//   AllocCounter::Scope scope;
//   ... code under test ...
//   state.counters["allocs/iter"] = double(scope.Allocations()) / state.iterations();
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

class AllocCounter {
  public:
    // Totals since the program started.
    static uint64_t Count() { return Allocs().load(std::memory_order_relaxed); }
    static uint64_t Bytes() { return AllocBytes().load(std::memory_order_relaxed); }
    static uint64_t Frees() { return FreeCount().load(std::memory_order_relaxed); }

    // Allocations made while a scope is alive.
    class Scope {
      public:
        Scope() : _count(Count()), _bytes(Bytes()) {}
        uint64_t Allocations() const { return Count() - _count; }
        uint64_t AllocatedBytes() const { return Bytes() - _bytes; }

      private:
        uint64_t _count;
        uint64_t _bytes;
    };

    // Used by the replacement operators below.
    static void* Allocate(std::size_t size, std::size_t alignment = 0) {
        Allocs().fetch_add(1, std::memory_order_relaxed);
        AllocBytes().fetch_add(size, std::memory_order_relaxed);
        if (size == 0) size = 1;
        void* p = nullptr;
        if (alignment > alignof(std::max_align_t)) {
            if (::posix_memalign(&p, alignment, size) != 0) p = nullptr;
        } else {
            p = std::malloc(size);
        }
        return p;
    }
    static void Release(void* p) {
        if (!p) return;
        FreeCount().fetch_add(1, std::memory_order_relaxed);
        std::free(p);
    }

  private:
    static std::atomic<uint64_t>& Allocs() {
        static std::atomic<uint64_t> value{0};
        return value;
    }
    static std::atomic<uint64_t>& AllocBytes() {
        static std::atomic<uint64_t> value{0};
        return value;
    }
    static std::atomic<uint64_t>& FreeCount() {
        static std::atomic<uint64_t> value{0};
        return value;
    }
};

namespace alloc_counter_detail {
inline void* AllocateOrThrow(std::size_t size, std::size_t alignment = 0) {
    void* p = AllocCounter::Allocate(size, alignment);
    if (!p) throw std::bad_alloc();
    return p;
}
}  // namespace alloc_counter_detail

void* operator new(std::size_t size) { return alloc_counter_detail::AllocateOrThrow(size); }
void* operator new[](std::size_t size) { return alloc_counter_detail::AllocateOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return AllocCounter::Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return AllocCounter::Allocate(size);
}
void* operator new(std::size_t size, std::align_val_t align) {
    return alloc_counter_detail::AllocateOrThrow(size, static_cast<std::size_t>(align));
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return alloc_counter_detail::AllocateOrThrow(size, static_cast<std::size_t>(align));
}
void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    return AllocCounter::Allocate(size, static_cast<std::size_t>(align));
}
void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    return AllocCounter::Allocate(size, static_cast<std::size_t>(align));
}

void operator delete(void* p) noexcept { AllocCounter::Release(p); }
void operator delete[](void* p) noexcept { AllocCounter::Release(p); }
void operator delete(void* p, std::size_t) noexcept { AllocCounter::Release(p); }
void operator delete[](void* p, std::size_t) noexcept { AllocCounter::Release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { AllocCounter::Release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { AllocCounter::Release(p); }
void operator delete(void* p, std::align_val_t) noexcept { AllocCounter::Release(p); }
void operator delete[](void* p, std::align_val_t) noexcept { AllocCounter::Release(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { AllocCounter::Release(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    AllocCounter::Release(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    AllocCounter::Release(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    AllocCounter::Release(p);
}

#pragma once
#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define KESTRONY_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KESTRONY_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(KESTRONY_ADDRESS_SANITIZER)
#include <sanitizer/asan_interface.h>
#endif

namespace engine {

// Memory kept for reuse instead of freed is marked as freed under AddressSanitizer, so that
// using it through a stale pointer is reported as a real free's would be. No-ops otherwise.
inline void PoisonMemory(const void* at, size_t bytes) {
#if defined(KESTRONY_ADDRESS_SANITIZER)
    ASAN_POISON_MEMORY_REGION(at, bytes);
#else
    (void)at;
    (void)bytes;
#endif
}

inline void UnpoisonMemory(const void* at, size_t bytes) {
#if defined(KESTRONY_ADDRESS_SANITIZER)
    ASAN_UNPOISON_MEMORY_REGION(at, bytes);
#else
    (void)at;
    (void)bytes;
#endif
}

}  // namespace engine

#pragma once
#include <cstdint>
#include <cstring>

namespace engine {

// Whether two floats are the same bits: unlike ==, tells -0 from 0 (whose sines differ) and
// matches a NaN with itself. For caches that must give exactly what recomputing would.
inline bool SameBits(float a, float b) {
    uint32_t ua, ub;
    std::memcpy(&ua, &a, sizeof ua);
    std::memcpy(&ub, &b, sizeof ub);
    return ua == ub;
}

}  // namespace engine

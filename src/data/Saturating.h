#pragma once
#include <cmath>
#include <cstdint>
#include <limits>

// Arithmetic for the record's growing numbers (levels, counters, prices, hit points): at the
// ends of the range it stops instead of wrapping round or being undefined.
class Saturating {
  public:
    static constexpr int32_t kIntMax = std::numeric_limits<int32_t>::max();
    static constexpr int32_t kIntMin = std::numeric_limits<int32_t>::min();

    // a + b, held within [lo, hi] (the int range when not given).
    static constexpr int32_t Add(int32_t a, int32_t b, int32_t lo = kIntMin, int32_t hi = kIntMax) {
        const int64_t sum = static_cast<int64_t>(a) + static_cast<int64_t>(b);
        return sum < lo ? lo : (sum > hi ? hi : static_cast<int32_t>(sum));
    }
    // `value` += `by`, stopping at `hi`.
    static constexpr void Raise(int32_t& value, int32_t by = 1, int32_t hi = kIntMax) {
        value = Add(value, by, kIntMin, hi);
    }
    // An int64 result narrowed to int32, held at the int range's ends.
    static constexpr int32_t ToInt(int64_t value) {
        return value < kIntMin ? kIntMin
                               : (value > kIntMax ? kIntMax : static_cast<int32_t>(value));
    }
    // A float or double truncated toward zero to int32, held at the ends; NaN gives 0.
    static int32_t TruncateToInt(double value) {
        if (std::isnan(value)) return 0;
        if (value >= 2147483648.0) return kIntMax;
        if (value <= -2147483649.0) return kIntMin;
        return static_cast<int32_t>(value);
    }
};

#pragma once
// Real-to-integer conversions that never overflow: incomes have no bound, and an out-of-range
// conversion is undefined. Values beyond the integer range saturate; NaN becomes 0.

#include <cmath>
#include <cstdint>
#include <limits>

namespace brassvale {

// Truncates toward zero, saturating at the int64 range.
inline int64_t trunc_to_int(double v) {
    if (std::isnan(v)) return 0;
    // 2^63 is exactly representable; anything at or above it does not fit.
    constexpr double limit = 9223372036854775808.0;
    if (v >= limit) return std::numeric_limits<int64_t>::max();
    if (v <= -limit) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(v);
}

inline int64_t floor_to_int(double v) {
    return trunc_to_int(std::floor(v));
}
inline int64_t ceil_to_int(double v) {
    return trunc_to_int(std::ceil(v));
}
// Rounds half away from zero.
inline int64_t round_to_int(double v) {
    return trunc_to_int(std::round(v));
}

// A level, tier or count as a real, for the formulas of the rules.
inline double lv(int64_t level) {
    return static_cast<double>(level);
}

// Keeps a balance finite: income can grow past the largest double.
inline double saturate_finite(double v) {
    constexpr double top = std::numeric_limits<double>::max();
    if (v > top) return top;
    if (v < -top) return -top;
    return v;
}

}  // namespace brassvale

namespace brassvale {

// Adds two counts, saturating instead of wrapping (signed overflow is undefined).
inline int64_t add_saturated(int64_t a, int64_t b) {
    int64_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    return sum;
}

}  // namespace brassvale

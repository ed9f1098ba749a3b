#pragma once
// The power of a thousand a large number is shown in ("K", "M", ...), found without a logarithm
// for all but the numbers within a hair of a power: the gold readout finds it every frame.

#include <cstdint>

namespace brassvale::Fmt {

// The highest power of a thousand found exactly; from it on, numbers are written with an
// exponent and the power is only said to be at least this.
inline constexpr std::int64_t THOUSANDS_MAX = 15;

// For a (finite, at least 1000): floor(log(a) / log(1000)), exactly as those two logarithms
// round it, or THOUSANDS_MAX where that is more.
std::int64_t thousands_power(double a);

// 1000 to the power e (0 to THOUSANDS_MAX), exactly as std::pow(1000, e) works it out.
double thousand_to(std::int64_t e);

}  // namespace brassvale::Fmt

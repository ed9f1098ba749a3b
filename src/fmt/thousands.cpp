#include "fmt/thousands.h"

#include <array>
#include <cmath>
#include <cstddef>

#include "game/convert.h"

namespace brassvale::Fmt {
namespace {

// What std::pow gives at run time, asked once: the compiler would work out a constant power
// itself, and round the inexact ones (from 10^24) its own way.
const std::array<double, THOUSANDS_MAX + 1>& powers() {
    static const std::array<double, THOUSANDS_MAX + 1> table = [] {
        std::array<double, THOUSANDS_MAX + 1> p{};
        volatile double base = 1000.0;
        for (std::size_t e = 0; e < p.size(); ++e)
            p[e] = std::pow(base, static_cast<double>(e));
        return p;
    }();
    return table;
}

// Within this share of a power, the logarithms' rounding decides which side of it a number
// lies on; farther off, their quotient is more than a ten-billionth from a whole number, and
// rounding moves it by about a million times less.
constexpr double NEAR = 1e-9;

}  // namespace

std::int64_t thousands_power(double a) {
    const auto& p = powers();
    std::int64_t e = 1;
    while (e < THOUSANDS_MAX && a >= p[static_cast<std::size_t>(e + 1)])
        ++e;
    const double below = p[static_cast<std::size_t>(e)];
    const bool near_below = a < below * (1 + NEAR);
    const bool near_above =
        e < THOUSANDS_MAX && a > p[static_cast<std::size_t>(e + 1)] * (1 - NEAR);
    if (!near_below && !near_above) return e;
    const std::int64_t by_logs = floor_to_int(std::log(a) / std::log(1000.0));
    return by_logs < THOUSANDS_MAX ? by_logs : THOUSANDS_MAX;
}

double thousand_to(std::int64_t e) {
    return powers()[static_cast<std::size_t>(e)];
}

}  // namespace brassvale::Fmt

// The power of a thousand found by comparison is the one the logarithms give, everywhere: far
// from a power, and at every power and the doubles around it, where the logarithms' rounding
// decides.

#include "fmt/thousands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>

#include "game/convert.h"

namespace brassvale::Fmt {
namespace {

std::int64_t by_logs(double a) {
    const std::int64_t e = floor_to_int(std::log(a) / std::log(1000.0));
    return e < THOUSANDS_MAX ? e : THOUSANDS_MAX;
}

TEST(Thousands, TheSamePowerAsTheLogarithmsGiveAtAndAroundEveryPower) {
    int checked = 0;
    for (int e = 1; e <= 16; ++e) {
        const double power = std::pow(10.0, 3.0 * e);
        // The doubles next to it, then points across the band where the logarithms decide.
        double up = power, down = power;
        for (int step = 0; step < 64;
             ++step, up = std::nextafter(up, INFINITY), down = std::nextafter(down, 0.0)) {
            ASSERT_EQ(thousands_power(up), by_logs(up)) << up;
            ASSERT_EQ(thousands_power(down), by_logs(down)) << down;
            checked += 2;
        }
        for (const double share : {1e-12, 1e-10, 9e-10, 1e-9, 1.1e-9, 1e-8, 1e-6}) {
            for (const double a : {power * (1 + share), power * (1 - share)}) {
                ASSERT_EQ(thousands_power(a), by_logs(a)) << a;
                ++checked;
            }
        }
    }
    EXPECT_EQ(thousands_power(1000), 1);
    EXPECT_EQ(thousands_power(999'999.99), 1);
    EXPECT_EQ(thousands_power(1e6), 2);
    EXPECT_EQ(thousands_power(1e300), THOUSANDS_MAX);
    EXPECT_GT(checked, 2000);
}

TEST(Thousands, TheSamePowerAsTheLogarithmsGiveAcrossAllMagnitudes) {
    std::mt19937_64 random(20261231);
    std::uniform_real_distribution<double> exponent(3, 50);
    for (int i = 0; i < 200'000; ++i) {
        const double a = std::pow(10.0, exponent(random));
        ASSERT_EQ(thousands_power(a), by_logs(a)) << a;
    }
}

TEST(Thousands, ThePowersAreThoseOfPow) {
    for (std::int64_t e = 0; e <= THOUSANDS_MAX; ++e) {
        volatile double base = 1000.0;
        EXPECT_EQ(thousand_to(e), std::pow(base, static_cast<double>(e))) << e;
    }
}

}  // namespace
}  // namespace brassvale::Fmt

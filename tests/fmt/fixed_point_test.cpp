#include "fmt/fixed_point.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

namespace {

using brassvale::Fmt::FIXED_MAX_DECIMALS;
using brassvale::Fmt::fixed_point;

std::string written(double v, int decimals) {
    char out[24];
    const std::size_t n = fixed_point(out, v, decimals);
    return std::string(out, n);
}

std::string printed(double v, int decimals) {
    char out[64];
    std::snprintf(out, sizeof out, "%.*f", decimals, v);
    return out;
}

void expect_as_printf(double v, int decimals) {
    ASSERT_EQ(written(v, decimals), printed(v, decimals))
        << std::hexfloat << v << std::defaultfloat << " (" << v << ") with " << decimals;
}

// Halves stored exactly go to the even neighbour; decimals that only look like halves are
// rounded by the value stored, which lies a little above or below.
TEST(FixedPoint, RoundsTheStoredValueToTheNearestTiesToEven) {
    struct Case {
        double in;
        int decimals;
        const char* out;
    };
    const Case cases[] = {
        {0, 0, "0"},
        {0, 2, "0.00"},
        {0.5, 0, "0"},
        {1.5, 0, "2"},
        {2.5, 0, "2"},
        {999.5, 0, "1000"},
        {0.125, 2, "0.12"},
        {0.375, 2, "0.38"},
        {1.005, 2, "1.00"},
        {2.675, 2, "2.67"},
        {1.015, 2, "1.01"},
        {1.025, 2, "1.02"},
        {9.995, 2, "9.99"},
        {9.9951, 2, "10.00"},
        {99.95, 1, "100.0"},
        {0.0625, 3, "0.062"},
        {123.456, 1, "123.5"},
        {7, 3, "7.000"},
        {1e15, 0, "1000000000000000"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(written(c.in, c.decimals), c.out) << c.in << " with " << c.decimals;
        expect_as_printf(c.in, c.decimals);
    }
}

// Across every magnitude the readouts show, and on many exact halves and quarters, the text
// is printf's.
TEST(FixedPoint, WritesWhatPrintfWritesAcrossMagnitudesAndHalves) {
    std::mt19937_64 draw(20261231);
    std::uniform_real_distribution<double> exponent(-7, 15);
    std::uniform_int_distribution<int> decimals(0, FIXED_MAX_DECIMALS);
    for (int i = 0; i < 200000; ++i) {
        const int d = decimals(draw);
        const double v = std::pow(10.0, exponent(draw) - d);
        expect_as_printf(v, d);
    }
    // Whole numbers of eighths of a thousandth: every one lands on a half at some scale.
    std::uniform_int_distribution<long long> eighths(0, 80000000000LL);
    for (int i = 0; i < 100000; ++i) {
        const double v = static_cast<double>(eighths(draw)) / 8000.0;
        for (int d = 0; d <= FIXED_MAX_DECIMALS; ++d)
            expect_as_printf(v, d);
    }
    for (long long n = 0; n < 20000; ++n)
        for (int d = 0; d <= FIXED_MAX_DECIMALS; ++d)
            expect_as_printf(static_cast<double>(n) / 16, d);
}

TEST(FixedPoint, WritesNothingForWhatItCannotRoundExactly) {
    const double inf = std::numeric_limits<double>::infinity();
    const double cases[][2] = {{-1, 2},   {-0.001, 0}, {std::nan(""), 0}, {inf, 0},
                               {1e16, 0}, {1e13, 3},   {5, -1},           {5, 4}};
    for (const auto& c : cases) {
        char out[24] = {'x'};
        EXPECT_EQ(fixed_point(out, c[0], static_cast<int>(c[1])), 0u) << c[0] << " " << c[1];
        EXPECT_EQ(out[0], 'x');
    }
    // Just below the limit it still writes.
    expect_as_printf(4503599627370495.0, 0);
    expect_as_printf(4503599627370.495, 3);
}

}  // namespace

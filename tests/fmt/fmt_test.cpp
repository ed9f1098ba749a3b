/*
 * Pins the exact text that num, rate and duration give, through tables of inputs and expected
 * strings plus a sweep that parses num's text back into a number. The tables all run through
 * expect_all, which takes the function under test as a pointer. Cases sit where the form changes:
 * at a new suffix, a new count of decimals, a new time unit, or input that is negative or not
 * finite. No test here sets a notation, so the texts hold only while the game's own one, the
 * default, is in force.
 */
#include "fmt/fmt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using brassvale::Fmt::duration;
using brassvale::Fmt::num;
using brassvale::Fmt::rate;

constexpr double INF = std::numeric_limits<double>::infinity();
constexpr double NAN_V = std::numeric_limits<double>::quiet_NaN();

struct Case {
    double in;
    const char* out;
};

// A mismatch does not stop the loop, so one run reports every wrong row of a table.
void expect_all(std::string (*fn)(double), const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        // Hexfloat shows the exact stored value: the double just below 1000 would otherwise print
        // as 1000 and the failure would make no sense.
        EXPECT_EQ(fn(c.in), c.out)
            << "input " << std::hexfloat << c.in << " (" << std::defaultfloat << c.in << ")";
    }
}

// The fraction is cut, not rounded, so even the last double below 1000 reads 999. Negative zero
// gets no sign.
TEST(FmtNum, BelowAThousandIsTheWholePart) {
    expect_all(num, {{0, "0"},
                     {0.5, "0"},
                     {0.999, "0"},
                     {1, "1"},
                     {42.99, "42"},
                     {999, "999"},
                     {999.9, "999"},
                     {std::nextafter(1000.0, 0.0), "999"},
                     {DBL_MIN, "0"},
                     {-0.0, "0"}});
}

// An exact power of a thousand already belongs to the new suffix: 1e6 is 1.00M, not 1000K.
TEST(FmtNum, OneSuffixPerPowerOfAThousand) {
    expect_all(num, {{1e3, "1.00K"},
                     {1e6, "1.00M"},
                     {1e9, "1.00B"},
                     {1e12, "1.00T"},
                     {1e15, "1.00Qa"},
                     {1e18, "1.00Qi"},
                     {1e21, "1.00Sx"},
                     {1e24, "1.00Sp"},
                     {1e27, "1.00Oc"},
                     {1e30, "1.00No"},
                     {1e33, "1.00Dc"},
                     {1e36, "1.00Ud"},
                     {1e39, "1.00Dd"},
                     {1e42, "1.00Td"}});
}

TEST(FmtNum, DecimalsShrinkAsTheMantissaGrows) {
    expect_all(num, {{1234, "1.23K"},
                     {10000, "10.0K"},
                     {45600000, "45.6M"},
                     {60000000, "60.0M"},
                     {99949, "99.9K"},
                     {100000, "100K"},
                     {789e9, "789B"},
                     {999499, "999K"},
                     {123456789e12, "123Qi"}});
}

// The decimals are picked from the unrounded mantissa, so rounding up never changes band or
// suffix.
TEST(FmtNum, BandIsChosenBeforeRounding) {
    // 9999 gives the mantissa 9.999, which is below 10 and so gets two decimals and prints as
    // 10.00K, while 10000 itself prints as 10.0K.
    expect_all(num, {{9999, "10.00K"},
                     {99999, "100.0K"},
                     {999999, "1000K"},
                     {999999999, "1000M"},
                     {9.99999e44, "1000Td"}});
}

// Fixed decimals round the value the real really holds; exact ties go to the even digit.
TEST(FmtNum, RoundsTheStoredValueTiesToEven) {
    expect_all(num, {{1125, "1.12K"},     // 1.125 exactly: tie, down to even
                     {1135, "1.14K"},     // 1.135 is held a little above
                     {1375, "1.38K"},     // 1.375 exactly: tie, up to even
                     {12250, "12.2K"},    // 12.25 exactly
                     {12750, "12.8K"},    // 12.75 exactly
                     {100500, "100K"},    // 100.5 exactly
                     {101500, "102K"}});  // 101.5 exactly
}

TEST(FmtNum, ENotationFromTenToTheFortyFive) {
    // With the exponent found as 44, the mantissa is 1e45 / 1e44 = 10, which is why the sweep
    // further down accepts a mantissa of 10.
    expect_all(num, {{1e45, "10.00e44"},  // ln 10^45 / ln 10 falls just short of 45
                     {1.5e45, "1.50e45"},
                     {1.23456e60, "1.23e60"},
                     {1e100, "1.00e100"},
                     {DBL_MAX, "1.80e308"}});
}

// The minus goes before the text of the magnitude. It follows the amount and not the digits shown,
// so -0.5 keeps its sign although its whole part is 0.
TEST(FmtNum, NegativesCarryASign) {
    expect_all(num, {{-1500, "-1.50K"},
                     {-1, "-1"},
                     {-999.9, "-999"},
                     {-0.5, "-0"},
                     {-9999, "-10.00K"},
                     {-1e6, "-1.00M"},
                     {-1.5e45, "-1.50e45"},
                     {-DBL_MAX, "-1.80e308"}});
}

// The infinity mark carries no minus, so the check for non-finite input has to take precedence
// over the sign.
TEST(FmtNum, NotFiniteIsInfinity) {
    expect_all(num, {{INF, "∞"}, {-INF, "∞"}, {NAN_V, "∞"}, {-NAN_V, "∞"}});
}

// Every finite amount from the largest to the smallest magnitude gives a short text whose
// mantissa, read back, is the amount to within half of its last decimal.
TEST(FmtNum, TextReadsBackAsTheAmount) {
    // The uneven factor makes the mantissas land at different places in each band instead of
    // repeating the same few.
    for (double v = 1000; v < 1e45; v *= 1.37) {
        const std::string text = num(v);
        std::size_t used = 0;
        // Parsing stops at the first character that cannot continue the number, so used is the
        // length of the mantissa and the rest is the suffix.
        const double mantissa = std::stod(text, &used);
        const std::string suffix = text.substr(used);
        const auto at =
            std::find(brassvale::Fmt::SUFFIX.begin(), brassvale::Fmt::SUFFIX.end(), suffix);
        // Has to stop the test here, since the index of a suffix that was not found would give a
        // meaningless scale.
        ASSERT_NE(at, brassvale::Fmt::SUFFIX.end()) << text;
        // The index in SUFFIX serves as the power of a thousand, so reordering the table makes
        // this sweep fail.
        const double scale =
            std::pow(1000.0, static_cast<double>(at - brassvale::Fmt::SUFFIX.begin()));
        const std::size_t dot = text.find('.');
        // For 12.3K, used is 4 and the point is at 2, which leaves 4 - 2 - 1 = 1 decimal.
        const int decimals = dot == std::string::npos ? 0 : static_cast<int>(used - dot - 1);
        // With one decimal the text may be off by 0.05; the extra 1e-9 absorbs the error of the
        // division and of pow.
        EXPECT_NEAR(v / scale, mantissa, 0.5 * std::pow(10.0, -decimals) + 1e-9) << text;
        // The longest forms are a mantissa rounded up to 10.00 or 100.0 with a two-letter suffix,
        // such as 10.00Qa.
        EXPECT_LE(text.size(), 7u) << text;
    }
    // Ends when the product overflows to infinity.
    for (double v = 1e45; std::isfinite(v); v *= 9.1) {
        const std::string text = num(v);
        const std::size_t e = text.find('e');
        ASSERT_NE(e, std::string::npos) << text;
        // Mantissa and exponent are parsed apart because 1.80e308 as a whole lies above DBL_MAX,
        // and std::stod would throw on it.
        const double mantissa = std::stod(text.substr(0, e));
        const double exponent = std::stod(text.substr(e + 1));
        // The point and two decimals make three characters before the e.
        EXPECT_EQ(e - text.find('.'), 3u) << text;
        EXPECT_GE(mantissa, 1.0) << text;
        EXPECT_LE(mantissa, 10.0) << text;
        EXPECT_NEAR(v / std::pow(10.0, exponent), mantissa, 0.005 + 1e-9) << text;
    }
}

TEST(FmtRate, OneDecimalBelowTen) {
    expect_all(rate, {{0, "0.0"},
                      {0.04, "0.0"},
                      {0.05, "0.1"},  // held a little above 0.05
                      {0.25, "0.2"},  // exact tie, down to even
                      {0.35, "0.3"},  // held a little below 0.35
                      {0.75, "0.8"},  // exact tie, up to even
                      {9.94, "9.9"},
                      {9.95, "9.9"},  // held a little below 9.95
                      {9.96, "10.0"},
                      {std::nextafter(10.0, 0.0), "10.0"}});
}

// From ten upward the fraction is cut as in num, so 10.9 reads 10.
TEST(FmtRate, TenAndAboveReadAsAmounts) {
    expect_all(rate, {{10, "10"},
                      {10.9, "10"},
                      {999.9, "999"},
                      {1234.5, "1.23K"},
                      {1e6, "1.00M"},
                      {1.5e45, "1.50e45"}});
}

// A negative rate takes the same forms as the positive one, by magnitude.
TEST(FmtRate, NegativesMirrorPositives) {
    // Comparing the signed value with ten would send -1500 to the one-decimal form; the magnitude
    // has to decide.
    expect_all(
        rate,
        {{-5, "-5.0"}, {-9.96, "-10.0"}, {-10, "-10"}, {-1500, "-1.50K"}, {-1e100, "-1.00e100"}});
}

TEST(FmtRate, NotFiniteIsInfinity) {
    expect_all(rate, {{INF, "∞"}, {-INF, "∞"}, {NAN_V, "∞"}});
}

// Part seconds are cut, so 59.9 never shows as 60s.
TEST(FmtDuration, SecondsBelowAMinute) {
    expect_all(duration, {{0, "0s"}, {0.99, "0s"}, {1, "1s"}, {45, "45s"}, {59.9, "59s"}});
}

TEST(FmtDuration, MinutesAndSeconds) {
    expect_all(duration, {{60, "1m 00s"},
                          {61, "1m 01s"},
                          {65.7, "1m 05s"},
                          {725, "12m 05s"},
                          {3599, "59m 59s"},
                          {3599.99, "59m 59s"}});
}

// From an hour on, seconds are dropped: 11220 is 3 * 3600 + 420, hence 3h 07m. The smaller unit
// keeps two digits.
TEST(FmtDuration, HoursAndMinutes) {
    expect_all(duration, {{3600, "1h 00m"},
                          {3659, "1h 00m"},
                          {3660, "1h 01m"},
                          {11220, "3h 07m"},
                          {86399, "23h 59m"},
                          {86399.9, "23h 59m"}});
}

// Days are the largest unit and grow without limit: 187200 is 2 * 86400 + 14400, hence 2d 04h.
TEST(FmtDuration, DaysAndHours) {
    expect_all(duration, {{86400, "1d 00h"},
                          {89999, "1d 00h"},
                          {90000, "1d 01h"},
                          {187200, "2d 04h"},
                          {360000, "4d 04h"},
                          {8640000, "100d 00h"}});
}

// Timers that ran past zero read as no time left; absurd spans saturate instead of
// overflowing.
TEST(FmtDuration, OutOfRangeInputs) {
    // The saturated text is the largest 64-bit signed count of seconds, 9223372036854775807, split
    // into days and hours. Converting 1e300 to an integer unclamped would be undefined behaviour.
    expect_all(duration, {{-0.5, "0s"},
                          {-5, "0s"},
                          {-3600, "0s"},
                          {-INF, "0s"},
                          {NAN_V, "0s"},
                          {1e300, "106751991167300d 15h"},
                          {INF, "106751991167300d 15h"}});
}

}  // namespace

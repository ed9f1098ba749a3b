#include "fmt/rising_num.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "fmt/fmt.h"

namespace brassvale::Fmt {
namespace {

struct NotationGuard {
    ~NotationGuard() { set_notation(Notation::game); }
};

// Amounts rising (and now and then falling) in small steps, as gold does frame by frame: the
// readout always shows what num shows.
TEST(RisingNum, AlwaysReadsAsNum) {
    NotationGuard guard;
    for (const Notation n : {Notation::game, Notation::scientific, Notation::engineering}) {
        set_notation(n);
        RisingNum text;
        for (const double start :
             {0.0, 3.7, 998.2, 9'990.0, 99'950.0, 123'456.0, 999'499.0, 1e15, 9.99e44, 1.234e300}) {
            double v = start;
            const double step = std::max(std::fabs(start) * 1.3e-4, 0.37);
            for (int i = 0; i < 400; ++i) {
                v += (i % 97 == 96) ? -40 * step : step;
                ASSERT_EQ(text.of(v), num(v)) << v;
            }
        }
    }
}

TEST(RisingNum, OddAmountsAndANewNotation) {
    NotationGuard guard;
    RisingNum text;
    for (const double v : {-5.0, -1234.5, 0.0, std::numeric_limits<double>::infinity(),
                           std::numeric_limits<double>::quiet_NaN(), 1234.5, 1234.6})
        EXPECT_EQ(text.of(v), num(v)) << v;
    set_notation(Notation::scientific);
    EXPECT_EQ(text.of(1234.6), num(1234.6));
}

}  // namespace
}  // namespace brassvale::Fmt

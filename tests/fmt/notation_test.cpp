// The notations the player can choose: scientific and engineering texts, the game's own left
// exactly as it is, and the names the settings keep.
#include <gtest/gtest.h>

#include <cfloat>
#include <limits>
#include <string>
#include <vector>

#include "fmt/fmt.h"

namespace brassvale::Fmt {
namespace {

// Chooses a notation for one test and puts the game's own back afterwards.
class NotationTest : public ::testing::Test {
  protected:
    // The notation outlives a single test, and TearDown runs even after a failed assertion, so a
    // failure here cannot change the texts that later tests in the same process expect.
    void TearDown() override { set_notation(Notation::game); }

    // Leaves the notation set to n on return; only TearDown undoes it.
    static void expect_texts(Notation n, const std::vector<std::pair<double, const char*>>& cases) {
        set_notation(n);
        for (const auto& [in, out] : cases)
            EXPECT_EQ(num(in), out) << notation_name(n) << " of " << in;
    }
};

// Rounding carries into the exponent here: 9999 is 9.999e3, which would print as 10.00e3 and
// becomes 1.00e4, where the game's own notation shows 10.00K. Below a thousand the whole part
// stays as it is.
TEST_F(NotationTest, ScientificHasOneDigitBeforeThePoint) {
    expect_texts(Notation::scientific, {{0, "0"},
                                        {999.9, "999"},
                                        {1e3, "1.00e3"},
                                        {12345, "1.23e4"},
                                        {1.23e15, "1.23e15"},
                                        {9999, "1.00e4"},
                                        {9.996e20, "1.00e21"},
                                        {-4.5678e20, "-4.57e20"},
                                        {1e45, "1.00e45"},
                                        {DBL_MAX, "1.80e308"},
                                        {std::numeric_limits<double>::infinity(), "∞"}});
}

// The exponent is a multiple of three, with one to three digits before the point: 1.23e14 is
// 123e12. 999999 would round to 1000e3 and so moves on to 1.00e6.
TEST_F(NotationTest, EngineeringStepsByThousands) {
    expect_texts(Notation::engineering, {{999, "999"},
                                         {1e3, "1.00e3"},
                                         {12345, "12.3e3"},
                                         {1.23e14, "123e12"},
                                         {1.23e15, "1.23e15"},
                                         {999999, "1.00e6"},
                                         {-5.5e7, "-55.0e6"},
                                         {1e45, "1.00e45"},
                                         {DBL_MAX, "180e306"}});
}

// Below ten a rate keeps its single decimal in any notation; 5.55 is held a little below its
// written value and so gives 5.5.
TEST_F(NotationTest, RatesFollowTheNotationAboveTen) {
    set_notation(Notation::scientific);
    EXPECT_EQ(rate(5.55), "5.5");
    EXPECT_EQ(rate(2.5e6), "2.50e6");
    EXPECT_EQ(duration(3725), "1h 02m");  // spans of time have no notation
}

// The first check relies on every earlier test in the process having put the default back.
TEST_F(NotationTest, TheGameOwnIsTheDefaultAndComesBack) {
    EXPECT_EQ(notation(), Notation::game);
    EXPECT_EQ(num(1.23e15), "1.23Qa");
    set_notation(Notation::engineering);
    set_notation(Notation::game);
    EXPECT_EQ(num(1.23e15), "1.23Qa");
    EXPECT_EQ(num(1.5e45), "1.50e45");
}

TEST_F(NotationTest, NamesAsTheSettingsKeepThem) {
    for (Notation n : {Notation::game, Notation::scientific, Notation::engineering})
        EXPECT_EQ(notation_named(notation_name(n)), n);
    EXPECT_EQ(notation_name(Notation::scientific), "scientific");
    // A name that is unknown or empty falls back to the game's own notation instead of failing.
    EXPECT_EQ(notation_named("roman"), Notation::game);
    EXPECT_EQ(notation_named(""), Notation::game);
}

}  // namespace
}  // namespace brassvale::Fmt

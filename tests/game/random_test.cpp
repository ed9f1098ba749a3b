// The chance source and the conversions that guard every real-to-integer step.
#include "game/random.h"

#include <gtest/gtest.h>

#include <deque>
#include <limits>
#include <vector>

#include "game/convert.h"
#include "game/signal.h"

namespace brassvale {
namespace {

// A source that hands out scripted values and counts how many were taken.
struct Script {
    std::deque<double> values;
    int taken = 0;
    // The function keeps a pointer to this Script, so the Script must stay in place for as long as
    // the Random draws from it. It needs a value for every draw, as taking from an empty deque is
    // undefined.
    std::function<double()> source() {
        return [this] {
            ++taken;
            const double v = values.front();
            values.pop_front();
            return v;
        };
    }
};

TEST(Random, EachHelperTakesExactlyOneDrawPerCall) {
    Random rng;
    Script script{{0.5, 0.25, 0.999, 0.0, 0.75}};
    rng.set_source(script.source());
    EXPECT_DOUBLE_EQ(rng.randf(), 0.5);
    EXPECT_DOUBLE_EQ(rng.randf_range(60, 150), 60 + 90 * 0.25);
    EXPECT_EQ(rng.randi_range(3, 60), 60);  // 3 + floor(0.999 x 58)
    EXPECT_EQ(rng.randi_range(4, 8), 4);
    const std::vector<int> items{10, 20, 30, 40};
    // 0.75 x 4 = 3, the last index.
    EXPECT_EQ(rng.pick(items), 40);
    EXPECT_EQ(script.taken, 5);
}

// Only the first step moves anything: it swaps a and d, and the other two swap an item with
// itself. Four items take three draws, because index 0 has nothing left to swap with.
TEST(Random, ShuffleIsFisherYatesFromTheLastIndexDown) {
    Random rng;
    // i = 3: j = floor(0 x 4) = 0; i = 2: j = floor(0.9 x 3) = 2; i = 1: j = floor(0.5 x 2) = 1.
    Script script{{0.0, 0.9, 0.5}};
    rng.set_source(script.source());
    std::vector<char> items{'a', 'b', 'c', 'd'};
    rng.shuffle(items);
    EXPECT_EQ(items, (std::vector<char>{'d', 'b', 'c', 'a'}));
    EXPECT_EQ(script.taken, 3);
}

TEST(Random, DefaultSourceStaysInTheUnitInterval) {
    Random rng;
    for (int i = 0; i < 10000; ++i) {
        const double v = rng.randf();
        ASSERT_GE(v, 0.0);
        // A draw of exactly 1.0 would make floor(v x n) equal n, one past the last item.
        ASSERT_LT(v, 1.0);
    }
}

TEST(Convert, SaturatesAndMapsNanToZero) {
    constexpr auto top = std::numeric_limits<int64_t>::max();
    constexpr auto bottom = std::numeric_limits<int64_t>::min();
    EXPECT_EQ(trunc_to_int(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(trunc_to_int(1e300), top);
    EXPECT_EQ(trunc_to_int(-1e300), bottom);
    EXPECT_EQ(trunc_to_int(std::numeric_limits<double>::infinity()), top);
    // This is 2 to the power 63, one above the largest int64_t. That maximum has no exact double
    // and rounds up to this value, so the bound itself must already saturate.
    EXPECT_EQ(trunc_to_int(9223372036854775808.0), top);
    // Truncation goes towards zero, while floor below takes -2.5 down to -3.
    EXPECT_EQ(trunc_to_int(-2.7), -2);
    EXPECT_EQ(floor_to_int(-2.5), -3);
    EXPECT_EQ(ceil_to_int(2.1), 3);
    // Halves round away from zero on both sides.
    EXPECT_EQ(round_to_int(2.5), 3);
    EXPECT_EQ(round_to_int(-2.5), -3);
    EXPECT_EQ(add_saturated(top, 1), top);
    EXPECT_EQ(add_saturated(bottom, -1), bottom);
    EXPECT_EQ(saturate_finite(std::numeric_limits<double>::infinity()),
              std::numeric_limits<double>::max());
}

TEST(Signal, HandlersRunInConnectionOrder) {
    Signal<int> signal;
    std::vector<int> seen;
    signal.connect([&](int v) { seen.push_back(v); });
    signal.connect([&](int v) { seen.push_back(v * 10); });
    signal.fire(4);
    // Both handlers get the same value, the first connected one first.
    EXPECT_EQ(seen, (std::vector<int>{4, 40}));
}

}  // namespace
}  // namespace brassvale

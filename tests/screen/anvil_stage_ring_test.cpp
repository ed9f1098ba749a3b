// The rhythm ring: the moving ring's radius and alpha over a strike cycle, and the rim's band.

#include "anvil_stage_fixture.h"
#include "screen/strike_ring.h"

namespace brassvale::testing::anvil {
namespace {

TEST_F(AnvilStageTest, MovingRingOverTheCycle) {
    const double w = game.strike_window();
    ASSERT_DOUBLE_EQ(w, 0.16);
    struct Case {
        const char* name;
        double phase;
        double radius;
        double alpha;
        bool perfect;
    };
    const double below = w / 2 - 1e-9;
    const Case cases[] = {
        {"phase 0: on the rim, brightest", 0.0, RING_R, 0.85, true},
        {"just below w/2: shrunk inside, faded", below, RING_R - 75 * w, 0.0, true},
        {"w/2: restarts outside", w / 2, RING_R + (1 - w / 2) * 150, 0.25 + 0.3 * w, false},
        {"half way: closing in", 0.5, RING_R + 75, 0.55, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game.strike_phase = c.phase;
        stage->tick(0);
        EXPECT_NEAR(stage->ring_radius(), c.radius, 1e-6);
        EXPECT_NEAR(stage->ring_alpha(), c.alpha, 1e-6);
        EXPECT_EQ(stage->ring_perfect(), c.perfect);
    }
}

// The perfect zone ends exactly where the ring leaves half the rim's band.
TEST(StrikeRing, TheRimBandIsThePerfectZone) {
    for (double w : {0.16, 0.32, 0.6}) {
        SCOPED_TRACE(w);
        const double band = RING_TRAVEL * w;
        EXPECT_NEAR(RING_R - moving_ring(w / 2 - 1e-12, w).radius, band / 2, 1e-6);
        EXPECT_NEAR(moving_ring(1 - w / 2, w).radius - RING_R, band / 2, 1e-6);
        // Just after the wrap the ring is back at the rim at full strength.
        EXPECT_NEAR(moving_ring(0, w).alpha, 0.85, 1e-12);
        EXPECT_NEAR(moving_ring(1 - 1e-12, w).alpha, 0.85, 1e-9);
    }
}

}  // namespace
}  // namespace brassvale::testing::anvil

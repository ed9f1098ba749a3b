// Forge events on the stage: sounds, banners, the drifting sprite and the Hot Iron readout.

#include "screen/support/anvil_stage_fixture.h"

namespace brassvale::testing::anvil {
namespace {

// Sends forge events to the stage, either straight through its handlers or by way of the game's
// own ticking, and checks the sounds, banner, sprite and readout that follow. Several clocks are
// moved by hand: the driver advances the animations, _tick_events counts down the event in the
// model, and clock sets the readout's pulse. A test that needs the animation and the model in step
// has to advance both.
TEST_F(AnvilStageTest, EachEventHasItsSoundSpriteAndBanner) {
    struct Case {
        const char* kind;
        const char* sound;
        double volume_db;
        double pitch;
        bool sprite;
        const char* title;
        const char* sub;
        Rgba color;
    };
    const Case cases[] = {
        {"hot_iron", "crit", -2, 0.6, false, "HOT IRON!",
         "Taps x5 and a wider perfect band. Hammer away!", C_HOT},
        {"gemvein", "coin", -4, 0.8, true, "Gem vein!", "Tap it before it drifts away.", C_GEM},
        {"caravan", "coin", -4, 0.8, true, "A caravan!", "Tap it for gold or double income.",
         C_GOLD},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // Cleared before the end is reported, because the stage keeps the sprite for as long as
        // the model still holds the gem vein as pending.
        game.pending_event.clear();
        stage->_on_event_ended("gemvein");  // the last one slipped away
        plays.clear();
        game.pending_event_t = 9;
        stage->_on_event_started(c.kind);
        // Has to stop the test on failure, since plays[0] is read next.
        ASSERT_EQ(plays.size(), 1u);
        EXPECT_EQ(plays[0].name, c.sound);
        EXPECT_NEAR(plays[0].volume_db, c.volume_db, 1e-4);
        EXPECT_NEAR(plays[0].pitch, c.pitch, 1e-6);
        EXPECT_EQ(stage->sprite().visible(), c.sprite);
        EXPECT_TRUE(stage->banner().running());
        EXPECT_EQ(stage->banner().title().toStdString(), c.title);
        EXPECT_EQ(stage->banner().sub().toStdString(), c.sub);
        EXPECT_EQ(qcolor(stage->banner().color()), qcolor(c.color));
    }
}

TEST_F(AnvilStageTest, TheBoostOfACaughtCaravanShowsNothing) {
    stage->_on_event_started("boost");
    EXPECT_TRUE(plays.empty());
    EXPECT_FALSE(stage->banner().running());
    EXPECT_FALSE(stage->sprite().visible());
}

TEST_F(AnvilStageTest, BannerSlidesInHoldsAndSlidesOut) {
    stage->show_banner("e_gemvein", "Gem vein!", "Tap it before it drifts away.", C_GEM);
    const EventBanner& b = stage->banner();
    const double bw = b.size().width();
    EXPECT_GE(bw, 420);
    EXPECT_NEAR(b.x() + bw, -20, 1e-9);  // right edge 20 left of the stage
    EXPECT_NEAR(b.y(), H - 128, 1e-9);
    // The banner's run is 300 ms sliding in, 1800 ms standing in the middle and 250 ms sliding
    // out, 2350 ms in all. The two steps of 125 ms below look at the middle and the end of the
    // last part.
    driver.advance_ms(300);
    EXPECT_NEAR(b.x(), (W - bw) / 2, 1e-9);
    driver.advance_ms(1800);
    EXPECT_NEAR(b.x(), (W - bw) / 2, 1e-9);
    EXPECT_TRUE(b.running());
    driver.advance_ms(125);
    EXPECT_GT(b.x(), (W - bw) / 2);
    // Half of the way from the centred place to W + 20; after half the time an ease-in must not
    // have come that far.
    EXPECT_LT(b.x(), (W - bw) / 2 + (W + 20 - (W - bw) / 2) / 2);  // ease-in: slow at first
    driver.advance_ms(125);
    EXPECT_NEAR(b.x(), W + 20, 1e-9);  // left edge 20 past the right edge
    EXPECT_FALSE(b.running());
}

TEST_F(AnvilStageTest, ASecondBannerRestartsFromTheLeft) {
    stage->show_banner("e_gemvein", "Gem vein!", "Tap it before it drifts away.", C_GEM);
    driver.advance_ms(1000);
    stage->show_banner("e_caravan", "A caravan!", "Tap it for gold or double income.", C_GOLD);
    const EventBanner& b = stage->banner();
    EXPECT_EQ(b.title().toStdString(), "A caravan!");
    // The first banner stood in the middle by now, so the second must not take over its place.
    EXPECT_NEAR(b.x() + b.size().width(), -20, 1e-9);
    // Counted from the second call, 2340 + 10 makes the full 2350 ms. Had the first banner's time
    // run on, it would have ended 1350 ms after that call.
    driver.advance_ms(2340);
    EXPECT_TRUE(b.running());
    driver.advance_ms(10);
    EXPECT_FALSE(b.running());
}

TEST_F(AnvilStageTest, SpriteDriftsAcrossWhileBobbing) {
    draws = {0.5};  // its line: 40 + (300 - 190) x 0.5
    start_gem_vein(8);
    const EventSprite& s = stage->sprite();
    EXPECT_NEAR(s.x(), -120, 1e-9);
    EXPECT_NEAR(s.y(), 95, 1e-9);
    EXPECT_DOUBLE_EQ(s.scale(), 1);
    EXPECT_DOUBLE_EQ(s.opacity(), 1);
    // The sprite first rises 14 from its line, then swings between 81 and 109 once a second. It is
    // at its lowest on each whole second, hence 109 again at 4000 ms.
    driver.advance_ms(500);
    EXPECT_NEAR(s.y(), 95 - 14, 1e-9);
    driver.advance_ms(500);
    EXPECT_NEAR(s.y(), 95 + 14, 1e-9);
    driver.advance_ms(500);
    EXPECT_NEAR(s.y(), 95 - 14, 1e-9);
    driver.advance_ms(2500);
    EXPECT_NEAR(s.x(), -120 + (W + 20 + 120) / 2, 1e-9);  // half the catch time, half the way
    EXPECT_NEAR(s.y(), 95 + 14, 1e-9);                    // four swings later
    driver.advance_ms(4000);
    EXPECT_NEAR(s.x(), W + 20, 1e-9);
}

TEST(AnimationDuration, SecondsBecomeWholeMillisecondsWithinQtsRange) {
    struct Case {
        double seconds;
        int ms;
    };
    // 0.0004 s is 0.4 ms and becomes 0, while 1e12 s exceeds the largest int and is held there.
    // The limits matter because converting a double beyond int's range, or one that is not a
    // number, is undefined in C++.
    for (const Case& c :
         {Case{9, 9000}, Case{9.9, 9900}, Case{0.0004, 0}, Case{-3, 0}, Case{std::nan(""), 0},
          Case{1e12, 2147483647}, Case{HUGE_VAL, 2147483647}}) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(duration_ms(c.seconds), c.ms);
    }
}

TEST_F(AnvilStageTest, AGemVeinNotCaughtIsHiddenWhenItEndsWithoutASound) {
    start_gem_vein(9);
    // Drops the sounds of the arrival, so that the check at the end speaks only for the vein's
    // leaving.
    plays.clear();
    // Animation and model move together in steps of 10 ms, up to 8.99 s of the 9.
    for (int i = 0; i < 899; ++i) {
        driver.advance_ms(10);
        game._tick_events(0.01);
    }
    EXPECT_TRUE(stage->sprite().visible());
    EXPECT_GT(stage->sprite().x(), W);  // at the right edge as time runs out
    driver.advance_ms(20);
    // Goes to 9.01 s, past the end, so rounding in the sum of many 0.01 steps cannot leave a
    // sliver of time.
    game._tick_events(0.02);
    EXPECT_TRUE(game.pending_event.empty());
    EXPECT_FALSE(stage->sprite().visible());
    EXPECT_FALSE(stage->sprite().drifting());
    EXPECT_FALSE(stage->sprite().bobbing());
    EXPECT_TRUE(plays.empty());
}

TEST_F(AnvilStageTest, ACaughtSpritePopsThenHides) {
    start_gem_vein();
    run_ms(4500);
    // Read just before the press, because the sprite has been drifting and the press must land on
    // it.
    const QRectF box = stage->sprite().rect();
    press(box.center().x(), box.center().y());
    const EventSprite& s = stage->sprite();
    EXPECT_FALSE(s.drifting());
    EXPECT_FALSE(s.bobbing());
    const double x = s.x();
    // The pop lasts 250 ms and this is its middle; x must not change, as the drift stopped with
    // the catch.
    driver.advance_ms(125);
    EXPECT_NEAR(s.scale(), 1.3, 1e-9);
    EXPECT_NEAR(s.opacity(), 0.5, 1e-9);
    EXPECT_DOUBLE_EQ(s.x(), x);
    driver.advance_ms(125);
    EXPECT_FALSE(s.visible());
    // The size is set back once hidden, so the pop's growth does not stay on the sprite.
    EXPECT_DOUBLE_EQ(s.scale(), 1);
}

TEST_F(AnvilStageTest, OtherEventEndsLeaveTheSpriteAlone) {
    start_gem_vein();
    // The model moves on by half a second, yet the vein stays pending through all the calls below.
    game._tick_events(0.5);
    stage->_on_event_ended("hot_iron");
    stage->_on_event_ended("boost");
    EXPECT_TRUE(stage->sprite().visible());
    // Still pending in the model: the sprite stays too.
    stage->_on_event_ended("gemvein");
    EXPECT_TRUE(stage->sprite().visible());
}

TEST_F(AnvilStageTest, HotIronReadoutCountsDownAndPulses) {
    game.hot_iron_t = 7.2;
    stage->tick(0);
    EXPECT_TRUE(stage->hot_iron_showing());
    // Seconds are rounded up, so 7.2 shows as 8s, while the bar uses the exact 7.2.
    EXPECT_EQ(stage->hot_iron_text().toStdString(), "HOT IRON  taps x5  8s");
    EXPECT_NEAR(stage->hot_iron_bar(), 7.2 / game.hot_iron_duration(), 1e-12);
    EXPECT_NEAR(stage->hot_iron_alpha(), 0.8, 1e-12);
    clock = 141;  // a quarter pulse: sin(141 / 90) is nearly 1
    // No time passes in this tick: the pulse comes from clock alone, as 0.8 + 0.2 x sin(clock /
    // 90).
    stage->tick(0);
    EXPECT_NEAR(stage->hot_iron_alpha(), 0.8 + 0.2 * std::sin(141 / 90.0), 1e-12);
    EXPECT_GT(stage->hot_iron_alpha(), 0.999);
    // A whole number stays as it is: 7.0 shows 7s, not 8s.
    game.hot_iron_t = 7.0;
    stage->tick(0);
    EXPECT_EQ(stage->hot_iron_text().toStdString(), "HOT IRON  taps x5  7s");
    game.hot_iron_t = 0;
    stage->tick(0);
    EXPECT_FALSE(stage->hot_iron_showing());
}

}  // namespace
}  // namespace brassvale::testing::anvil

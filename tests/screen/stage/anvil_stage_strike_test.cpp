// Strike feedback: sound, vibration, hammer, squash, glow, sparks, the tally and floating texts.

#include <QColor>

#include "fmt/fmt.h"
#include "screen/support/anvil_stage_fixture.h"

namespace brassvale::testing::anvil {
namespace {

TEST_F(AnvilStageTest, SparksByKindOfStrike) {
    struct Case {
        bool crit;
        bool hot_iron;
        int sparks;
    };
    for (const Case& c : {Case{true, false, 48}, Case{true, true, 48}, Case{false, true, 28},
                          Case{false, false, 20}}) {
        SCOPED_TRACE(::testing::Message() << "crit " << c.crit << " hot iron " << c.hot_iron);
        game.hot_iron_t = c.hot_iron ? 10 : 0;
        stage->_on_tapped(5, c.crit);
        EXPECT_EQ(stage->spark_count(), c.sparks);
        EXPECT_EQ(stage->sparks_alive(), c.sparks);
    }
    // 40 units above the ring's centre, which is 18 below the stage's.
    EXPECT_NEAR(stage->spark_origin().x(), W / 2, 1e-9);
    EXPECT_NEAR(stage->spark_origin().y(), H / 2 + 18 - 40, 1e-9);
    stage->tick(0.59);
    EXPECT_EQ(stage->sparks_alive(), 20);
    stage->tick(0.02);
    EXPECT_EQ(stage->sparks_alive(), 0);
}

TEST_F(AnvilStageTest, SoundPitchFollowsChanceAndCombo) {
    struct Case {
        bool crit;
        int64_t combo;
        double draw;
        const char* sound;
        double volume_db;
        double pitch;
    };
    const Case cases[] = {
        {false, 1, 0.0, "clink", -4, 0.9 + 0.006},
        {false, 10, 0.5, "clink", -4, 0.9 + 0.1 + 0.06},
        {true, 80, 0.25, "crit", 0, 0.9 + 0.05 + 0.3},  // the combo counts up to 50
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sound);
        plays.clear();
        game.combo = c.combo;
        draws = {c.draw};
        stage->_on_tapped(3, c.crit);
        ASSERT_EQ(plays.size(), 1u);
        EXPECT_EQ(plays[0].name, c.sound);
        EXPECT_NEAR(plays[0].volume_db, c.volume_db, 1e-4);
        EXPECT_NEAR(plays[0].pitch, c.pitch, 1e-6);
    }
}

TEST_F(AnvilStageTest, VibratesLongerForACritUnlessSwitchedOff) {
    stage->_on_tapped(3, true);
    stage->_on_tapped(3, false);
    EXPECT_EQ(vibrator.requested, (std::vector<int>{30, 12}));
    game.settings["vibrate"] = false;
    stage->_on_tapped(3, true);
    EXPECT_EQ(vibrator.requested.size(), 2u);
    // A missing setting means vibration was never switched off.
    game.settings.erase("vibrate");
    stage->_on_tapped(3, false);
    EXPECT_EQ(vibrator.requested, (std::vector<int>{30, 12, 12}));
}

TEST_F(AnvilStageTest, HammerSwingsFromHitBackToRestAndOvershoots) {
    EXPECT_DOUBLE_EQ(stage->hammer_rotation(), AnvilStage::HAMMER_REST);
    stage->_on_tapped(3, false);
    EXPECT_DOUBLE_EQ(stage->hammer_rotation(), AnvilStage::HAMMER_HIT);
    double most = -10;
    for (int t = 0; t < 240; t += 10) {
        run_ms(10);
        most = std::max(most, stage->hammer_rotation());
    }
    EXPECT_GT(most, AnvilStage::HAMMER_REST);  // back-out easing passes rest and settles
    EXPECT_DOUBLE_EQ(stage->hammer_rotation(), AnvilStage::HAMMER_REST);

    // A strike during a swing snaps it back to the hit.
    stage->_on_tapped(3, false);
    run_ms(100);
    stage->_on_tapped(3, false);
    EXPECT_DOUBLE_EQ(stage->hammer_rotation(), AnvilStage::HAMMER_HIT);
}

TEST_F(AnvilStageTest, AnvilSquashesAndGlowsThenRecovers) {
    struct Case {
        bool crit;
        QPointF squash;
        double glow;
    };
    for (const Case& c : {Case{true, {1.07, 0.92}, 0.22}, Case{false, {1.04, 0.96}, 0.08}}) {
        SCOPED_TRACE(c.crit);
        stage->_on_tapped(3, c.crit);
        EXPECT_NEAR(stage->anvil_scale().x(), c.squash.x(), 1e-12);
        EXPECT_NEAR(stage->anvil_scale().y(), c.squash.y(), 1e-12);
        EXPECT_NEAR(stage->glow_alpha(), c.glow, 1e-12);
        driver.advance_ms(150);
        EXPECT_NEAR(stage->glow_alpha(), c.glow / 2, 1e-6);  // linear fade over 0.3 s
        driver.advance_ms(30);
        EXPECT_NEAR(stage->anvil_scale().x(), 1, 1e-12);
        EXPECT_NEAR(stage->anvil_scale().y(), 1, 1e-12);
        driver.advance_ms(120);
        EXPECT_NEAR(stage->glow_alpha(), 0, 1e-12);
    }
}

TEST_F(AnvilStageTest, AComboKeepsTheAnvilGlowingAndWarm) {
    game.combo = game.combo_max() / 2;
    game.combo_timer = game.combo_window() / 4;
    stage->tick(0);
    EXPECT_NEAR(stage->glow_alpha(), 0.06, 1e-12);
    EXPECT_NEAR(stage->anvil_tint().r, 1.175, 1e-12);
    EXPECT_NEAR(stage->anvil_tint().b, 0.89, 1e-12);
    EXPECT_TRUE(stage->combo_showing());
    EXPECT_NEAR(stage->combo_bar(), 0.25, 1e-12);
    char expected[64];
    std::snprintf(expected, sizeof expected, "COMBO x%lld   %.2fx",
                  static_cast<long long>(game.combo), game.combo_mult());
    EXPECT_EQ(stage->combo_text().toStdString(), expected);
    EXPECT_EQ(stage->combo_text().toStdString(), "COMBO x25   2.00x");

    // Hot Iron overrides the tint.
    game.hot_iron_t = 3;
    stage->tick(0);
    EXPECT_DOUBLE_EQ(stage->anvil_tint().r, 1.4);
    EXPECT_DOUBLE_EQ(stage->anvil_tint().g, 1.0);

    game.combo = 1;
    game.hot_iron_t = 0;
    stage->tick(0);
    EXPECT_FALSE(stage->combo_showing());
    EXPECT_DOUBLE_EQ(stage->anvil_tint().r, 1.0);
}

TEST_F(AnvilStageTest, TallySumsOrdinaryStrikesAndWaitsAfterTheLast) {
    press(300, 150);
    const double first = game.gold;
    EXPECT_EQ(stage->tally_text().toStdString(), "+" + Fmt::num(first));
    EXPECT_DOUBLE_EQ(stage->tally_wait(), 0.7);
    stage->tick(0.5);
    press(300, 150);
    EXPECT_EQ(stage->tally_text().toStdString(), "+" + Fmt::num(game.gold));
    EXPECT_DOUBLE_EQ(stage->tally_wait(), 0.7);  // every strike restarts the wait

    // Its box, and the pop of each strike: 1.18 back to 1 over 0.12 s.
    const auto summing = stage->floating_texts();
    ASSERT_EQ(summing.size(), 1u);
    EXPECT_TRUE(summing[0].tally);
    EXPECT_EQ(summing[0].box, QRectF(W / 2 - 150, 48, 300, 44));
    EXPECT_EQ(summing[0].color, qcolor(C_GOLD));
    EXPECT_DOUBLE_EQ(summing[0].scale, 1.18);
    driver.advance_ms(60);
    EXPECT_NEAR(stage->floating_texts()[0].scale, 1.09, 1e-9);
    driver.advance_ms(60);
    EXPECT_DOUBLE_EQ(stage->floating_texts()[0].scale, 1.0);

    stage->tick(0.69);
    EXPECT_FALSE(stage->tally_text().isEmpty());
    stage->tick(0.02);
    EXPECT_TRUE(stage->tally_text().isEmpty());
    auto leaving = floats();
    ASSERT_EQ(leaving.size(), 1u);
    EXPECT_EQ(leaving[0].text.toStdString(), "+" + Fmt::num(game.gold));

    // Released: rises 60 over 0.6 s and fades over 0.6 s after 0.1 s; then it is gone.
    driver.advance_ms(100);
    leaving = floats();
    EXPECT_DOUBLE_EQ(leaving[0].opacity, 1.0);
    EXPECT_LT(leaving[0].box.top(), 48);
    driver.advance_ms(500);
    leaving = floats();
    EXPECT_NEAR(leaving[0].box.top(), 48 - 60, 1e-9);
    EXPECT_NEAR(leaving[0].opacity, 1.0 / 6, 1e-9);
    driver.advance_ms(100);
    EXPECT_TRUE(stage->floating_texts().empty());

    // The next strike starts a new tally from nothing.
    const double before = game.gold;
    press(300, 150);
    EXPECT_EQ(stage->tally_text().toStdString(), "+" + Fmt::num(game.gold - before));
}

TEST_F(AnvilStageTest, ACritFloatsOnItsOwnAndLeavesTheTallyAlone) {
    stage->_on_tapped(40, false);
    stage->tick(0.3);
    stage->_on_tapped(1500, true);
    EXPECT_EQ(stage->tally_text().toStdString(), "+40");
    EXPECT_DOUBLE_EQ(stage->tally_amount(), 40);
    EXPECT_NEAR(stage->tally_wait(), 0.4, 1e-12);
    const auto texts = floats();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text.toStdString(), "CRIT  +" + Fmt::num(1500));
    EXPECT_EQ(texts[0].color, qcolor(C_RUNE));
}

// A floating text's box is 320 wide around the press, moved by up to 20 either way, and kept
// between -60 and 260 short of the right edge.
TEST_F(AnvilStageTest, FloatingTextsStayNearTheStage) {
    game.global_tiers["lens"] = 40;  // every strike a crit
    struct Case {
        double x;
        double draw;  // the jitter draw: 0 is -20, 0.5 is 0, 1 would be +20
        double left;
    };
    const Case cases[] = {
        {10, 0.99, -60},
        {325, 0.5, 165},
        {325, 0.0, 145},
        {640, 0.5, W - 260},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        draws = {0.0, 0.9, 0.5, c.draw};  // crit, no gem, pitch, jitter
        press(c.x, 150);
        const auto texts = floats();
        ASSERT_FALSE(texts.empty());
        EXPECT_NEAR(texts.back().box.left(), c.left, 1e-9);
        EXPECT_NEAR(texts.back().box.top(), 150 - 30, 1e-9);
        EXPECT_EQ(texts.back().box.size(), QSizeF(320, 44));
    }
}

TEST_F(AnvilStageTest, FloatingTextRisesFadesAndGoes) {
    stage->_on_tapped(9, true);
    auto texts = floats();
    ASSERT_EQ(texts.size(), 1u);
    const double top = texts[0].box.top();
    driver.advance_ms(250);
    EXPECT_DOUBLE_EQ(floats()[0].opacity, 1.0);
    driver.advance_ms(550);
    texts = floats();
    EXPECT_NEAR(texts[0].box.top(), top - 90, 1e-9);
    EXPECT_NEAR(texts[0].opacity, 0.25 / 0.8, 1e-9);
    driver.advance_ms(250);
    EXPECT_TRUE(floats().empty());
}

TEST_F(AnvilStageTest, PerfectStrikeForgingBronzeFloatsFirst) {
    game.ore["copper"] = 3;
    game.ore["tin"] = 1;
    game.strike_phase = 0;    // the ring on the rim
    draws = {0.9, 0.0, 0.5};  // no crit, forge an ingot, pitch
    press(300, 150);

    EXPECT_EQ(game.ingots_of("bronze"), 1);
    const auto texts = stage->floating_texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_FALSE(texts[0].tally);
    EXPECT_EQ(texts[0].text.toStdString(), "PERFECT!  +1 bronze ingot");
    EXPECT_EQ(texts[0].color, qcolor(lightened(game.metal("bronze").color, 0.3)));
    // At the ring's centre moved 20 down, rising only 35.
    EXPECT_NEAR(texts[0].box.top(), H / 2 + 18 + 20 - 30, 1e-9);
    EXPECT_TRUE(texts[1].tally);
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_EQ(plays[0].name, "coin");
    EXPECT_NEAR(plays[0].volume_db, -6, 1e-4);
    EXPECT_NEAR(plays[0].pitch, 1.6, 1e-6);
    EXPECT_EQ(plays[1].name, "clink");
    driver.advance_ms(800);
    EXPECT_NEAR(floats()[0].box.top(), H / 2 + 18 + 20 - 30 - 35, 1e-9);
}

TEST_F(AnvilStageTest, PerfectStrikeWithoutIngot) {
    stage->_on_perfect("");
    const auto texts = floats();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text.toStdString(), "PERFECT!");
    EXPECT_EQ(texts[0].color, qcolor({1.0, 0.95, 0.7, 1}));
    EXPECT_NEAR(stage->glow_alpha(), 0.14, 1e-12);
}

// The strike's texts come from glyph masks made in the frames from half a second after the
// first paint, a few a frame, so that the first strikes do not make them in the middle of their own
// frames.
TEST_F(AnvilStageTest, AfterTheFirstFramesAStrikesTextsMakeNoGlyphMasks) {
    run_ms(100);
    EXPECT_EQ(stage->glyph_masks().masks_made(), 0) << "nothing before the stage is painted";
    (void)stage->grab();
    const int before = stage->glyph_masks().masks_made();
    run_ms(490);
    EXPECT_EQ(stage->glyph_masks().masks_made(), before) << "not in the first half second";
    run_ms(20);
    const int first = stage->glyph_masks().masks_made() - before;
    EXPECT_GT(first, 0);
    EXPECT_LE(first, 2 * 8) << "a frame makes only a few";
    run_ms(2000);
    const int made = stage->glyph_masks().masks_made();

    // An ordinary strike's tally, a crit, a perfect strike and a combo's readout.
    press(300, 150);
    run_ms(100);
    press(300, 150);
    stage->_on_tapped(123456, true);
    stage->_on_perfect("");
    game.combo = 12;
    game.combo_timer = game.combo_window();
    run_ms(10);
    (void)stage->grab();
    EXPECT_EQ(stage->tally_text().toStdString(), "+" + Fmt::num(stage->tally_amount()));
    EXPECT_TRUE(stage->combo_showing());
    EXPECT_EQ(stage->glyph_masks().masks_made(), made);
}

}  // namespace
}  // namespace brassvale::testing::anvil

// Strikes: the combo, the perfect zone, critical hits, gem drops and the strike ingot.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

#include "game/game.h"
#include "support/draws.h"
#include "support/fake_host.h"
#include "support/signal_log.h"

namespace brassvale {
namespace {

using testing::Draws;
using testing::FakeHost;
using testing::SignalLog;

// Taps run against scripted random draws: a typical test sets the phase, pushes the values the
// game will draw, taps, then checks the pay, the counters, the signals or the number of draws
// taken. The draws are attached after start(), so whatever start() might draw does not use up the
// script.
class StrikesTest : public ::testing::Test {
  protected:
    StrikesTest() {
        game.start();
        draws.attach(game.rng);
    }

    FakeHost host;
    Game game{host};
    Draws draws;
};

// Draws of 0.5 are never critical in a new game (chance 0, or 0.1 when perfect) and never forge.
constexpr double PLAIN = 0.5;

TEST_F(StrikesTest, PerfectZoneHasStrictEdges) {
    struct Case {
        double phase;
        int64_t rhythm;
        bool hot_iron;
        bool perfect;
    };
    // Half the window: 0.08 plain, 0.09 with one Rhythm level, 0.16 in Hot Iron.
    for (const Case& c :
         {Case{0.5, 0, false, false}, Case{0.0, 0, false, true}, Case{0.05, 0, false, true},
          Case{0.93, 0, false, true}, Case{0.08, 0, false, false}, Case{0.92, 0, false, false},
          Case{0.0799, 0, false, true}, Case{0.9201, 0, false, true}, Case{0.085, 1, false, true},
          Case{0.09, 1, false, false}, Case{0.15, 0, true, true}, Case{0.85, 0, true, true},
          Case{0.16, 0, true, false}, Case{0.5, 5, true, false}}) {
        // The zone lies around the point where the phase wraps from 1 to 0, so 0.93 is just 0.07
        // away and perfect. Five Rhythm levels in Hot Iron give half a window of 0.26, which still
        // leaves 0.5 outside. The three fields are set in each round because the cases share one
        // game.
        game.strike_phase = c.phase;
        game.skill_levels["rhythm"] = c.rhythm;
        game.hot_iron_t = c.hot_iron ? 3 : 0;
        EXPECT_EQ(game.is_perfect_now(), c.perfect)
            << "phase " << c.phase << " rhythm " << c.rhythm << " hot iron " << c.hot_iron;
    }
}

TEST_F(StrikesTest, OrdinaryTapInANewGame) {
    draws.push({0.0});  // the lowest draw is still not below a critical chance of 0
    SignalLog log(game);
    const double amount = game.tap();
    // The combo goes up before the pay is worked out, so the first tap already earns 4% more.
    EXPECT_DOUBLE_EQ(amount, 2 * 1.04);
    EXPECT_DOUBLE_EQ(game.gold, amount);
    EXPECT_DOUBLE_EQ(game.xp, 1);
    EXPECT_EQ(game.combo, 1);
    EXPECT_DOUBLE_EQ(game.combo_timer, 0.75);
    EXPECT_EQ(game.stats["taps"], 1);
    EXPECT_EQ(game.stats["best_combo"], 1);
    EXPECT_EQ(game.stats["crits"], 0);
    EXPECT_DOUBLE_EQ(game.strike_phase, 0.5);  // an ordinary tap leaves the rhythm alone
    EXPECT_EQ(draws.taken(), 1);
    EXPECT_EQ(log.lines, std::vector<std::string>{"tapped"});
}

TEST_F(StrikesTest, PerfectStrikePaysDoubleAndResetsThePhase) {
    game.strike_phase = 0.02;
    draws.push({0.1, PLAIN});  // 0.1 is not below 0 + 0.1: not critical
    SignalLog log(game);
    const double power = 2 * 1.04;
    EXPECT_DOUBLE_EQ(game.tap(), 2 * power);
    EXPECT_DOUBLE_EQ(game.xp, 3);
    EXPECT_EQ(game.stats["perfects"], 1);
    // The phase is put 0.01 past the zone's edge, at 0.09, so a second tap straight after is not
    // perfect.
    EXPECT_DOUBLE_EQ(game.strike_phase, 0.16 * 0.5 + 0.01);
    EXPECT_EQ(draws.taken(), 2);
    // Nothing follows the colon when no ingot was forged.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"perfect_strike:", "tapped"}));
}

TEST_F(StrikesTest, CriticalPerfectStrikeInANewGame) {
    game.strike_phase = 0.98;
    // 0.09 is critical here because a perfect strike adds 0.1 to the new game's chance of 0.
    draws.push({0.09, 0.9, PLAIN});  // critical; no gem (0.9 >= 0.25); no ingot
    double signalled = 0;
    bool signalled_crit = false;
    game.tapped.connect([&](double a, bool crit) {
        signalled = a;
        signalled_crit = crit;
    });
    const double amount = game.tap();
    EXPECT_DOUBLE_EQ(amount, 2 * 10 * 2 * 1.04);  // perfect x Stone Hammer crit x tap power
    EXPECT_DOUBLE_EQ(signalled, amount);
    EXPECT_TRUE(signalled_crit);
    EXPECT_DOUBLE_EQ(game.xp, 7);
    EXPECT_EQ(game.stats["crits"], 1);
    EXPECT_EQ(game.gems, 0);
    EXPECT_EQ(draws.taken(), 3);
}

TEST_F(StrikesTest, DrawsComeInTheirOrderAndNumber) {
    game.global_tiers["lens"] = 1;  // crit chance 0.03
    struct Case {
        std::string name;
        double phase;
        std::vector<double> script;
        int64_t crits, gems;
    };
    // The script's length is also the expected count: a tap draws for the critical hit, then for a
    // gem if it was critical, then for an ingot if it was perfect. With one lens tier, 0.12 is
    // critical on a perfect strike, where the chance is 0.13, but would not be on an ordinary one.
    // The gem chance of 0.25 is strict, so 0.25 misses and 0.2499 hits.
    const std::vector<Case> cases = {
        {"ordinary", 0.5, {0.5}, 0, 0},
        {"critical, no gem", 0.5, {0.01, 0.25}, 1, 0},
        {"critical with gem", 0.5, {0.01, 0.2499}, 1, 1},
        {"perfect", 0.0, {0.5, PLAIN}, 0, 0},
        {"perfect critical with gem", 0.0, {0.12, 0.1, PLAIN}, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh game for each row, so the crit and gem counts start from zero.
        FakeHost h;
        Game g(h);
        g.global_tiers["lens"] = 1;
        Draws d;
        d.attach(g.rng);
        for (double v : c.script)
            d.push({v});
        g.strike_phase = c.phase;
        g.tap();
        EXPECT_EQ(d.taken(), static_cast<int>(c.script.size()));
        EXPECT_EQ(g.stats["crits"], c.crits);
        EXPECT_EQ(g.gems, c.gems);
        EXPECT_EQ(g.gems_earned, c.gems);
    }
}

TEST_F(StrikesTest, WithGemMultOfFourEveryCritDropsAGem) {
    game.artifact_levels["lucky_pick"] = 10;  // x 2
    game.skill_levels["gem_cutter"] = 5;      // x 1.75
    game.rune_levels["gem_hoard"] = 1;        // x 1.15
    ASSERT_GE(game.gem_mult(), 4);
    // The multiplier is 2 x 1.75 x 1.15 = 4.025, which lifts the gem chance of 0.25 just above 1,
    // so even a draw next to 1 drops a gem. lucky_pick also raises the critical chance above 0.05;
    // without a critical hit there would be no gem draw.
    draws.push({0.05, 0.999999});
    game.tap();
    EXPECT_EQ(game.gems, 1);
}

TEST_F(StrikesTest, ALevelGainedByTheTapComesBeforeItsStrikeSignals) {
    // A perfect strike gives 3 xp, taking 58 to 61 and into level 2.
    game.xp = 58;
    game.strike_phase = 0.01;
    draws.push({PLAIN, PLAIN});
    SignalLog log(game);
    game.tap();
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{"level_up:2", "changed", "perfect_strike:", "tapped"}));
}

TEST_F(StrikesTest, CombosLiveThroughTheWindowAndEndAfterIt) {
    for (int i = 0; i < 5; ++i) {
        // Each pause leaves 0.05 s of the 0.75 s window, and the next tap refills it. The four
        // pauses add up to 2.8 s, so a timer that was not reset would have ended the combo.
        if (i > 0) game._tick_combo(0.7);
        draws.push({PLAIN});
        game.tap();
    }
    EXPECT_EQ(game.combo, 5);
    game._tick_combo(0.7);
    EXPECT_EQ(game.combo, 5);
    draws.push({PLAIN});
    game.tap();
    game._tick_combo(0.75);  // a pause as long as the window ends it
    EXPECT_EQ(game.combo, 0);
    EXPECT_LE(game.combo_timer, 0);
    EXPECT_EQ(game.stats["best_combo"], 6);
    // The timer is left where it ran out until the next tap sets it again.
    const double stopped = game.combo_timer;
    game._tick_combo(1.0);
    EXPECT_DOUBLE_EQ(game.combo_timer, stopped);
}

TEST_F(StrikesTest, BestComboRecordsTheRawComboAboveTheCap) {
    // The tap makes it 80. combo_max is 50 here, which holds the multiplier at 3.0 but not the
    // record.
    game.combo = 79;
    draws.push({PLAIN});
    game.tap();
    EXPECT_EQ(game.combo, 80);
    EXPECT_EQ(game.stats["best_combo"], 80);
    EXPECT_DOUBLE_EQ(game.combo_mult(), 3.0);
}

TEST_F(StrikesTest, PhaseWrapsIntoTheLoop) {
    struct Case {
        double from, delta, to;
    };
    // One loop takes 1.25 s, so 0.25 s moves the phase by 0.2: from 0.5 to 0.7, from 0.9 over the
    // wrap to 0.1, and backwards from 0.1 to 0.9. 2.5 s is two whole loops and changes nothing.
    for (const Case& c : {Case{0.5, 0.25, 0.7}, Case{0.9, 0.25, 0.1}, Case{0.2, 2.5, 0.2},
                          Case{0.1, -0.25, 0.9}, Case{0.3, -10.0, 0.3}, Case{0.3, 0.0, 0.3}}) {
        game.strike_phase = c.from;
        game._tick_strike(c.delta);
        EXPECT_NEAR(game.strike_phase, c.to, 1e-12) << c.from << " + " << c.delta;
        EXPECT_GE(game.strike_phase, 0);
        EXPECT_LT(game.strike_phase, 1);
    }
    game.strike_phase = 0.3;
    // Wrapping an infinite step would give NaN, and a NaN phase stays NaN through later ticks, so
    // the phase must stay where it was.
    game._tick_strike(INFINITY);
    EXPECT_DOUBLE_EQ(game.strike_phase, 0.3);
}

TEST_F(StrikesTest, NextPerfectZoneComesOneBeatLater) {
    game.strike_phase = 0.0;
    draws.push({PLAIN, PLAIN});
    game.tap();
    // (1 - 0.16 - 0.01) x 1.25 = 1.0375 s until the zone opens again.
    game._tick_strike(1.03);
    // From 0.09, 1.03 s reach 0.914, short of the edge at 0.92; the next 0.01 s reach 0.922.
    EXPECT_FALSE(game.is_perfect_now());
    game._tick_strike(0.01);
    EXPECT_TRUE(game.is_perfect_now());
}

TEST_F(StrikesTest, StrikeIngotIsTheLastMetalThatQualifies) {
    struct Case {
        std::string name;
        IdMap<double> ore;
        std::vector<std::string> off;
        std::string ingot;
        IdMap<double> left;
    };
    // Bronze uses 3 copper and 1 tin. With it switched off, the copper ingot takes 2 copper and
    // leaves the tin alone, and 1.9 copper is too little for that. The last column names just the
    // ores to check.
    const std::vector<Case> cases = {
        {"bronze after copper",
         {{"copper", 3}, {"tin", 1}},
         {},
         "bronze",
         {{"copper", 0}, {"tin", 0}}},
        {"bronze switched off",
         {{"copper", 3}, {"tin", 1}},
         {"bronze"},
         "copper",
         {{"copper", 1}, {"tin", 1}}},
        {"not enough of anything", {{"copper", 1.9}}, {}, "", {{"copper", 1.9}}},
        {"everything in stock",
         {{"copper", 9},
          {"tin", 9},
          {"iron", 9},
          {"coal", 9},
          {"titanium", 9},
          {"mithril", 9},
          {"adamant", 9}},
         {},
         "adamant",
         {{"copper", 9}, {"adamant", 7}}},
        {"steel needs coal", {{"iron", 5}, {"coal", 0.5}}, {}, "iron", {{"iron", 3}}},
        {"steel", {{"iron", 2}, {"coal", 1}}, {}, "steel", {{"iron", 0}, {"coal", 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeHost h;
        Game g(h);
        g.ore = c.ore;
        for (const std::string& id : c.off)
            g.smelt_off[id] = true;
        // Called directly, so no draw decides whether an ingot is forged.
        EXPECT_EQ(g._forge_ingot_from_strike(), c.ingot);
        for (const auto& [id, amount] : c.left) {
            EXPECT_DOUBLE_EQ(g.ore_of(id), amount) << id;
        }
        const int64_t made = c.ingot.empty() ? 0 : 1;
        EXPECT_EQ(g.stats["ingots"], made);
        if (!c.ingot.empty()) {
            EXPECT_EQ(g.ingots_of(c.ingot), 1);
        }
        // The sum over the metals catches an extra ingot of another kind.
        int64_t total = 0;
        for (const auto& [id, n] : g.ingots)
            total += n;
        EXPECT_EQ(total, made);
    }
}

TEST_F(StrikesTest, PerfectStrikeForgesAnIngotBeforeItIsAnnounced) {
    game.ore["copper"] = 3;
    game.ore["tin"] = 1;
    game.strike_phase = 0.0;
    draws.push({PLAIN, 0.2499});  // below the ingot chance of 0.25
    // The starting -1 cannot be taken for a stock count, so a signal that did not fire, or fired
    // before the ingot was added, fails the test.
    int64_t in_stock_when_signalled = -1;
    std::string signalled;
    game.perfect_strike.connect([&](const std::string& metal) {
        signalled = metal;
        in_stock_when_signalled = game.ingots_of(metal);
    });
    game.tap();
    EXPECT_EQ(signalled, "bronze");
    EXPECT_EQ(in_stock_when_signalled, 1);
    EXPECT_EQ(game.stats["ingots"], 1);
    EXPECT_TRUE(game._ingot_frac.empty());  // smelting's fractions are not touched
}

TEST_F(StrikesTest, MissedIngotDrawLeavesTheOre) {
    game.ore["copper"] = 3;
    game.strike_phase = 0.0;
    // The copper would do for an ingot, but 0.25 is not below the chance of 0.25.
    draws.push({PLAIN, 0.25});
    SignalLog log(game);
    game.tap();
    EXPECT_DOUBLE_EQ(game.ore_of("copper"), 3);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"perfect_strike:", "tapped"}));
}

TEST_F(StrikesTest, AStrikeBeyondTheRangeOfRealsSaturates) {
    game.global_tiers["hammer"] = 2000;  // 2^2000 overflows
    // Starting from 0 tests the clamp on the amount itself; starting from DBL_MAX tests the sum,
    // where adding another DBL_MAX would give infinity.
    for (double start : {0.0, DBL_MAX}) {
        game.gold = start;
        draws.push({0.0});
        double signalled = 0;
        game.tapped.connect([&](double a, bool) { signalled = a; });
        const double amount = game.tap();
        EXPECT_EQ(amount, DBL_MAX);
        EXPECT_EQ(signalled, DBL_MAX);
        EXPECT_EQ(game.gold, DBL_MAX);
        EXPECT_EQ(game.all_time_gold, DBL_MAX);
    }
}

}  // namespace
}  // namespace brassvale

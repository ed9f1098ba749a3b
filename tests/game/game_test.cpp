// The model's spine: start-up, the frame tick's timers, lifecycle notices and earning.
#include "game/game.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/fake_host.h"

namespace brassvale {
namespace {

using testing::FakeHost;

// Checks the base that the other game systems rest on: default state, the timers inside tick,
// saving on lifecycle events, and the adding of gold, gems, experience and statistics. Each
// GameTest gets a new FakeHost and a Game that is constructed but not started; the start-up test
// calls start itself, the others set fields and call methods directly. The host supplies the clock
// and counts quit requests, so a save shows up as last_save_unix taking the host's time.
class GameTest : public ::testing::Test {
  protected:
    // Must stay above game: members are built in this order and destroyed in reverse, so the host
    // exists for the game's whole life.
    FakeHost host;
    Game game{host};
};

TEST_F(GameTest, ConstructionHasBlankStatisticsAndDefaults) {
    EXPECT_EQ(game.stats, Game::blank_stats());
    EXPECT_EQ(game.stats.size(), 11u);
    EXPECT_EQ(game.level, 1);
    EXPECT_EQ(game.hammers_owned, 1);
    EXPECT_EQ(game.buy_amount, 1);
    EXPECT_DOUBLE_EQ(game.event_cooldown, 40.0);
    EXPECT_DOUBLE_EQ(game.strike_phase, 0.5);
    EXPECT_EQ(game.settings["sound"], true);
    EXPECT_EQ(game.settings["vibrate"], true);
    EXPECT_EQ(game.settings["keep_awake"], false);
}

TEST_F(GameTest, StartWithoutSaveIsANewGame) {
    game.start();
    EXPECT_EQ(host.keep_ticking_calls, 1);
    // With automatic quitting off, a close request reaches the game first, which can then save
    // before it asks the host to quit.
    EXPECT_FALSE(host.auto_quit);
    EXPECT_DOUBLE_EQ(game.gold, 0);
    EXPECT_EQ(game.total_buildings(), 0);
    EXPECT_DOUBLE_EQ(game.contract_cooldown, 3.0);
    EXPECT_FALSE(game.pending_offline.has_value());
    for (const BuildingDef& b : Game::BUILDINGS) {
        // count reads 0 for a missing id as well, so the map is asked directly whether start made
        // an entry.
        EXPECT_EQ(game.owned.count(std::string(b.id)), 1u) << b.id;
        EXPECT_EQ(game.count(b.id), 0);
    }
}

TEST_F(GameTest, TickWithoutBuildingsAddsNoGold) {
    game.tick(1.0 / 60);
    EXPECT_DOUBLE_EQ(game.gold, 0);
    EXPECT_DOUBLE_EQ(game.lifetime_gold, 0);
    EXPECT_DOUBLE_EQ(game.all_time_gold, 0);
    EXPECT_DOUBLE_EQ(game.play_time, 1.0 / 60);
}

TEST_F(GameTest, TickPaysIncomeForTheFrame) {
    game.owned["prospector"] = 10;
    game.milestones["prospector"] = 1;
    game.tick(0.5);
    // 0.2 x 2 x 10 = 4 gold per second.
    EXPECT_DOUBLE_EQ(game.gold, 2.0);
    EXPECT_DOUBLE_EQ(game.lifetime_gold, 2.0);
    EXPECT_DOUBLE_EQ(game.all_time_gold, 2.0);
}

TEST_F(GameTest, LongFrameFiresEachTimerOnceAndDropsTheExcess) {
    game.tick(2.5);
    // The slow timer fires at 1 second and goes back to 0, not to the 1.5 left over, so a long
    // frame causes no burst of catch-up checks. Autosave fires at 10: 2.5 + 12 = 14.5 also resets
    // to 0.
    EXPECT_DOUBLE_EQ(game._slow_t, 0.0);
    EXPECT_DOUBLE_EQ(game._autosave_t, 2.5);
    game.tick(12.0);
    EXPECT_DOUBLE_EQ(game._slow_t, 0.0);
    EXPECT_DOUBLE_EQ(game._autosave_t, 0.0);
}

TEST_F(GameTest, TimersAccumulateTickedTime) {
    for (int i = 0; i < 3; ++i)
        game.tick(0.3);
    EXPECT_NEAR(game._slow_t, 0.9, 1e-12);
    EXPECT_NEAR(game._autosave_t, 0.9, 1e-12);
    // 0.9 + 0.25 = 1.15 passes the slow timer's second but not the autosave's ten, so one resets
    // while the other keeps counting.
    game.tick(0.25);
    EXPECT_DOUBLE_EQ(game._slow_t, 0.0);
    EXPECT_NEAR(game._autosave_t, 1.15, 1e-12);
}

TEST_F(GameTest, AutosaveStampsTheCurrentTime) {
    host.now = 1800000000.5;
    game.tick(10.0);
    EXPECT_EQ(game.last_save_unix, 1800000000);
}

TEST_F(GameTest, CloseRequestSavesThenQuits) {
    host.now = 1800000123;
    game.on_lifecycle(Lifecycle::CloseRequested);
    EXPECT_EQ(game.last_save_unix, 1800000123);
    EXPECT_EQ(host.quit_calls, 1);
}

TEST_F(GameTest, PauseAndFocusLossSaveWithoutQuitting) {
    host.now = 1800000000;
    game.on_lifecycle(Lifecycle::FocusLost);
    EXPECT_EQ(game.last_save_unix, 1800000000);
    // A different time from the first save, so the stamp shows that the pause saved as well.
    host.now = 1800000005;
    game.on_lifecycle(Lifecycle::Paused);
    EXPECT_EQ(game.last_save_unix, 1800000005);
    EXPECT_EQ(host.quit_calls, 0);
}

struct XpCase {
    int64_t level;
    double expected;
};

class XpCurve : public ::testing::TestWithParam<XpCase> {};

TEST_P(XpCurve, MatchesTheLevelTable) {
    EXPECT_NEAR(Game::xp_for_level(GetParam().level), GetParam().expected, 0.01);
}

// The rows follow 60 x level^1.6: level 2 gives 60 x 3.0314 = 181.89. The result is what it takes
// to leave that level.
INSTANTIATE_TEST_SUITE_P(Levels, XpCurve,
                         ::testing::Values(XpCase{1, 60}, XpCase{2, 181.89}, XpCase{5, 787.96},
                                           XpCase{10, 2388.64}, XpCase{25, 10347.97},
                                           XpCase{50, 31369.19}));

TEST_F(GameTest, AddXpAcrossManyLevelsSignalsOnceThenChanged) {
    std::vector<std::string> order;
    game.level_up.connect([&](int64_t l) { order.push_back("level_up " + std::to_string(l)); });
    game.changed.connect([&] { order.push_back("changed"); });
    // Levels 1 to 10 cost about 10412.15 together, so 10500 buys ten levels and leaves 87.85.
    // Listeners get one level_up with the final level, not ten.
    game.add_xp(10500);
    EXPECT_EQ(game.level, 11);
    EXPECT_EQ(game.skill_points, 10);
    EXPECT_NEAR(game.xp, 87.85, 0.01);
    EXPECT_EQ(order, (std::vector<std::string>{"level_up 11", "changed"}));
}

TEST_F(GameTest, AddXpOnTheExactThresholdGainsTheLevel) {
    game.add_xp(30);
    game.add_xp(30);
    EXPECT_EQ(game.level, 2);
    EXPECT_DOUBLE_EQ(game.xp, 0);
}

TEST_F(GameTest, AddXpBelowTheThresholdEmitsNothing) {
    int signals = 0;
    game.level_up.connect([&](int64_t) { ++signals; });
    game.changed.connect([&] { ++signals; });
    // Half a point short of the 60 needed. Experience alone, without a level, does not even emit
    // changed.
    game.add_xp(59.5);
    EXPECT_EQ(game.level, 1);
    EXPECT_EQ(signals, 0);
}

TEST_F(GameTest, AbsurdXpNeverHangs) {
    // Paying for levels one at a time would take practically forever here, so the work has to be
    // bounded.
    game.add_xp(1e300);
    EXPECT_GT(game.level, 1);
    game.xp = std::numeric_limits<double>::infinity();
    game.add_xp(1);
    EXPECT_TRUE(std::isfinite(game.xp));
    // A level and skill points stored at the top of the range stay there instead of wrapping.
    game.level = std::numeric_limits<int64_t>::max();
    game.skill_points = std::numeric_limits<int64_t>::max();
    // Enough for a level-up even at the largest level, so both counters are really pushed; a plain
    // increment would be signed overflow, which is undefined.
    game.xp = 1e308;
    game.add_xp(1);
    EXPECT_EQ(game.level, std::numeric_limits<int64_t>::max());
    EXPECT_EQ(game.skill_points, std::numeric_limits<int64_t>::max());
}

TEST_F(GameTest, AddGemsRefusesNothingAndNegatives) {
    game.add_gems(0);
    game.add_gems(-5);
    EXPECT_EQ(game.gems, 0);
    EXPECT_EQ(game.gems_earned, 0);
    game.add_gems(3);
    EXPECT_EQ(game.gems, 3);
    EXPECT_EQ(game.gems_earned, 3);
}

TEST_F(GameTest, SpendingLeavesTheTotalsAlone) {
    game.add_gold(250);
    game.gold -= 100;
    EXPECT_DOUBLE_EQ(game.gold, 150);
    EXPECT_DOUBLE_EQ(game.lifetime_gold, 250);
    EXPECT_DOUBLE_EQ(game.all_time_gold, 250);
}

TEST_F(GameTest, GoldSaturatesInsteadOfBecomingInfinite) {
    const double top = std::numeric_limits<double>::max();
    game.add_gold(top);
    // A plain sum would be infinity, and no spending could ever reduce that. Held at the largest
    // double, the purse can still be emptied to exactly 0.
    game.add_gold(top);
    EXPECT_EQ(game.gold, top);
    EXPECT_EQ(game.all_time_gold, top);
    game.gold -= top;
    EXPECT_EQ(game.gold, 0);
}

TEST_F(GameTest, AccessorsReadZeroForMissingIds) {
    EXPECT_EQ(game.count("nothing"), 0);
    EXPECT_EQ(game.global_tier("nothing"), 0);
    EXPECT_EQ(game.perk_level("nothing"), 0);
    EXPECT_EQ(game.artifact_level("nothing"), 0);
    EXPECT_EQ(game.skill_level("nothing"), 0);
    EXPECT_DOUBLE_EQ(game.ore_of("nothing"), 0);
    EXPECT_EQ(game.ingots_of("nothing"), 0);
}

TEST_F(GameTest, TotalBuildingsCountsOnlyCatalogueRows) {
    game.owned["prospector"] = 4;
    game.owned["deep_delve"] = 2;
    // An id without a catalogue row, left out of the sum: 4 + 2 = 6.
    game.owned["tavern"] = 100;
    EXPECT_EQ(game.total_buildings(), 6);
}

TEST_F(GameTest, StatisticsSaturate) {
    game.stats["taps"] = std::numeric_limits<int64_t>::max() - 1;
    game.add_stat("taps", 5);
    EXPECT_EQ(game.stats["taps"], std::numeric_limits<int64_t>::max());
    game.add_stat("brand_new", 2);
    EXPECT_EQ(game.stats["brand_new"], 2);
}

}  // namespace
}  // namespace brassvale

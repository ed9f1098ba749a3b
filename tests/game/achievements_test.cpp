// The 48 achievements: statistics read by name, the check in table order, and the cascade of gem
// rows within one check.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/game.h"
#include "support/fake_host.h"
#include "support/signal_log.h"

namespace brassvale {
namespace {

using testing::FakeHost;
using testing::SignalLog;
using Lines = std::vector<std::string>;

class AchievementsTest : public ::testing::Test {
  protected:
    // Clearing after start keeps anything logged while starting out of the exact line lists the
    // tests compare.
    void SetUp() override {
        game.start();
        log.lines.clear();
    }

    // The order of these members matters: the game is built on the host and the log on the game,
    // and they are destroyed in reverse.
    FakeHost host;
    Game game{host};
    SignalLog log{game};
};

// On a game that has not been started, every statistic used by a row must read 0, except level and
// hammers, which begin at 1. A duplicate id shows up as a failed insert.
TEST(AchievementTable, RowsAreUniqueAndReadableStatistics) {
    std::set<std::string_view> ids;
    FakeHost host;
    Game game(host);
    for (const AchievementDef& a : Game::ACHIEVEMENTS) {
        EXPECT_TRUE(ids.insert(a.id).second) << a.id;
        EXPECT_FALSE(a.name.empty());
        EXPECT_GT(a.n, 0);
        EXPECT_DOUBLE_EQ(game.stat_value(a.stat), a.stat == "level" || a.stat == "hammers" ? 1 : 0)
            << a.stat;
    }
    EXPECT_EQ(Game::ACHIEVEMENTS.front().id, "tap_100");
    EXPECT_EQ(Game::ACHIEVEMENTS.back().id, "quest_10");
}

// Some names are computed from several fields, others come straight from the stats map, and an
// unknown name reads 0. The unknown building's 50 copies count in neither sum: buildings is 4 + 2
// = 6 and building_types is 2.
TEST_F(AchievementsTest, StatValueReadsDerivedNames) {
    game.all_time_gold = 1234.5;
    game.owned["prospector"] = 4;
    game.owned["smelter"] = 2;
    game.owned["not_a_building"] = 50;
    game.gems_earned = 77;
    game.hammers_owned = 3;
    game.artifact_levels["ember_heart"] = 2;
    game.artifact_levels["hourglass"] = 5;
    game.level = 14;
    game.delves = 2;
    game.stats["taps"] = 900;
    game.stats["legacy_counter"] = 6;
    struct Case {
        const char* stat;
        double value;
    };
    const std::vector<Case> cases = {
        {"all_time_gold", 1234.5},
        {"buildings", 6},
        {"building_types", 2},
        {"gems_earned", 77},
        {"hammers", 3},
        {"artifact_levels", 7},
        {"level", 14},
        {"delves", 2},
        {"taps", 900},
        {"legacy_counter", 6},
        {"nothing", 0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(game.stat_value(c.stat), c.value) << c.stat;
}

// Each of the two rows pays 5 gems, added both to the balance and to the total ever earned. The
// log order is that of the table, not of the assignments above.
TEST_F(AchievementsTest, ThresholdIsReachedAtEquality) {
    game.stats["taps"] = 99;
    game.all_time_gold = 999.9;
    game._check_achievements();
    EXPECT_TRUE(game.achievements.empty());
    EXPECT_TRUE(log.lines.empty());

    game.stats["taps"] = 100;
    game.all_time_gold = 1000;
    game._check_achievements();
    EXPECT_EQ(game.achievement_count(), 2);
    EXPECT_EQ(game.gems, 10);
    EXPECT_EQ(game.gems_earned, 10);
    EXPECT_EQ(log.lines, (Lines{"achievement:Warming Up", "achievement:First Purse"}));
}

// Works only because each row reads gems_earned afresh and the gem rows stand later in the table.
// Three unlocks of 5 gems bring 990 to 1005.
TEST_F(AchievementsTest, UnlockGemsCascadeIntoLaterGemRows) {
    game.gems_earned = 990;
    game.stats["taps"] = 100;
    game._check_achievements();
    // Warming Up +5 -> 995; Gem Collector at 995 +5 -> 1000; Gem Magnate at 1000, all in one pass.
    EXPECT_EQ(log.lines, (Lines{"achievement:Warming Up", "achievement:Gem Collector",
                                "achievement:Gem Magnate"}));
    EXPECT_EQ(game.gems_earned, 1005);
}

// The second check must neither signal nor pay again, so the gems stay at the 5 of the single
// unlock.
TEST_F(AchievementsTest, UnlockedRowsStayQuiet) {
    game.stats["crits"] = 10;
    game._check_achievements();
    log.lines.clear();
    game._check_achievements();
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(game.gems, 5);
    EXPECT_EQ(game.achievement_count(), 1);
}

// The taps reach four rows at once, and each adds 2 percent to income. The shares are summed, not
// compounded: 1 + 4 * 0.02 is 1.08, while 1.02 to the fourth would be about 1.082.
TEST_F(AchievementsTest, UnlocksRaiseIncomeAndTapPower) {
    game.stats["taps"] = 100000;
    game._check_achievements();
    EXPECT_EQ(game.achievement_count(), 4);
    EXPECT_DOUBLE_EQ(game.income_mult(), 1.08);
}

// Raising the counter unlocks nothing by itself; tick runs the check on a timer. Nine seconds
// leave the row locked and the tenth opens it.
TEST_F(AchievementsTest, TapThresholdsUnlockAtTheNextTimedCheck) {
    game.rng = Random();
    game.stats["taps"] = 100;
    for (int i = 0; i < 9; ++i)
        game.tick(1.0);
    EXPECT_FALSE(game.achievements.count("tap_100"));
    game.tick(1.0);
    EXPECT_TRUE(game.achievements.count("tap_100"));
}

}  // namespace
}  // namespace brassvale

// Delving deeper: the runestone law, the delve with its perks, the reset of one run, and the
// full reset of all progress.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/game.h"
#include "support/fake_host.h"
#include "support/late_game.h"
#include "support/signal_log.h"

namespace brassvale {
namespace {

using testing::FakeHost;
using testing::SignalLog;

// Covers the runestone count for a gold total, the delve that pays it out, and the full reset. The
// count comes from all_time_gold, and the gain is what exceeds runestones_earned; prestige() pays
// that gain and clears the run, while reset_all() also wipes lasting progress. The fixture starts
// the game on a FakeHost, and tests then write the public fields directly before making the call.
// Where signals matter, SignalLog is created after that setup, so it holds just what the call
// under test sent.
constexpr int64_t MAX_INT = std::numeric_limits<int64_t>::max();

class DelvingTest : public ::testing::Test {
  protected:
    FakeHost host;
    Game game{host};

    void SetUp() override { game.start(); }

    // Reads back what the host stored, so a check sees the written save and not the live fields.
    // parse() throws on text that is not JSON, so this is for use after a save was made.
    nlohmann::json saved() const { return nlohmann::json::parse(host.read_save()); }
};

TEST_F(DelvingTest, RunestonesFollowTheSquareRootLaw) {
    struct Case {
        double gold;
        int64_t stones;
    };
    // The count is the square root of gold / 6e7, rounded down: 2.4e8 / 6e7 = 4 gives 2, and one
    // gold less gives 1. The rows just under a threshold would catch rounding to nearest. NaN
    // needs its own answer, since converting it to an integer is undefined.
    const std::vector<Case> cases = {
        {0, 0},
        {59999999, 0},
        {6e7, 1},
        {2.4e8 - 1, 1},
        {2.4e8, 2},
        {5.4e8, 3},
        {6e9, 10},
        {6e11, 100},
        // Near the largest double the root is about 1.7e150: the count saturates.
        {std::numeric_limits<double>::max(), MAX_INT},
        {std::numeric_limits<double>::infinity(), MAX_INT},
        {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(game.runestones_for(c.gold), c.stones) << c.gold;
}

TEST_F(DelvingTest, DeeperVeinsAndLedgerLoreRaiseTheCount) {
    game.rune_levels["deeper_veins"] = 2;
    game.skill_levels["ledger_lore"] = 5;
    // 10 x 1.2 x 1.3 = 15.6
    EXPECT_EQ(game.runestones_for(6e9), 15);
    // The root here is about 0.99, and times 1.56 it would pass 1. The expected 0 shows that the
    // bonuses cannot lift gold below the first threshold to a stone, although the line above shows
    // that the multiplied result is rounded down as well.
    EXPECT_EQ(game.runestones_for(5.9e7), 0);
}

TEST_F(DelvingTest, GainCountsOnlyWhatWasNotEarnedBefore) {
    game.all_time_gold = 6e9;  // 10 in all
    game.runestones_earned = 4;
    game.runestones = 0;  // unspent stones do not matter
    EXPECT_EQ(game.prestige_gain(), 6);
    EXPECT_TRUE(game.can_prestige());
    // 10 in all minus 12 earned would be -2; the gain stops at 0, so a delve never takes stones
    // away.
    game.runestones_earned = 12;
    EXPECT_EQ(game.prestige_gain(), 0);
    EXPECT_FALSE(game.can_prestige());
    // 10 minus the smallest int64_t does not fit in the type, and signed overflow is undefined, so
    // the subtraction has to saturate.
    game.runestones_earned = std::numeric_limits<int64_t>::min();  // a damaged save
    EXPECT_EQ(game.prestige_gain(), MAX_INT);
}

TEST_F(DelvingTest, WorthItNeedsThreeAndAtLeastWhatWasEarned) {
    struct Case {
        double gold;
        int64_t earned;
        bool worth;
    };
    // Two conditions must hold: a gain of at least 3, and a gain no smaller than
    // runestones_earned. 2.16e9 / 6e7 = 36 gives 6 stones, so with 3 earned the gain is 3 and both
    // just hold; one gold less gives 5 stones and a gain of 2. The row with 6 earned passes the
    // first condition and fails the second.
    const std::vector<Case> cases = {
        {2.4e8, 0, false},                        // gain 2
        {5.4e8, 0, true},                         // gain 3
        {2.16e9, 3, true},                        // 6 in all: gain 3 = earned
        {2.16e9 - 1, 3, false}, {6e9, 6, false},  // gain 4 < 6
        {6e9, 5, true},                           // gain 5
    };
    for (const Case& c : cases) {
        game.all_time_gold = c.gold;
        game.runestones_earned = c.earned;
        EXPECT_EQ(game.delve_worth_it(), c.worth) << c.gold << " " << c.earned;
    }
}

TEST_F(DelvingTest, NothingToGainChangesNothing) {
    game.all_time_gold = 59999999;
    game.gold = 500;
    game.owned["smelter"] = 3;
    SignalLog log(game);
    game.prestige();
    EXPECT_DOUBLE_EQ(game.gold, 500);
    EXPECT_EQ(game.count("smelter"), 3);
    EXPECT_EQ(game.delves, 0);
    EXPECT_TRUE(log.lines.empty());
    // The refusal comes before the save is written. It also shows that start() leaves no save
    // file, or this check could not hold.
    EXPECT_FALSE(std::filesystem::exists(host.save_file()));
}

TEST_F(DelvingTest, FirstDelveAtFiveHundredFortyMillion) {
    // 5.4e8 / 6e7 = 9, so the root is 3. Both totals start equal to show how they part: the delve
    // zeroes lifetime_gold but keeps all_time_gold, from which later gains are worked out.
    game.all_time_gold = 5.4e8;
    game.lifetime_gold = 5.4e8;
    game.gold = 1e6;
    game.owned["smelter"] = 12;
    game.milestones["smelter"] = 1;
    game.global_tiers["ale"] = 3;
    game.ore["copper"] = 50;
    game.ingots["tin"] = 7;
    game.smelt_off["tin"] = true;
    game._ingot_frac["tin"] = 0.5;
    game._ingot_rates["tin"] = 0.2;
    auto contract = std::make_shared<Contract>();
    contract->cost = 10;
    contract->time = 300;
    game.contracts = {contract};
    game.combo = 12;
    game.hot_iron_t = 3;
    game.income_boost_t = 4;
    game.pending_event = "caravan";
    game.strike_phase = 0.3;
    game.event_cooldown = 17;
    auto run = std::make_shared<ExpeditionRun>();
    run->id = "seam";
    // The end lies ahead of the host's clock, so the run is still under way when the delve
    // happens.
    run->end = static_cast<int64_t>(host.now) + 100;
    game.expeditions = {run};
    game.stats["taps"] = 300;
    // The elements are pointers, so the comparison after the delve checks that the same quest
    // objects are still in place, not merely similar ones.
    const auto daily = game.quests.daily;
    SignalLog log(game);

    ASSERT_EQ(game.prestige_gain(), 3);
    ASSERT_TRUE(game.delve_worth_it());
    game.prestige();

    EXPECT_EQ(game.runestones, 3);
    EXPECT_EQ(game.runestones_earned, 3);
    EXPECT_EQ(game.delves, 1);
    EXPECT_GT(game.level, 1);  // 500 XP
    EXPECT_DOUBLE_EQ(game.all_time_gold, 5.4e8);
    EXPECT_DOUBLE_EQ(game.gold, 0);
    EXPECT_DOUBLE_EQ(game.lifetime_gold, 0);
    EXPECT_EQ(game.total_buildings(), 0);
    // at() throws for a missing key, so this also requires the reset to leave an entry of 0 for
    // the building. The ore and ingot maps below are emptied instead.
    EXPECT_EQ(game.milestones.at("smelter"), 0);
    EXPECT_EQ(game.global_tier("ale"), 0);
    EXPECT_TRUE(game.ore.empty());
    EXPECT_TRUE(game.ingots.empty());
    EXPECT_TRUE(game.smelt_off.empty());
    EXPECT_TRUE(game._ingot_frac.empty());
    EXPECT_TRUE(game._ingot_rates.empty());
    EXPECT_TRUE(game.contracts.empty());
    // A delve sets a wait of 5 seconds, unlike the 3 seconds after a fresh start.
    EXPECT_DOUBLE_EQ(game.contract_cooldown, 5);
    EXPECT_EQ(game.combo, 0);
    EXPECT_DOUBLE_EQ(game.hot_iron_t, 0);
    EXPECT_DOUBLE_EQ(game.income_boost_t, 0);
    EXPECT_EQ(game.pending_event, "");
    // What a delve leaves alone goes on.
    EXPECT_DOUBLE_EQ(game.strike_phase, 0.3);
    EXPECT_DOUBLE_EQ(game.event_cooldown, 17);
    EXPECT_EQ(game.expeditions, std::vector<std::shared_ptr<ExpeditionRun>>{run});
    EXPECT_EQ(game.quests.daily, daily);
    EXPECT_EQ(game.stats.at("taps"), 300);
    EXPECT_TRUE(game.achievements.contains("delve_1"));

    // The achievement check, then changed, the save, and the toast last.
    ASSERT_GE(log.lines.size(), 2u);
    EXPECT_EQ(log.lines[log.lines.size() - 2], "changed");
    EXPECT_EQ(log.lines.back(), "toast:Delved deeper! +3 runestones");
    EXPECT_EQ(saved()["runestones_earned"], 3);
    EXPECT_EQ(saved()["delves"], 1);
    // The board was emptied without its own signal, so a listener has to refresh its contracts on
    // "changed". reset_all() does send "contract_changed".
    EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(), "contract_changed"), 0);
}

TEST_F(DelvingTest, ASecondDelveRightAfterGainsNothing) {
    game.all_time_gold = 5.4e8;
    game.prestige();
    game.owned["prospector"] = 4;
    SignalLog log(game);
    // all_time_gold still stands for 3 stones and all 3 are now earned. Without the early refusal
    // a repeated call would wipe the new prospectors for nothing.
    EXPECT_EQ(game.prestige_gain(), 0);
    game.prestige();
    EXPECT_EQ(game.delves, 1);
    EXPECT_EQ(game.runestones_earned, 3);
    EXPECT_EQ(game.count("prospector"), 4);
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(DelvingTest, HeirloomToolsKeepTiersUpToItsLevel) {
    // A tier after the delve is the smaller of its old value and the heirloom level: hammer goes
    // from 5 to 2, bellows stays at 1. The perk keeps tiers but grants none, so ale stays at 0.
    game.rune_levels["heirloom"] = 2;
    game.global_tiers["hammer"] = 5;
    game.global_tiers["bellows"] = 1;
    game.global_tiers["ale"] = 0;
    game.global_tiers["rails"] = 2;
    game.all_time_gold = 6e7;
    game.prestige();
    EXPECT_EQ(game.global_tier("hammer"), 2);
    EXPECT_EQ(game.global_tier("bellows"), 1);
    EXPECT_EQ(game.global_tier("ale"), 0);
    EXPECT_EQ(game.global_tier("rails"), 2);
    // Upgrades not set above must have an entry too, so the map is as large as the table.
    EXPECT_EQ(game.global_tiers.size(), Game::GLOBAL_UPGRADES.size());
}

TEST_F(DelvingTest, DwarvenMemoryAndEarlyStartGiveFreeBuildings) {
    // Rune and skill levels outlast the delve, and their free buildings are added after the old
    // ones are cleared. The total of 21 is 15 + 6, so no other building comes free.
    game.rune_levels["memory"] = 3;
    game.skill_levels["early_start"] = 2;
    game.all_time_gold = 6e7;
    game.prestige();
    EXPECT_EQ(game.count("prospector"), 15);
    EXPECT_EQ(game.count("copper_mine"), 6);
    EXPECT_EQ(game.total_buildings(), 21);
}

TEST_F(DelvingTest, RunResetPutsEveryBuildingAndUpgradeAtZero) {
    // This id is not in BUILDINGS. The reset must rebuild the map from the table, since setting
    // existing entries to zero would keep the stray one.
    game.owned["retired_tower"] = 9;
    game.milestones["prospector"] = 4;
    game.global_tiers["ledger"] = 3;
    game.rune_levels["memory"] = MAX_INT;  // a damaged save must not overflow
    game._reset_run_state();
    EXPECT_FALSE(game.owned.contains("retired_tower"));
    EXPECT_EQ(game.owned.size(), Game::BUILDINGS.size());
    // The prospector is the exception to the zeroes: its free count is given inside the reset and
    // stops at the largest value instead of wrapping to a negative one.
    EXPECT_EQ(game.count("prospector"), MAX_INT);
    for (const BuildingDef& b : Game::BUILDINGS)
        EXPECT_EQ(game.milestones.at(std::string(b.id)), 0);
    for (const GlobalUpgradeDef& u : Game::GLOBAL_UPGRADES) {
        EXPECT_EQ(game.global_tiers.at(std::string(u.id)), 0);
    }
}

TEST_F(DelvingTest, FullResetKeepsOnlySettingsAndBuyAmount) {
    testing::make_late_game(game);
    game.buy_amount = 100;
    game.settings["sound"] = false;
    game.settings["theme"] = "dark";
    game.pending_event_t = 3;
    const auto old_daily = game.quests.daily;
    SignalLog log(game);
    // The clock moves on so that the saved_at check below fits only a save written after this
    // point.
    host.now += 100;

    game.reset_all();

    EXPECT_EQ(game.buy_amount, 100);
    EXPECT_EQ(game.settings["sound"], false);
    EXPECT_EQ(game.settings["theme"], "dark");
    EXPECT_EQ(game.runestones, 0);
    EXPECT_EQ(game.runestones_earned, 0);
    EXPECT_EQ(game.gems, 0);
    EXPECT_EQ(game.gems_earned, 0);
    EXPECT_EQ(game.skill_points, 0);
    EXPECT_EQ(game.delves, 0);
    EXPECT_DOUBLE_EQ(game.xp, 0);
    EXPECT_DOUBLE_EQ(game.play_time, 0);
    EXPECT_DOUBLE_EQ(game.all_time_gold, 0);
    EXPECT_DOUBLE_EQ(game.lifetime_gold, 0);
    EXPECT_DOUBLE_EQ(game.gold, 0);
    // Hammers and level restart at 1, not 0, because 1 stands for the first hammer and the first
    // level.
    EXPECT_EQ(game.hammers_owned, 1);
    EXPECT_EQ(game.level, 1);
    EXPECT_TRUE(game.rune_levels.empty());
    EXPECT_TRUE(game.artifact_levels.empty());
    EXPECT_TRUE(game.skill_levels.empty());
    EXPECT_TRUE(game.achievements.empty());
    EXPECT_TRUE(game.expeditions.empty());
    EXPECT_TRUE(game.contracts.empty());
    // Comparing with blank_stats() covers the whole map, so a stray key or a stat left out of the
    // reset fails here.
    EXPECT_EQ(game.stats, Game::blank_stats());
    EXPECT_DOUBLE_EQ(game.event_cooldown, 40);
    EXPECT_EQ(game.total_buildings(), 0);  // perks and skills are gone: no free buildings
    // New quests, drawn with bases of 0.
    ASSERT_EQ(game.quests.daily.size(), 3u);
    EXPECT_NE(game.quests.daily, old_daily);
    for (const auto& q : game.quests.daily)
        EXPECT_EQ(q->base, 0);
    EXPECT_EQ(game.quests.weekly.size(), 3u);

    EXPECT_EQ(saved()["saved_at"], static_cast<int64_t>(host.now));
    EXPECT_EQ(saved()["gold"], 0.0);
    ASSERT_GE(log.lines.size(), 3u);
    // The last three signals are fixed in this order; whatever comes before them is left open.
    EXPECT_EQ(log.lines[log.lines.size() - 3], "quests_changed");
    EXPECT_EQ(log.lines[log.lines.size() - 2], "changed");
    EXPECT_EQ(log.lines.back(), "contract_changed");
}

}  // namespace
}  // namespace brassvale

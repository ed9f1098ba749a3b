// The goal line under the anvil: the first of six rules that applies.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/game.h"
#include "support/fake_host.h"

namespace brassvale {
namespace {

using testing::FakeHost;

class GoalTest : public ::testing::Test {
  protected:
    FakeHost host;
    Game game{host};

    void SetUp() override { game.start(); }

    // Every building owned at its first mastery threshold, the mastery not bought: rules 4 and
    // 5 have nothing to suggest.
    void own_everything() {
        for (const BuildingDef& b : Game::BUILDINGS)
            game.owned[std::string(b.id)] = 10;
    }

    void add_finished_quest() {
        auto q = std::make_shared<Quest>();
        q->stat = "taps";
        q->n = 10;
        game.stats["taps"] = 10;
        game.quests.daily.push_back(q);
    }

    void add_returned_crew() {
        auto run = std::make_shared<ExpeditionRun>();
        run->id = "seam";
        run->end = static_cast<int64_t>(host.now) - 1;
        game.expeditions.push_back(run);
    }
};

TEST_F(GoalTest, ReturnedCrewComesFirst) {
    add_returned_crew();
    add_finished_quest();
    game.all_time_gold = 5.4e8;
    const Goal g = game.next_goal();
    EXPECT_EQ(g.text, "An expedition is back. Open the MAP to collect.");
    EXPECT_DOUBLE_EQ(g.progress, 1);
}

TEST_F(GoalTest, ThenAFinishedQuest) {
    add_finished_quest();
    game.all_time_gold = 5.4e8;
    const Goal g = game.next_goal();
    EXPECT_EQ(g.text, "A quest is done. Claim it in the GUILD.");
    EXPECT_DOUBLE_EQ(g.progress, 1);
}

TEST_F(GoalTest, ThenADelveWorthMaking) {
    game.all_time_gold = 5.4e8;
    const Goal g = game.next_goal();
    EXPECT_EQ(g.text, "Ready to delve deeper for +3 runestones.");
    EXPECT_DOUBLE_EQ(g.progress, 1);
}

TEST_F(GoalTest, ThenTheFirstBuildingNotOwned) {
    game.gold = 5;
    Goal g = game.next_goal();
    EXPECT_EQ(g.text, "Next: build a Prospector (10 gold)");
    EXPECT_DOUBLE_EQ(g.progress, 0.5);

    // Free Copper Mines from Early Start still point to the Prospector first.
    game.owned["copper_mine"] = 6;
    EXPECT_EQ(game.next_goal().text, "Next: build a Prospector (10 gold)");

    game.owned["prospector"] = 1;
    game.gold = 5000;
    g = game.next_goal();
    EXPECT_EQ(g.text, "Next: build a Smelter (1.10K gold)");
    EXPECT_DOUBLE_EQ(g.progress, 1);  // clamped

    game.owned["copper_mine"] = 0;
    game.gold = 57;
    g = game.next_goal();
    EXPECT_EQ(g.text, "Next: build a Copper Mine (100 gold)");
    EXPECT_DOUBLE_EQ(g.progress, 0.57);
}

TEST_F(GoalTest, ThenTheMasteryClosestToReach) {
    own_everything();
    game.owned["smelter"] = 8;
    game.owned["rune_anvil"] = 6;
    Goal g = game.next_goal();
    EXPECT_EQ(g.text, "Next: 10 Smelters for Mastery (8/10)");
    EXPECT_DOUBLE_EQ(g.progress, 0.8);

    // A tie goes to the earlier row: 20 of 25 Prospectors against 8 of 10 Smelters.
    game.milestones["prospector"] = 1;
    game.owned["prospector"] = 20;
    g = game.next_goal();
    EXPECT_EQ(g.text, "Next: 25 Prospectors for Mastery (20/25)");
    EXPECT_DOUBLE_EQ(g.progress, 0.8);

    // A building with every mastery bought has none to suggest.
    game.owned["prospector"] = 999;
    game.milestones["prospector"] = 12;
    EXPECT_EQ(game.next_goal().text, "Next: 10 Smelters for Mastery (8/10)");
}

TEST_F(GoalTest, OtherwiseTheNextRunestone) {
    own_everything();
    game.all_time_gold = 59999999;
    Goal g = game.next_goal();
    EXPECT_EQ(g.text, "Next runestone at 60.0M all-time gold");
    EXPECT_DOUBLE_EQ(g.progress, 59999999 / 6e7);

    // After a first delve of 3, the fourth stone needs 6e7 x 16 = 960M, ignoring Deeper Veins.
    game.runestones_earned = 3;
    game.all_time_gold = 5.4e8;
    game.rune_levels["deeper_veins"] = 10;
    g = game.next_goal();
    // Deeper Veins lift the gain to floor(3 x 2) - 3 = 3: worth a delve.
    EXPECT_EQ(g.text, "Ready to delve deeper for +3 runestones.");
    game.rune_levels.clear();
    g = game.next_goal();
    EXPECT_EQ(g.text, "Next runestone at 960M all-time gold");
    EXPECT_DOUBLE_EQ(g.progress, 5.4e8 / 9.6e8);
}

TEST_F(GoalTest, RunestoneTargetCountsTheGainNotYetTaken) {
    own_everything();
    game.all_time_gold = 2.4e8;  // gain 2, not worth a delve
    const Goal g = game.next_goal();
    // (0 + 2 + 1)^2 x 6e7 = 540M
    EXPECT_EQ(g.text, "Next runestone at 540M all-time gold");
    EXPECT_DOUBLE_EQ(g.progress, 2.4e8 / 5.4e8);
}

}  // namespace
}  // namespace brassvale

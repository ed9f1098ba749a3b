// Expeditions: crew slots, supplies, wall-clock trips, the return announcement and the haul.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/game.h"
#include "support/draws.h"
#include "support/fake_host.h"
#include "support/signal_log.h"
#include "support/started_game.h"

namespace brassvale {
namespace {

using testing::Draws;
using testing::FakeHost;
using testing::SignalLog;
using Lines = std::vector<std::string>;

// Sends crews out, moves the fake clock past their return and checks what a claim pays, or that a
// refusal leaves the game as it was. Time passes when a test changes host.now, random rolls come
// from the values queued in draws, and log records signals in order. A typical haul test calls
// send_and_wait, queues draws in the order the claim takes them, then claims the run. The restart
// tests use a plain FakeHost shared by two games in turn.
class ExpeditionsTest : public testing::StartedGame {
  protected:
    void SetUp() override {
        StartedGame::SetUp();
        // Claims run the achievement check; keep the pay of these tests to the crews' own.
        game.achievements["exped_1"] = true;
    }

    const ExpeditionDef& seam() { return game.expedition("seam"); }

    // Sends a crew with just enough gold and moves the clock past its return.
    std::shared_ptr<ExpeditionRun> send_and_wait(std::string_view id) {
        // Exactly the price, so the purse is empty after the send and gold seen after a claim is
        // the haul. Ingots are left to the caller, who must stock them first.
        game.gold = game.expedition_supply_gold(game.expedition(id));
        EXPECT_TRUE(game.send_expedition(game.expedition(id)));
        host.now += game.expedition(id).secs + 1;
        log.lines.clear();
        // This is the list's own pointer, because claim_expedition refuses an equal copy. Holding
        // it also keeps the run alive after the claim has taken it off the list.
        return game.expeditions.back();
    }
};

TEST_F(ExpeditionsTest, CrewSlotsGrowWithTheLevel) {
    // Levels on both sides of each step, 11 to 12 and 24 to 25; level 80 shows that three crews
    // are still the limit there.
    const std::vector<std::pair<int64_t, int64_t>> cases = {{1, 1},  {11, 1}, {12, 2},
                                                            {24, 2}, {25, 3}, {80, 3}};
    for (const auto& [level, slots] : cases) {
        game.level = level;
        EXPECT_EQ(game.crew_slots(), slots) << level;
    }
}

TEST_F(ExpeditionsTest, SuppliesAndHaulWithoutIncome) {
    const std::vector<std::pair<std::string_view, double>> supplies = {
        {"seam", 20}, {"warrens", 60}, {"halls", 120}, {"roost", 0}, {"root", 0}};
    for (const auto& [id, gold] : supplies)
        EXPECT_DOUBLE_EQ(game.expedition_supply_gold(game.expedition(id)), gold) << id;

    // The fraction makes the truncation visible: 1000.75 + 300 is 1300.75, stored as 1300, which
    // leaves 299.25 seconds.
    host.now = 1000.75;
    game.gold = 20;
    EXPECT_TRUE(game.can_send(seam()));
    EXPECT_TRUE(game.send_expedition(seam()));
    EXPECT_DOUBLE_EQ(game.gold, 0);
    EXPECT_DOUBLE_EQ(game.all_time_gold, 0);  // a spending
    ASSERT_EQ(game.expeditions.size(), 1u);
    const ExpeditionRun& run = *game.expeditions[0];
    EXPECT_EQ(run.id, "seam");
    EXPECT_EQ(run.end, 1300);  // truncated: up to a second short of the trip
    EXPECT_DOUBLE_EQ(run.gold, 60);
    EXPECT_FALSE(run.back);
    EXPECT_DOUBLE_EQ(game.expedition_left(run), 299.25);
    EXPECT_EQ(game.expedition_running("seam"), game.expeditions[0]);
    EXPECT_EQ(log.lines, Lines{"changed"});
}

TEST_F(ExpeditionsTest, SupplyAndHaulFollowTheIncome) {
    game.achievements.clear();       // no achievement bonus on the income
    game.owned["copper_mine"] = 25;  // 25 gold a second
    // Both figures are 25 times those without income: supplies 20 x 25 = 500, haul 60 x 25 = 1500.
    EXPECT_DOUBLE_EQ(game.expedition_supply_gold(seam()), 500);
    game.gold = 500;
    ASSERT_TRUE(game.send_expedition(seam()));
    EXPECT_DOUBLE_EQ(game.expeditions[0]->gold, 1500);
    game.owned["copper_mine"] = 1000;  // the haul was fixed at departure
    EXPECT_DOUBLE_EQ(game.expeditions[0]->gold, 1500);
}

TEST_F(ExpeditionsTest, SendingHandsOverTheIngots) {
    game.level = 25;
    game.ingots["mithril"] = 25;
    game.ingots["adamant"] = 20;
    const ExpeditionDef& root = game.expedition("root");
    ASSERT_TRUE(game.send_expedition(root));
    EXPECT_EQ(game.ingots_of("mithril"), 5);
    EXPECT_EQ(game.ingots_of("adamant"), 0);
    EXPECT_DOUBLE_EQ(game.gold, 0);
    EXPECT_EQ(game.expeditions[0]->end, static_cast<int64_t>(host.now) + 28800);
}

TEST_F(ExpeditionsTest, RefusedSendsChangeNothing) {
    struct Case {
        const char* why;
        std::string_view id;
        int64_t level;
        double gold;
        int64_t bronze;
        std::vector<std::string_view> out;  // crews already away
    };
    // The seam's real terms under an unknown id, so the id alone can cause the refusal.
    ExpeditionDef not_on_the_map = game.expedition("seam");
    not_on_the_map.id = "moon";
    // Each row breaks one condition and meets the rest. The warrens need level 5, 60 gold and 15
    // bronze, so 4, 59 and 14 each miss by one. The second seam crew is tried at level 30, where
    // two of three slots are free, so the repeat is what stops it. The last two rows fill the one
    // slot of level 11 and the three of level 25.
    const std::vector<Case> cases = {
        {"level too low", "warrens", 4, 1000, 100, {}},
        {"gold short", "warrens", 5, 59, 100, {}},
        {"ingots short", "warrens", 5, 1000, 14, {}},
        {"already out", "seam", 30, 1000, 100, {"seam"}},
        {"every crew away", "warrens", 11, 1000, 100, {"seam"}},
        {"every crew away at level 25", "warrens", 25, 1000, 100, {"seam", "halls", "roost"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        game.expeditions.clear();
        for (std::string_view id : c.out) {
            auto run = std::make_shared<ExpeditionRun>();
            run->id = std::string(id);
            run->end = static_cast<int64_t>(host.now) - 5;  // back but not claimed still counts
            run->back = true;
            game.expeditions.push_back(run);
        }
        game.level = c.level;
        game.gold = c.gold;
        game.ingots["bronze"] = c.bronze;
        log.lines.clear();
        EXPECT_FALSE(game.can_send(game.expedition(c.id)));
        EXPECT_FALSE(game.send_expedition(game.expedition(c.id)));
        EXPECT_DOUBLE_EQ(game.gold, c.gold);
        EXPECT_EQ(game.ingots_of("bronze"), c.bronze);
        EXPECT_EQ(game.expeditions.size(), c.out.size());
        EXPECT_TRUE(log.lines.empty());
    }
    // Level 25 and 1000 gold remain from the last row, so with the crews cleared neither slots nor
    // price can stop the copied seam.
    game.expeditions.clear();
    EXPECT_FALSE(game.send_expedition(not_on_the_map));
    EXPECT_FALSE(game.send_expedition(game.expedition("nowhere")));
    EXPECT_TRUE(game.expeditions.empty());
}

TEST_F(ExpeditionsTest, ReturnIsAnnouncedOnce) {
    game.gold = 20;
    ASSERT_TRUE(game.send_expedition(seam()));
    log.lines.clear();
    host.now += 299;
    game._check_expeditions();
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(game.expeditions_ready(), 0);
    host.now += 1;
    game._check_expeditions();
    // The second call finds back already set and stays silent; without that flag the notice would
    // repeat at each check.
    game._check_expeditions();
    EXPECT_EQ(log.lines, Lines{"expedition_returned:Old Copper Seam"});
    EXPECT_TRUE(game.expeditions[0]->back);
    EXPECT_EQ(game.expeditions_ready(), 1);
}

TEST_F(ExpeditionsTest, ReadyCountsRunsBackAnnouncedOrNot) {
    game.level = 12;
    game.gold = 20;
    ASSERT_TRUE(game.send_expedition(seam()));
    game.gold = 60;
    game.ingots["bronze"] = 15;
    game.level = 12;
    ASSERT_TRUE(game.send_expedition(game.expedition("warrens")));
    // No check runs in this test, so back stays false and the count goes by the clock: the seam
    // crew is home at 300 seconds, the warrens crew by 1200.
    host.now += 300;
    EXPECT_EQ(game.expeditions_ready(), 1);  // not announced yet
    host.now += 900;
    EXPECT_EQ(game.expeditions_ready(), 2);
}

TEST_F(ExpeditionsTest, SeamHaul) {
    const auto run = send_and_wait("seam");
    game.ingots["copper"] = 3;
    game.stats["ingots"] = 7;
    draws.push({0.0, 0.0});  // gems, then the runestone roll against a chance of 0
    EXPECT_EQ(game.claim_expedition(run), "+60 gold, +1 gems, +10 copper ingots, +4 tin ingots");
    EXPECT_DOUBLE_EQ(game.gold, 60);
    EXPECT_EQ(game.gems, 1);
    EXPECT_EQ(game.ingots_of("copper"), 13);
    EXPECT_EQ(game.ingots_of("tin"), 4);
    EXPECT_EQ(game.stats["ingots"], 7);  // not smelted
    EXPECT_EQ(game.runestones, 0);
    // Below the 60 that level 1 asks for, so no level-up signal joins the log.
    EXPECT_DOUBLE_EQ(game.xp, 40);
    EXPECT_EQ(game.stats["expeditions"], 1);
    EXPECT_TRUE(game.expeditions.empty());
    EXPECT_EQ(log.lines, Lines{"changed"});
    // The runestone roll uses its draw even at a chance of 0; skipping it would shift the values
    // that later rolls receive.
    EXPECT_EQ(draws.left(), 0u);
}

struct GemCase {
    int64_t lucky_pick;  // 5 levels make gem_mult exactly 1.5
    double draw;
    int64_t gems;
};

TEST_F(ExpeditionsTest, HaulGemsScaleWithGemMultAndRoundHalfUp) {
    game.achievements["artifact_10"] = true;
    // Draw 0.0 finds 1 gem and 0.5 finds 2. Times 1.5 that makes 1.5, rounded to 2, and exactly 3.
    const std::vector<GemCase> cases = {{0, 0.0, 1}, {0, 0.5, 2}, {5, 0.0, 2}, {5, 0.5, 3}};
    for (const GemCase& c : cases) {
        SCOPED_TRACE(c.draw);
        game.artifact_levels["lucky_pick"] = c.lucky_pick;
        game.gems = 0;
        const auto run = send_and_wait("seam");
        draws.push({c.draw, 0.0});
        game.claim_expedition(run);
        EXPECT_EQ(game.gems, c.gems);
    }
}

struct RuneCase {
    std::string_view id;
    double draw;
    int64_t runes;
    const char* part;  // the message's last part
};

TEST_F(ExpeditionsTest, RunestonesFromTheDeepTrips) {
    game.level = 25;
    // The second draw works differently per trip. At the roost it is a chance: below 0.5 wins a
    // stone, 0.5 itself does not. At the root it picks the amount, so 0.0 gives one stone and 0.99
    // gives two.
    const std::vector<RuneCase> cases = {
        {"roost", 0.49, 1, "+5 adamant ingots, +1 runestone"},
        {"roost", 0.5, 0, "+5 adamant ingots"},
        {"root", 0.0, 1, "+40 gems, +1 runestone"},
        {"root", 0.99, 2, "+40 gems, +2 runestones"},
    };
    for (const RuneCase& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " " + std::to_string(c.draw));
        game.ingots["titanium"] = 20;
        game.ingots["mithril"] = 20;
        game.ingots["adamant"] = 20;
        game.runestones = 10;
        game.runestones_earned = 4;
        const auto run = send_and_wait(c.id);
        draws.push({0.0, c.draw});
        const std::string message = game.claim_expedition(run);
        EXPECT_TRUE(message.ends_with(c.part)) << message;
        EXPECT_EQ(game.runestones, 10 + c.runes);
        // Found stones go to the balance alone. Counted as earned, they would raise the all-time
        // gold needed for the next stone from a delve.
        EXPECT_EQ(game.runestones_earned, 4);
        EXPECT_EQ(draws.left(), 0u);
    }
}

TEST_F(ExpeditionsTest, RootHaulHasThreeParts) {
    game.level = 25;
    game.ingots["mithril"] = 20;
    game.ingots["adamant"] = 20;
    const auto run = send_and_wait("root");
    draws.push({0.5, 0.0});
    EXPECT_EQ(game.claim_expedition(run), "+4.80K gold, +50 gems, +1 runestone");
}

TEST_F(ExpeditionsTest, RefusedClaimsChangeNothing) {
    game.gold = 20;
    ASSERT_TRUE(game.send_expedition(seam()));
    const auto run = game.expeditions[0];
    host.now += 299.5;
    log.lines.clear();
    EXPECT_EQ(game.claim_expedition(run), "");  // half a second early
    // Equal in its fields but another object. The trip is over by the next claim, so identity is
    // the reason left to refuse.
    const auto copy = std::make_shared<ExpeditionRun>(*run);
    host.now += 10;
    EXPECT_EQ(game.claim_expedition(copy), "");  // not the crew on the list
    EXPECT_EQ(game.claim_expedition(nullptr), "");
    EXPECT_DOUBLE_EQ(game.gold, 0);
    EXPECT_EQ(game.gems, 0);
    EXPECT_EQ(game.stats["expeditions"], 0);
    EXPECT_EQ(game.expeditions.size(), 1u);
    EXPECT_TRUE(log.lines.empty());
    // A refusal has to come before the rolls, or it would change the results of later claims.
    EXPECT_EQ(draws.taken(), 0);

    draws.push({0.0, 0.0});
    // The argument is the very element the claim removes from the list, so the claim must not rely
    // on that slot afterwards.
    EXPECT_NE(game.claim_expedition(game.expeditions[0]), "");  // the list's own slot
    EXPECT_EQ(game.claim_expedition(run), "");                  // claimed once
}

TEST_F(ExpeditionsTest, ClaimRunsTheAchievementCheck) {
    game.achievements.erase("exped_1");
    const auto run = send_and_wait("seam");
    draws.push({0.0, 0.0});
    game.claim_expedition(run);
    EXPECT_EQ(log.lines, (Lines{"changed", "achievement:Pathfinder"}));
}

TEST_F(ExpeditionsTest, HugeIncomeKeepsTheHaulFinite) {
    game.level = 25;
    game.owned["deep_delve"] = 1;
    game.milestones["deep_delve"] = 1023;  // income beyond the largest double
    game.gold = std::numeric_limits<double>::max();
    EXPECT_FALSE(game.can_send(seam()));  // supplies cost more than any purse
    // The root takes no gold, and zero times an infinite income would be NaN. The price must still
    // come out as 0, or the send below could not be paid for.
    EXPECT_DOUBLE_EQ(game.expedition_supply_gold(game.expedition("root")), 0);
    game.ingots["mithril"] = 20;
    game.ingots["adamant"] = 20;
    ASSERT_TRUE(game.send_expedition(game.expedition("root")));
    EXPECT_TRUE(std::isfinite(game.expeditions[0]->gold));
    EXPECT_TRUE(std::isfinite(game.gold));
}

TEST(ExpeditionRestart, RunThatEndedWhileClosedIsBackAfterAStart) {
    // The one object both games share, so the clock and the save pass from the first to the second
    // through it.
    FakeHost host;
    {
        Game game(host);
        game.start();
        game.gold = 20;
        ASSERT_TRUE(game.send_expedition(game.expedition("seam")));
        game.save_game();
    }
    host.now += 3600;  // the game was closed for an hour
    Game game(host);
    std::vector<std::string> returned;
    // Connected before start, so a notice sent during start-up would be caught too.
    game.expedition_returned.connect([&](const std::string& name) { returned.push_back(name); });
    game.start();
    ASSERT_EQ(game.expeditions.size(), 1u);
    EXPECT_EQ(game.expeditions_ready(), 1);
    // Half a second is too short for the slow timer; the silence here also shows that start itself
    // announced nothing.
    game.tick(0.5);
    EXPECT_TRUE(returned.empty());
    game.tick(0.5);  // the one-second check
    EXPECT_EQ(returned, Lines{"Old Copper Seam"});
    EXPECT_NE(game.claim_expedition(game.expeditions[0]), "");
    EXPECT_TRUE(game.expeditions.empty());
}

TEST(ExpeditionRestart, AnnouncedReturnIsNotAnnouncedAgain) {
    FakeHost host;
    {
        Game game(host);
        game.start();
        game.gold = 20;
        ASSERT_TRUE(game.send_expedition(game.expedition("seam")));
        // Past the 300-second trip, so the check sets back and the save carries that mark into the
        // second game.
        host.now += 400;
        game._check_expeditions();
        game.save_game();
    }
    Game game(host);
    int returned = 0;
    game.expedition_returned.connect([&](const std::string&) { ++returned; });
    game.start();
    game.tick(1.0);
    EXPECT_EQ(returned, 0);
    EXPECT_TRUE(game.expeditions[0]->back);
}

}  // namespace
}  // namespace brassvale

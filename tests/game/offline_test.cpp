// Pay for time away: the 30-second threshold, the cap, ore and smelting for the same time, the
// contract clocks, and the report that waits for the welcome-back dialog.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/game.h"
#include "support/fake_host.h"
#include "support/signal_log.h"

namespace brassvale {
namespace {

using testing::FakeHost;
using testing::SignalLog;

// max_time stays 600 whatever time is passed in, so a test may ask for 90000 seconds left; these
// tests check only how time runs down.
std::shared_ptr<Contract> contract_with_time(double time) {
    auto c = std::make_shared<Contract>();
    c->client = "The Deep Watch";
    c->cost = 100;
    c->time = time;
    c->max_time = 600;
    return c;
}

// Each test starts with a fresh game earning 10 gold a second. It fakes an absence with leave_for,
// then settles it through _apply_offline or on_lifecycle. A full 8-hour cap is worth 28800 s x 10
// x 0.5 = 144000 gold.
class OfflineTest : public ::testing::Test {
  protected:
    // The host must be declared before the game: members are built in this order, and the game is
    // constructed from the host.
    FakeHost host;
    Game game{host};

    void SetUp() override {
        game.start();
        // Ten Copper Mines and nothing else: 10 gold per second, half of it paid while away.
        game.owned["copper_mine"] = 10;
        // The gold amounts expected below are worked out from these three figures. A failed ASSERT
        // in SetUp skips the test body, so a balance change shows up here first.
        ASSERT_DOUBLE_EQ(game.gps(), 10);
        ASSERT_DOUBLE_EQ(game.offline_fraction(), 0.5);
        ASSERT_DOUBLE_EQ(game.offline_cap_hours(), 8);
    }

    // Leaves the game for `away` seconds since its last save.
    void leave_for(double away) {
        // The stamp holds whole seconds while the host clock keeps its fraction. Only the clock
        // moves, with no ticks in between, and a negative away puts it before the stamp.
        game.last_save_unix = static_cast<int64_t>(host.now);
        host.now += away;
    }
};

TEST_F(OfflineTest, PayDependsOnTheTimeAway) {
    struct Case {
        double away;
        double gold;
        bool capped;
    };
    // At 30.9 s the fraction is dropped: 30 x 10 x 0.5 = 150. Exactly 8 hours is paid in full
    // without counting as capped; 20 hours earns the same gold but sets the flag.
    const std::vector<Case> cases = {
        {30, 150, false},     {30.9, 150, false},  // whole seconds only
        {3600, 18000, false}, {8 * 3600, 144000, false}, {20 * 3600, 144000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.away);
        // The cases share one game, so gold and report are cleared to keep one case from leaking
        // into the next.
        game.gold = 0;
        game.pending_offline.reset();
        leave_for(c.away);
        game._apply_offline(false);
        EXPECT_DOUBLE_EQ(game.gold, c.gold);
        ASSERT_TRUE(game.pending_offline.has_value());
        // The report gives the real absence in whole seconds, even when the pay was capped: 72000
        // for 20 hours, not 28800.
        EXPECT_DOUBLE_EQ(game.pending_offline->seconds, static_cast<int64_t>(c.away));
        EXPECT_DOUBLE_EQ(game.pending_offline->gold, c.gold);
        EXPECT_EQ(game.pending_offline->capped, c.capped);
        // Moving the stamp to now keeps a second call from paying for the same absence again.
        EXPECT_EQ(game.last_save_unix, static_cast<int64_t>(host.now));
    }
}

// Below the threshold the call is a complete no-op: contracts do not wind down, nothing is
// emitted, and the unmoved stamp means these 29 seconds are not discarded by the call.
TEST_F(OfflineTest, UnderThirtySecondsPaysNothingAndKeepsTheStamp) {
    SignalLog log(game);
    leave_for(29);
    const int64_t stamp = game.last_save_unix;
    game.contracts = {contract_with_time(100)};
    game._apply_offline(false);
    EXPECT_DOUBLE_EQ(game.gold, 0);
    EXPECT_FALSE(game.pending_offline.has_value());
    EXPECT_EQ(game.last_save_unix, stamp);
    EXPECT_DOUBLE_EQ(game.contracts[0]->time, 100);
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(OfflineTest, AClockThatWentBackwardsPaysNothing) {
    leave_for(-3600);
    const int64_t stamp = game.last_save_unix;
    game._apply_offline(false);
    EXPECT_DOUBLE_EQ(game.gold, 0);
    EXPECT_FALSE(game.pending_offline.has_value());
    EXPECT_EQ(game.last_save_unix, stamp);
}

// A stamp of 0 means there is no save to count from, so it must not be read as a moment in time,
// which would make the absence as long as the clock reading itself.
TEST_F(OfflineTest, NeverSavedPaysNothing) {
    game.last_save_unix = 0;
    host.now += 3600;
    game._apply_offline(false);
    EXPECT_DOUBLE_EQ(game.gold, 0);
    EXPECT_EQ(game.last_save_unix, 0);
}

TEST_F(OfflineTest, TwentyHoursAwayDigsAndSmeltsTheCappedShareAndWindsContractsDown) {
    game.contracts = {contract_with_time(500), contract_with_time(90000)};
    leave_for(20 * 3600);
    game._apply_offline(false);
    EXPECT_DOUBLE_EQ(game.gold, 144000);
    // One mining step of 8 h x 0.5 = 14400 s: 1 copper ore and 0.3 tin ore per second.
    EXPECT_NEAR(game.ore_of("copper"), 14400, 1e-6);
    EXPECT_NEAR(game.ore_of("tin"), 4320, 1e-6);
    // The whole absence counts against the contracts, down to one second.
    EXPECT_DOUBLE_EQ(game.contracts[0]->time, 1);
    // The 20 hours count in full here. Applying the 8-hour cap would leave 61200 instead of 18000.
    EXPECT_DOUBLE_EQ(game.contracts[1]->time, 90000 - 72000);
}

TEST_F(OfflineTest, MetalsAreSmeltedForTheTimeAway) {
    game.owned["smelter"] = 1;  // 0.15 ore a second
    game.smelt_off = {{"tin", true}, {"bronze", true}};
    // Read after the smelter is added, so the expected gold includes whatever the smelter does to
    // the income.
    const double income = game.gps();
    leave_for(3600);
    game._apply_offline(false);
    EXPECT_DOUBLE_EQ(game.gold, income * 3600 * 0.5);
    // 1800 s of smelting all on copper: 270 ore makes 135 ingots.
    EXPECT_EQ(game.ingots_of("copper"), 135);
}

// Zero income is not treated like a short absence: there is no report, but the contract loses its
// 7200 seconds, the stamp moves and one changed goes out.
TEST_F(OfflineTest, NoIncomeStillMovesContractsAndTheStamp) {
    game.owned["copper_mine"] = 0;
    game.contracts = {contract_with_time(10000)};
    SignalLog log(game);
    leave_for(2 * 3600);
    game.on_lifecycle(Lifecycle::Resumed);
    EXPECT_DOUBLE_EQ(game.gold, 0);
    EXPECT_FALSE(game.pending_offline.has_value());
    EXPECT_DOUBLE_EQ(game.contracts[0]->time, 10000 - 7200);
    EXPECT_EQ(game.last_save_unix, static_cast<int64_t>(host.now));
    EXPECT_EQ(log.lines, std::vector<std::string>{"changed"});
}

TEST_F(OfflineTest, APaidAbsenceReplacesAWaitingReportAndAnUnpaidOneKeepsIt) {
    leave_for(100);
    game._apply_offline(false);
    ASSERT_TRUE(game.pending_offline.has_value());
    leave_for(200);
    game._apply_offline(false);
    // The second report replaces the first instead of adding to it: 200 s and 200 x 10 x 0.5 =
    // 1000 gold, not 300 s and 1500.
    EXPECT_DOUBLE_EQ(game.pending_offline->seconds, 200);
    EXPECT_DOUBLE_EQ(game.pending_offline->gold, 1000);

    game.owned["copper_mine"] = 0;
    leave_for(300);
    game._apply_offline(false);
    EXPECT_DOUBLE_EQ(game.pending_offline->seconds, 200);
}

TEST_F(OfflineTest, MineCartRailsRaiseTheCap) {
    game.global_tiers["rails"] = 2;  // 12 hours
    leave_for(20 * 3600);
    game._apply_offline(false);
    // The cap becomes 43200 s, which pays 216000 gold; 20 hours still exceeds it, so the report
    // stays flagged.
    EXPECT_DOUBLE_EQ(game.gold, 10 * 12 * 3600 * 0.5);
    EXPECT_TRUE(game.pending_offline->capped);
}

TEST(OfflineLaunchTest, LoadingPaysForTheTimeSinceTheSaveAndEmitsChangedOnce) {
    FakeHost host;
    const auto saved_at = static_cast<int64_t>(host.now) - 3600;
    const nlohmann::json doc = {{"v", 3},
                                {"saved_at", saved_at},
                                {"owned", {{"copper_mine", 10}}},
                                {"contracts",
                                 {{{"cost", 10}, {"time", 1000}, {"max_time", 1000}},
                                  {{"cost", 10}, {"time", 5000}, {"max_time", 6000}}}}};
    // The save must be in place before start(), which loads it. That is why this test does without
    // the fixture, whose SetUp has already started its game.
    host.write_save(doc.dump());
    Game game(host);
    // Attached before start() so that signals sent during loading are recorded.
    SignalLog log(game);
    game.start();
    EXPECT_DOUBLE_EQ(game.gold, 18000);
    ASSERT_TRUE(game.pending_offline.has_value());
    EXPECT_DOUBLE_EQ(game.pending_offline->seconds, 3600);
    EXPECT_FALSE(game.pending_offline->capped);
    EXPECT_DOUBLE_EQ(game.contracts[0]->time, 1);
    // 5000 - 3600 leaves 1400, while the first contract would go below zero and is held at 1.
    EXPECT_DOUBLE_EQ(game.contracts[1]->time, 1400);
    EXPECT_EQ(game.last_save_unix, static_cast<int64_t>(host.now));
    EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(), "changed"), 1);

    // A contract whose time ran out while away expires in the first second of play.
    game.tick(1.0);
    EXPECT_EQ(game.contracts.size(), 1u);
}

}  // namespace
}  // namespace brassvale

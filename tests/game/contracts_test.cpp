// The guild board: contracts made from the hold's income and smelting, their cooldowns, delivery,
// skipping and expiry.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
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

class ContractsTest : public testing::StartedGame {
  protected:
    std::shared_ptr<Contract> add(std::string metal = "", int64_t ingots = 0, double cost = 100,
                                  double time = 400) {
        auto c = std::make_shared<Contract>();
        c->client = "The Deep Watch";
        c->goods = "horseshoes";
        c->qty = 10;
        c->cost = cost;
        c->metal = std::move(metal);
        c->ingots = ingots;
        c->time = time;
        c->max_time = time;
        c->reward_gold = 150;
        c->reward_gems = 3;
        game.contracts.push_back(c);
        return c;
    }

    // One Copper Mine and one Smelter: copper ore 0.1/s, tin ore 0.03/s, smelting 0.15 ore/s,
    // so Copper, Tin and Bronze can be smelted and the hold earns 9 gold a second.
    void copper_and_tin_hold() {
        game.owned["copper_mine"] = 1;
        game.owned["smelter"] = 1;
    }
};

// Runs whole frames of the model until the board changes; returns the seconds that took.
double seconds_until_contract(Game& game, double frame) {
    const size_t before = game.contracts.size();
    double t = 0;
    while (game.contracts.size() == before && t < 100) {
        game.tick(frame);
        t += frame;
    }
    return t;
}

TEST(ContractTiming, FirstContractThreeSecondsAfterAFreshStart) {
    FakeHost host;
    Game game(host);
    game.start();
    EXPECT_DOUBLE_EQ(game.contract_cooldown, 3.0);
    EXPECT_DOUBLE_EQ(seconds_until_contract(game, 0.25), 3.0);
    EXPECT_GE(game.contract_cooldown, 90.0);
    EXPECT_LE(game.contract_cooldown, 150.0);
}

TEST(ContractTiming, FirstContractFiveSecondsAfterADelve) {
    FakeHost host;
    Game game(host);
    game.start();
    game.tick(3.0);
    ASSERT_EQ(game.contracts.size(), 1u);
    game._reset_run_state();
    EXPECT_TRUE(game.contracts.empty());
    EXPECT_DOUBLE_EQ(seconds_until_contract(game, 0.25), 5.0);
}

TEST_F(ContractsTest, NoIncomeGivesTheSmallestContract) {
    // cost r, duration, client, goods, qty; no metal roll without smelting.
    draws.push({0.5, 0.0, 0.0, 0.9999, 0.0});
    game._new_contract();
    ASSERT_EQ(game.contracts.size(), 1u);
    const Contract& c = *game.contracts[0];
    EXPECT_DOUBLE_EQ(c.cost, 60.0);  // max(60, 10 taps of 2 gold)
    EXPECT_DOUBLE_EQ(c.reward_gold, 90.0);
    EXPECT_EQ(c.reward_gems, 2);  // tier 1: ceil(1.5)
    EXPECT_EQ(c.metal, "");
    EXPECT_EQ(c.ingots, 0);
    EXPECT_DOUBLE_EQ(c.time, 360.0);
    EXPECT_DOUBLE_EQ(c.max_time, 360.0);
    EXPECT_EQ(c.client, "The King's Guard");
    EXPECT_EQ(c.goods, "bear traps");
    EXPECT_EQ(c.qty, 3);
    EXPECT_EQ(log.lines, Lines{"contract_changed"});
    EXPECT_EQ(draws.left(), 0u);
}

TEST_F(ContractsTest, IncomeAndTapPowerSetTheCost) {
    game.owned["copper_mine"] = 10;  // 10 gold a second, digs ore but cannot smelt it
    draws.push({0.5, 1.0 / 3, 0.5, 0.5, 0.5});
    game._new_contract();
    const Contract& c = *game.contracts[0];
    // r = 105: 10 x 105 + 10 taps of 2.1 gold = 1071, tier 2.
    EXPECT_DOUBLE_EQ(c.cost, 1071.0);
    EXPECT_DOUBLE_EQ(c.reward_gold, 1606.0);  // floor(1071 x 1.5)
    EXPECT_EQ(c.reward_gems, 2);              // ceil(1 + 0.5 x 2)
    EXPECT_EQ(c.metal, "");
    EXPECT_DOUBLE_EQ(c.time, 480.0);
    EXPECT_EQ(c.client, Game::CONTRACT_CLIENTS[7]);
    EXPECT_EQ(c.goods, Game::CONTRACT_GOODS[10]);
    EXPECT_EQ(c.qty, 32);  // 3 + floor(0.5 x 58)
    EXPECT_EQ(draws.left(), 0u);
}

TEST_F(ContractsTest, WithoutSmeltingEveryContractIsGoldOnly) {
    game.owned["copper_mine"] = 5;
    game.owned["iron_forge"] = 0;
    game.rng = Random();  // real chance: no roll can ask for a metal
    for (int i = 0; i < 50; ++i) {
        game.contracts.clear();
        game._new_contract();
        EXPECT_EQ(game.contracts[0]->metal, "");
        EXPECT_EQ(game.contracts[0]->ingots, 0);
    }
}

TEST_F(ContractsTest, MetalContractFromTheOpenMetals) {
    copper_and_tin_hold();
    // cost r = 60, metal roll, pick Bronze (third of three open), ingot span 210, duration, ...
    draws.push({0.0, 0.79, 0.9, 0.5, 0.0, 0.0, 0.0, 0.0});
    game._new_contract();
    const Contract& c = *game.contracts[0];
    EXPECT_EQ(c.metal, "bronze");
    // Bronze needs 4 ore a unit: 0.15 / 4 = 0.0375, held to 0.03 by tin ore; x 210 = 6.3.
    EXPECT_EQ(c.ingots, 6);
    // 9 gold a second x 60 + 10 taps of 2.09 = 560.9; bonus 1.35.
    EXPECT_DOUBLE_EQ(c.cost, 560.0);
    EXPECT_DOUBLE_EQ(c.reward_gold, 1135.0);  // floor(560.9 x 1.5 x 1.35), from the unfloored cost
    EXPECT_EQ(c.reward_gems, 3);              // tier 1: ceil(1.5 x 1.35)
    EXPECT_EQ(draws.left(), 0u);
}

TEST_F(ContractsTest, MetalRollOfPointEightOrMoreAsksForGold) {
    copper_and_tin_hold();
    draws.push({0.0, 0.8, 0.0, 0.0, 0.0, 0.0});
    game._new_contract();
    EXPECT_EQ(game.contracts[0]->metal, "");
    EXPECT_EQ(game.contracts[0]->reward_gems, 2);
    EXPECT_EQ(draws.left(), 0u);
}

TEST_F(ContractsTest, IngotCountFollowsTheScarcestSupplyAndIsAtLeastFive) {
    copper_and_tin_hold();
    draws.push({0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0});
    game._new_contract();
    EXPECT_EQ(game.contracts[0]->metal, "copper");
    // Smelting could make 0.15 / 2 a second, but copper ore makes only 0.1 / 2; x 120 = 6.
    EXPECT_EQ(game.contracts[0]->ingots, 6);

    game.contracts.clear();
    game.owned["copper_mine"] = 0;
    game.owned["prospector"] = 1;  // copper ore 0.02 a second: 0.01 x 120 = 1.2 ingots
    draws.push({0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0});
    game._new_contract();
    EXPECT_EQ(game.contracts[0]->metal, "copper");
    EXPECT_EQ(game.contracts[0]->ingots, 5);
}

TEST_F(ContractsTest, NoTwoContractsAskForOneMetal) {
    copper_and_tin_hold();
    add("copper", 5);
    add("tin", 5);
    // Only Bronze is open: the pick still takes its one draw.
    draws.push({0.0, 0.0, 0.99, 0.0, 0.0, 0.0, 0.0, 0.0});
    game._new_contract();
    EXPECT_EQ(game.contracts.back()->metal, "bronze");
    EXPECT_EQ(draws.left(), 0u);

    // Every smeltable metal is taken: no metal roll at all.
    draws.push({0.0, 0.0, 0.0, 0.0, 0.0});
    game._new_contract();
    EXPECT_EQ(game.contracts.back()->metal, "");
    EXPECT_EQ(draws.left(), 0u);
}

TEST_F(ContractsTest, SwitchedOffSmeltingStillCounts) {
    copper_and_tin_hold();
    game.smelt_off["copper"] = true;
    draws.push({0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0});
    game._new_contract();
    EXPECT_EQ(game.contracts[0]->metal, "copper");
}

TEST_F(ContractsTest, LaterMetalsPayAHigherBonus) {
    // A hold that digs and smelts everything: each metal's bonus is 1.15 + 0.1 per table place.
    for (const BuildingDef& b : Game::BUILDINGS)
        game.owned[std::string(b.id)] = 1;
    for (size_t i = 0; i < Game::METALS.size(); ++i) {
        SCOPED_TRACE(Game::METALS[i].id);
        game.contracts.clear();
        game.gold = 0;
        const double pick = (static_cast<double>(i) + 0.5) / 8.0;
        draws.push({0.0, 0.0, pick, 0.0, 0.0, 0.0, 0.0, 0.0});
        const double gps = game.gps();
        const double cost = gps * 60 + game.tap_power() * 10;
        game._new_contract();
        const Contract& c = *game.contracts[0];
        EXPECT_EQ(c.metal, Game::METALS[i].id);
        const double bonus = 1.15 + 0.1 * static_cast<double>(i);
        EXPECT_DOUBLE_EQ(c.reward_gold, std::floor(cost * 1.5 * bonus));
    }
}

TEST_F(ContractsTest, IncomePastTheLargestDoubleStaysFiniteAndUnaffordable) {
    game.owned["deep_delve"] = 1;
    game.milestones["deep_delve"] = 1015;
    draws.push({0.5, 0.0, 0.0, 0.0, 0.0});
    game._new_contract();
    const Contract& c = *game.contracts[0];
    EXPECT_TRUE(std::isfinite(c.cost));
    EXPECT_TRUE(std::isfinite(c.reward_gold));
    EXPECT_EQ(c.reward_gems, 7);  // tier 12
    game.gold = std::numeric_limits<double>::max();
    EXPECT_FALSE(game.can_fulfil(game.contracts[0]));
}

TEST_F(ContractsTest, DeliveryPaysAndRunsTheChecks) {
    game.gold = 500;
    game.ingots["tin"] = 12;
    const auto c = add("tin", 10, 100);
    game.contract_cooldown = 4;
    EXPECT_TRUE(game.can_fulfil(c));
    EXPECT_TRUE(game.fulfil(c));
    EXPECT_DOUBLE_EQ(game.gold, 500 - 100 + 150);
    EXPECT_DOUBLE_EQ(game.all_time_gold, 150);  // the cost is a spending
    EXPECT_EQ(game.ingots_of("tin"), 2);
    EXPECT_EQ(game.gems, 3 + 5);  // the reward, then "Open for Business"
    EXPECT_DOUBLE_EQ(game.xp, 60 - 60);
    EXPECT_EQ(game.level, 2);
    EXPECT_EQ(game.stats["contracts"], 1);
    EXPECT_TRUE(game.contracts.empty());
    EXPECT_DOUBLE_EQ(game.contract_cooldown, 30);
    EXPECT_EQ(log.lines, (Lines{"level_up:2", "changed", "contract_changed",
                                "achievement:Open for Business"}));
}

TEST_F(ContractsTest, DeliveryFromTheBoardsOwnSlot) {
    game.gold = 100;
    add();
    EXPECT_TRUE(game.fulfil(game.contracts[0]));
    EXPECT_TRUE(game.contracts.empty());
}

TEST_F(ContractsTest, RefusedDeliveriesChangeNothing) {
    struct Case {
        const char* why;
        double gold;
        int64_t tin;
        bool on_board;
    };
    const std::vector<Case> cases = {
        {"gold short", 99, 10, true},
        {"ingots short", 100, 9, true},
        {"not on the board", 1000, 100, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.why);
        game.contracts.clear();
        game.gold = k.gold;
        game.ingots["tin"] = k.tin;
        game.contract_cooldown = 7;
        const auto c = add("tin", 10, 100);
        if (!k.on_board) game.contracts.clear();
        log.lines.clear();
        EXPECT_EQ(game.can_fulfil(c), !k.on_board);
        EXPECT_FALSE(game.fulfil(c));
        EXPECT_DOUBLE_EQ(game.gold, k.gold);
        EXPECT_EQ(game.ingots_of("tin"), k.tin);
        EXPECT_EQ(game.gems, 0);
        EXPECT_EQ(game.stats["contracts"], 0);
        EXPECT_DOUBLE_EQ(game.contract_cooldown, 7);
        EXPECT_TRUE(log.lines.empty());
    }
    EXPECT_FALSE(game.fulfil(nullptr));
    EXPECT_FALSE(game.can_fulfil(nullptr));
}

TEST_F(ContractsTest, AnExpiredCardIsRefused) {
    game.gold = 1000;
    const auto c = add("", 0, 100, 0.5);
    game._tick_contract(1.0);
    ASSERT_TRUE(game.contracts.empty());
    EXPECT_TRUE(game.can_fulfil(c));  // the purse could pay, but the card is gone
    EXPECT_FALSE(game.fulfil(c));
    EXPECT_DOUBLE_EQ(game.gold, 1000);
}

TEST_F(ContractsTest, ACopyOfAContractIsNotTheContract) {
    game.gold = 1000;
    const auto c = add();
    const auto copy = std::make_shared<Contract>(*c);
    EXPECT_FALSE(game.fulfil(copy));
    EXPECT_EQ(game.contracts.size(), 1u);
}

TEST_F(ContractsTest, ExpiryDropsOnlyTheRunOutContracts) {
    const auto a = add("", 0, 100, 5);
    const auto b = add("", 0, 100, 1.0);  // reaches exactly 0
    const auto c = add("", 0, 100, 7);
    game.contract_cooldown = 3;
    game._tick_contract(1.0);
    EXPECT_EQ(game.contracts, (std::vector<std::shared_ptr<Contract>>{a, c}));
    EXPECT_DOUBLE_EQ(a->time, 4.0);
    // Raised to 20, then the free slot runs it down in the same step.
    EXPECT_DOUBLE_EQ(game.contract_cooldown, 19.0);
    EXPECT_EQ(log.lines, Lines{"contract_changed"});
}

TEST_F(ContractsTest, ExpiryKeepsALongerCooldown) {
    add("", 0, 100, 0.5);
    game.contract_cooldown = 100;
    game._tick_contract(1.0);
    EXPECT_DOUBLE_EQ(game.contract_cooldown, 99.0);
}

TEST_F(ContractsTest, FullBoardHoldsTheCooldown) {
    add();
    add();
    add();
    game.contract_cooldown = 2;
    game._tick_contract(5.0);
    EXPECT_DOUBLE_EQ(game.contract_cooldown, 2.0);
    EXPECT_EQ(game.contracts.size(), 3u);
    EXPECT_EQ(draws.taken(), 0);

    // A delivery from the full board: the next one comes no sooner than 30 s later.
    game.gold = 1000;
    ASSERT_TRUE(game.fulfil(game.contracts[1]));
    EXPECT_DOUBLE_EQ(game.contract_cooldown, 30.0);
}

TEST_F(ContractsTest, ArrivalDrawsTheNextCooldown) {
    game.contract_cooldown = 0.5;
    draws.push({0.0, 0.0, 0.0, 0.0, 0.0, 0.25});
    game._tick_contract(0.5);
    EXPECT_EQ(game.contracts.size(), 1u);
    EXPECT_DOUBLE_EQ(game.contract_cooldown, 90 + 60 * 0.25);
    EXPECT_EQ(draws.left(), 0u);
}

TEST_F(ContractsTest, SkipSetsTheCooldownToTwenty) {
    for (double before : {5.0, 140.0}) {
        SCOPED_TRACE(before);
        const auto c = add();
        game.contract_cooldown = before;
        log.lines.clear();
        game.skip_contract(c);
        EXPECT_TRUE(game.contracts.empty());
        EXPECT_DOUBLE_EQ(game.contract_cooldown, 20.0);
        EXPECT_DOUBLE_EQ(game.gold, 0.0);
        EXPECT_EQ(log.lines, Lines{"contract_changed"});
    }
}

TEST_F(ContractsTest, SkippingACardNoLongerOnTheBoardLeavesTheBoardAlone) {
    const auto kept = add();
    const auto gone = std::make_shared<Contract>(*kept);
    game.contract_cooldown = 140;
    game.skip_contract(gone);
    EXPECT_EQ(game.contracts.size(), 1u);
    EXPECT_EQ(game.contracts[0], kept);
    // The skip still resets the wait, as a skip always does.
    EXPECT_DOUBLE_EQ(game.contract_cooldown, 20.0);
    EXPECT_EQ(log.lines, Lines{"contract_changed"});
}

TEST_F(ContractsTest, IngotsAreNotReserved) {
    game.level = 5;
    game.gold = 10000;
    game.ingots["bronze"] = 15;
    const auto c = add("bronze", 15, 100);
    EXPECT_TRUE(game.can_fulfil(c));
    ASSERT_TRUE(game.send_expedition(game.expedition("warrens")));
    EXPECT_FALSE(game.can_fulfil(c));
    EXPECT_FALSE(game.fulfil(c));
    game.ingots["bronze"] = 15;
    EXPECT_TRUE(game.fulfil(c));
}

}  // namespace
}  // namespace brassvale

// Mining, smelting, the smelting switches and the rate cache.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "game/game.h"
#include "support/fake_host.h"
#include "support/signal_log.h"

namespace brassvale {
namespace {

using testing::FakeHost;
using testing::SignalLog;

class MetalsTest : public ::testing::Test {
  protected:
    MetalsTest() { game.start(); }

    FakeHost host;
    Game game{host};
};

TEST_F(MetalsTest, OreRatesAddEveryBuildingAndHalfTheBasePerMastery) {
    game.owned["prospector"] = 10;  // 0.02 copper each
    game.owned["copper_mine"] = 2;  // 0.1 copper and 0.03 tin each
    game.milestones["copper_mine"] = 1;
    game.owned["iron_forge"] = 3;  // smelts 0.2, digs 0.05 iron and 0.03 coal
    game.milestones["iron_forge"] = 2;
    game.owned["smelter"] = 4;  // smelts 0.15
    EXPECT_NEAR(game.ore_rate("copper"), 10 * 0.02 + 2 * 1.5 * 0.1, 1e-12);
    EXPECT_NEAR(game.ore_rate("tin"), 2 * 1.5 * 0.03, 1e-12);
    EXPECT_NEAR(game.ore_rate("iron"), 3 * 2 * 0.05, 1e-12);
    EXPECT_NEAR(game.ore_rate("coal"), 3 * 2 * 0.03, 1e-12);
    EXPECT_DOUBLE_EQ(game.ore_rate("adamant"), 0);
    EXPECT_DOUBLE_EQ(game.ore_rate("bronze"), 0);  // a metal, not an ore
    EXPECT_NEAR(game.smelt_capacity(), 3 * 2 * 0.2 + 4 * 0.15, 1e-12);
}

TEST_F(MetalsTest, RateCacheRebuildsOnlyWhenCountsOrMasteriesChange) {
    game.owned["prospector"] = 10;
    ASSERT_NEAR(game.ore_rate("copper"), 0.2, 1e-12);
    const int64_t sig = game._rates_sig;
    EXPECT_NE(sig, -1);
    // Nothing else invalidates it: an unchanged hold reads the cached table.
    game._ore_rates["copper"] = 42;
    EXPECT_DOUBLE_EQ(game.ore_rate("copper"), 42);
    EXPECT_EQ(game._rates_sig, sig);
    game.milestones["prospector"] = 1;
    EXPECT_NEAR(game.ore_rate("copper"), 0.3, 1e-12);
    EXPECT_NE(game._rates_sig, sig);
    game.owned["prospector"] = 11;
    EXPECT_NEAR(game.ore_rate("copper"), 11 * 0.03, 1e-12);
}

// Holds that once summed to the same signature must still read their own rates: 5 Prospectors
// with 155 Rune Anvils, then a delve that leaves only the 10 Prospectors of Dwarven Memory.
TEST_F(MetalsTest, RatesFollowTheHoldAcrossADelveThatLeavesADifferentHold) {
    game.add_gold(1e17);
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(game.buy_building("prospector"));
    for (int i = 0; i < 155; ++i)
        ASSERT_TRUE(game.buy_building("rune_anvil"));
    game.tick(0.1);
    ASSERT_NEAR(game.ore_rate("titanium"), 155 * 0.03, 1e-9);
    ASSERT_NEAR(game.ore_rate("copper"), 5 * 0.02, 1e-12);

    game.runestones = 6;
    const RunePerkDef& memory =
        *std::find_if(Game::RUNE_PERKS.begin(), Game::RUNE_PERKS.end(),
                      [](const RunePerkDef& p) { return p.id == "memory"; });
    ASSERT_TRUE(game.buy_perk(memory));
    ASSERT_TRUE(game.buy_perk(memory));
    ASSERT_TRUE(game.can_prestige());
    game.prestige();
    ASSERT_EQ(game.count("prospector"), 10);
    ASSERT_EQ(game.count("rune_anvil"), 0);

    EXPECT_DOUBLE_EQ(game.ore_rate("titanium"), 0);
    EXPECT_NEAR(game.ore_rate("copper"), 10 * 0.02, 1e-12);
    game.tick(1.0);
    EXPECT_EQ(game.ore.count("titanium"), 0u);
    EXPECT_NEAR(game.ore_of("copper"), 10 * 0.02, 1e-12);
}

// A full reset empties the hold; the rates follow at once.
TEST_F(MetalsTest, RatesFollowTheHoldThroughAFullReset) {
    game.owned["prospector"] = 5;
    game.owned["rune_anvil"] = 155;
    game.owned["smelter"] = 2;
    ASSERT_NEAR(game.ore_rate("titanium"), 155 * 0.03, 1e-9);
    game.reset_all();
    EXPECT_DOUBLE_EQ(game.ore_rate("titanium"), 0);
    EXPECT_DOUBLE_EQ(game.ore_rate("copper"), 0);
    EXPECT_DOUBLE_EQ(game.smelt_capacity(), 0);
}

TEST_F(MetalsTest, SignatureWrapsWithoutOverflowing) {
    // Counts from a damaged save: the signature wraps, the rates stay finite.
    for (const BuildingDef& b : Game::BUILDINGS) {
        game.owned[std::string(b.id)] = std::numeric_limits<int64_t>::max();
        game.milestones[std::string(b.id)] = std::numeric_limits<int64_t>::max();
    }
    EXPECT_TRUE(std::isfinite(game.ore_rate("copper")));
    EXPECT_TRUE(std::isfinite(game.smelt_capacity()));
    EXPECT_GT(game.smelt_capacity(), 0);
}

TEST_F(MetalsTest, RecipeOre) {
    EXPECT_DOUBLE_EQ(game.recipe_ore("copper"), 2);
    EXPECT_DOUBLE_EQ(game.recipe_ore("bronze"), 4);
    EXPECT_DOUBLE_EQ(game.recipe_ore("steel"), 3);
    EXPECT_DOUBLE_EQ(game.recipe_ore("titanium"), 3);
    EXPECT_DOUBLE_EQ(game.recipe_ore("coal"), 0);  // an ore, not a metal
}

TEST_F(MetalsTest, UnlockedAndPossible) {
    struct Case {
        std::string name;
        IdMap<int64_t> owned;
        IdMap<double> ore;
        IdMap<int64_t> ingots;
        std::string id;
        bool ore_unlocked, possible, metal_unlocked;
    };
    const std::vector<Case> cases = {
        {"nothing", {}, {}, {}, "copper", false, false, false},
        {"dug", {{"prospector", 1}}, {}, {}, "copper", true, true, true},
        {"stock for one ingot", {}, {{"copper", 2}}, {}, "copper", true, true, true},
        {"stock short of one ingot", {}, {{"copper", 1.99}}, {}, "copper", true, false, false},
        {"an ingot in stock", {}, {}, {{"copper", 1}}, "copper", false, false, true},
        {"bronze without tin", {{"prospector", 1}}, {}, {}, "bronze", false, false, false},
        {"bronze with tin in stock",
         {{"prospector", 1}},
         {{"tin", 1}},
         {},
         "bronze",
         true,
         true,
         true},
        {"a name that is no metal", {}, {}, {}, "goblin", false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeHost h;
        Game g(h);
        g.owned = c.owned;
        g.ore = c.ore;
        g.ingots = c.ingots;
        // ore_unlocked is asked about the recipe's last ore (or the id itself).
        const auto& recipe = g.metal(c.id).recipe;
        const std::string_view ore_id =
            recipe.empty() ? std::string_view(c.id) : recipe.back().first;
        EXPECT_EQ(g.ore_unlocked(ore_id), c.ore_unlocked);
        EXPECT_EQ(g.recipe_possible(c.id), c.possible);
        EXPECT_EQ(g.metal_unlocked(c.id), c.metal_unlocked);
        EXPECT_EQ(g.smelting(c.id), c.possible);
        g.smelt_off[c.id] = true;
        EXPECT_FALSE(g.smelting(c.id));
    }
}

TEST_F(MetalsTest, SwitchTogglesSmeltingAndAlwaysEmitsChanged) {
    game.ore["copper"] = 10;
    SignalLog log(game);
    game.set_smelt_enabled("copper", false);
    EXPECT_EQ(game.smelt_off.count("copper"), 1u);
    EXPECT_FALSE(game.smelting("copper"));
    game.set_smelt_enabled("copper", false);
    EXPECT_EQ(game.smelt_off.size(), 1u);
    game.set_smelt_enabled("copper", true);
    EXPECT_TRUE(game.smelt_off.empty());
    EXPECT_TRUE(game.smelting("copper"));
    game.set_smelt_enabled("copper", true);
    EXPECT_EQ(log.lines, std::vector<std::string>(4, "changed"));
}

TEST_F(MetalsTest, AnyKeyInSmeltOffSwitchesTheMetalOff) {
    game.ore["copper"] = 10;
    game.smelt_off["copper"] = false;  // only the presence of the key counts
    EXPECT_FALSE(game.smelting("copper"));
}

TEST_F(MetalsTest, WorkedExampleServesEarlierMetalsFirst) {
    // One Smelter (0.15 ore/s) and one Prospector (0.02 copper/s); tin plentiful in stock.
    game.owned["smelter"] = 1;
    game.owned["prospector"] = 1;
    game.ore["copper"] = 0.04375 - 0.02;  // half the copper demand once this second is dug
    game.ore["tin"] = 100;
    game._tick_metals(1.0);

    // share 0.05: want 0.025 Copper, 0.025 Tin, 0.0125 Bronze; demand 0.0875 copper, 0.0625 tin.
    const double copper_made = 0.025 * 0.5;
    const double tin_made = 0.025;
    const double copper_left = 0.04375 - copper_made * 2;  // 0.01875
    const double bronze_made = 0.0125 * (copper_left / 0.0875);
    EXPECT_NEAR(copper_left / 0.0875, 3.0 / 14.0, 1e-12);
    EXPECT_NEAR(game._ingot_frac["copper"], copper_made, 1e-12);
    EXPECT_NEAR(game._ingot_frac["tin"], tin_made, 1e-12);
    EXPECT_NEAR(game._ingot_frac["bronze"], bronze_made, 1e-12);
    // delta 1 makes the smoothing factor 1: the rates are this step's output.
    EXPECT_NEAR(game.ingot_rate("copper"), copper_made, 1e-12);
    EXPECT_NEAR(game.ingot_rate("tin"), tin_made, 1e-12);
    EXPECT_NEAR(game.ingot_rate("bronze"), bronze_made, 1e-12);
    EXPECT_DOUBLE_EQ(game.ingot_rate("iron"), 0);
    EXPECT_NEAR(game.ore_of("copper"), copper_left - bronze_made * 3, 1e-12);
    EXPECT_NEAR(game.ore_of("tin"), 100 - tin_made * 2 - bronze_made, 1e-12);
    EXPECT_TRUE(game.ingots.empty() || game.ingots_of("copper") == 0);
}

TEST_F(MetalsTest, ADugMetalWithoutStockKeepsItsShare) {
    // One Iron Forge: capacity 0.2, digs iron 0.05 and coal 0.03. Copper only from stock.
    game.owned["iron_forge"] = 1;
    game.ore["copper"] = 100;
    game._tick_metals(1.0);
    // Copper, Iron and Steel are active; each has a third of the capacity.
    const double share = 0.2 / 3;
    EXPECT_NEAR(game.ingot_rate("copper"), share / 2, 1e-12);  // not more: no hand-me-downs
    EXPECT_GT(game.ingot_rate("iron"), 0);
    EXPECT_LT(game.ingot_rate("iron"), share / 2);
    EXPECT_GE(game.ore_of("iron"), 0);
}

TEST_F(MetalsTest, UndugOreSmeltsOnlyFromAWholeRecipeInStock) {
    game.owned["smelter"] = 10;  // capacity 1.5
    game.ore["titanium"] = 3.2;
    game._tick_metals(1.0);  // titanium is the only metal possible: 0.5 ingots
    EXPECT_NEAR(game._ingot_frac["titanium"], 0.5, 1e-12);
    EXPECT_NEAR(game.ore_of("titanium"), 1.7, 1e-12);
    EXPECT_FALSE(game.smelting("titanium"));
    game._tick_metals(1.0);
    EXPECT_NEAR(game.ore_of("titanium"), 1.7, 1e-12);
    EXPECT_NEAR(game._ingot_frac["titanium"], 0.5, 1e-12);
}

TEST_F(MetalsTest, FractionsCarryIntoWholeIngots) {
    // Copper alone (no tin for Bronze), half the capacity of one Smelter per ingot unit.
    game.owned["smelter"] = 1;
    game.ore["copper"] = 100;
    const int64_t ingots_before = game.stats["ingots"];
    game._tick_metals(0.4 * 2 / 0.15);
    EXPECT_EQ(game.ingots_of("copper"), 0);
    EXPECT_NEAR(game._ingot_frac["copper"], 0.4, 1e-12);
    game._tick_metals(0.7 * 2 / 0.15);
    EXPECT_EQ(game.ingots_of("copper"), 1);
    EXPECT_NEAR(game._ingot_frac["copper"], 0.1, 1e-12);
    EXPECT_EQ(game.stats["ingots"], ingots_before + 1);
}

TEST_F(MetalsTest, WithoutSmeltingOreAccruesAndRatesDecay) {
    game.owned["prospector"] = 50;  // 1 copper ore per second
    game._ingot_rates["copper"] = 1.0;
    game._tick_metals(0.25);
    EXPECT_NEAR(game.ore_of("copper"), 0.25, 1e-12);
    EXPECT_TRUE(game.ingots.empty() || game.ingots_of("copper") == 0);
    EXPECT_NEAR(game.ingot_rate("copper"), 0.5, 1e-12);  // k = 0.5
    EXPECT_DOUBLE_EQ(game.ingot_rate("tin"), 0);
    EXPECT_EQ(game.ore.count("tin"), 0u);  // no entry for ore nobody digs
}

TEST_F(MetalsTest, LongStepsMineBeforeTheySmelt) {
    // Time away: one long step digs the whole span and smelts from it at once.
    game.owned["copper_mine"] = 10;  // 1 copper, 0.3 tin per second
    game.owned["smelter"] = 2;       // 0.3 ore per second
    game._tick_metals(3600);
    EXPECT_GT(game.ingots_of("copper"), 0);
    EXPECT_GT(game.ingots_of("tin"), 0);
    EXPECT_GT(game.ingots_of("bronze"), 0);
    // k = 1: the displayed rates jump to the step's average.
    const double made_per_s = 0.3 / 3 / 2;
    EXPECT_NEAR(game.ingot_rate("copper"), made_per_s, 1e-9);
}

TEST_F(MetalsTest, NoTimeChangesNothing) {
    game.owned["copper_mine"] = 3;
    game.owned["smelter"] = 1;
    game.ore["copper"] = 5;
    game._ingot_rates["copper"] = 0.3;
    const auto ore = game.ore;
    const auto rates = game._ingot_rates;
    const auto stats = game.stats;
    for (double delta : {0.0, -1.0, std::nan("")}) {
        game._tick_metals(delta);
        EXPECT_EQ(game.ore, ore) << delta;
        EXPECT_EQ(game._ingot_rates, rates) << delta;
        EXPECT_TRUE(game._ingot_frac.empty()) << delta;
        EXPECT_TRUE(game.ingots.empty()) << delta;
        EXPECT_EQ(game.stats, stats) << delta;
    }
}

TEST_F(MetalsTest, StocksNeverGoBelowZero) {
    game.owned["dragonfire_furnace"] = 50;  // far more capacity than ore
    game.owned["prospector"] = 1;
    game.owned["iron_forge"] = 1;
    game.ore["tin"] = 0.5;
    for (int i = 0; i < 120; ++i)
        game._tick_metals(1.0 / 60);
    for (const OreDef& o : Game::ORES)
        EXPECT_GE(game.ore_of(o.id), 0) << o.id;
    for (const auto& [id, f] : game._ingot_frac) {
        EXPECT_GE(f, 0) << id;
        EXPECT_LT(f, 1) << id;
    }
}

TEST_F(MetalsTest, SwitchedOffMetalsLeaveTheirShareToTheOthers) {
    game.owned["smelter"] = 2;  // capacity 0.3
    game.ore["copper"] = 100;
    game.ore["tin"] = 100;
    game.set_smelt_enabled("bronze", false);
    game._tick_metals(1.0);
    EXPECT_NEAR(game.ingot_rate("copper"), 0.3 / 2 / 2, 1e-12);
    EXPECT_NEAR(game.ingot_rate("tin"), 0.3 / 2 / 2, 1e-12);
    EXPECT_DOUBLE_EQ(game.ingot_rate("bronze"), 0);
}

}  // namespace
}  // namespace brassvale

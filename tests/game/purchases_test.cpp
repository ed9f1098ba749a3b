// Prices and the seven kinds of purchase.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/game.h"
#include "support/fake_host.h"
#include "support/signal_log.h"

namespace brassvale {
namespace {

using testing::FakeHost;
using testing::SignalLog;

// Returns a reference into the game's own table, as the two lookups below do. An unknown id
// throws, so a misspelt name fails the test instead of passing as a refused purchase.
const GlobalUpgradeDef& upgrade(std::string_view id) {
    for (const GlobalUpgradeDef& u : Game::GLOBAL_UPGRADES)
        if (u.id == id) return u;
    throw std::invalid_argument("no such upgrade");
}

const ArtifactDef& artifact(std::string_view id) {
    for (const ArtifactDef& a : Game::ARTIFACTS)
        if (a.id == id) return a;
    throw std::invalid_argument("no such artifact");
}

const RunePerkDef& perk(std::string_view id) {
    for (const RunePerkDef& p : Game::RUNE_PERKS)
        if (p.id == id) return p;
    throw std::invalid_argument("no such perk");
}

// Everything a purchase may touch.
struct Snapshot {
    double gold, lifetime_gold, all_time_gold, xp;
    int64_t gems, gems_earned, runestones, runestones_earned, skill_points, hammers_owned, level;
    IdMap<int64_t> owned, milestones, global_tiers, artifact_levels, skill_levels, rune_levels,
        stats;
    IdMap<bool> achievements;

    // Copies every value, so the snapshot stays as it was while the game changes. A new member
    // needs an entry here as well as a declaration, or the comparison will not look at the game's
    // value.
    explicit Snapshot(const Game& g)
        : gold(g.gold),
          lifetime_gold(g.lifetime_gold),
          all_time_gold(g.all_time_gold),
          xp(g.xp),
          gems(g.gems),
          gems_earned(g.gems_earned),
          runestones(g.runestones),
          runestones_earned(g.runestones_earned),
          skill_points(g.skill_points),
          hammers_owned(g.hammers_owned),
          level(g.level),
          owned(g.owned),
          milestones(g.milestones),
          global_tiers(g.global_tiers),
          artifact_levels(g.artifact_levels),
          skill_levels(g.skill_levels),
          rune_levels(g.rune_levels),
          stats(g.stats),
          achievements(g.achievements) {}

    // Compares member by member, with exact equality for the doubles. That strictness suits
    // refusals, which must not touch a value even by a rounding error.
    bool operator==(const Snapshot&) const = default;
};

// All the XP gained since level 1.
double total_xp(const Game& g) {
    // xp holds only the progress within the current level, so the cost of each completed level is
    // added back. Level 2 with 20 XP gives 60 + 20 = 80.
    double total = g.xp;
    for (int64_t l = 1; l < g.level; ++l)
        total += Game::xp_for_level(l);
    return total;
}

// The literal rule: the closed form, then one unit down at a time, without any bound.
int64_t max_affordable_by_rule(const Game& g, std::string_view id) {
    // The unfloored price of the next unit. The sum of k units is base x (1.15^k - 1) / 0.15, and
    // solving that for k gives the logarithm below. With 203 gold and a base of 10, log(4.045) /
    // log(1.15) is just under 10, so k is 9.
    const double base = g.building(id).cost * g.discount() * std::pow(1.15, g.count(id));
    // Besides too little gold, this catches an infinite base price, since any finite gold is less
    // than infinity.
    if (g.gold < base) return 0;
    auto k =
        static_cast<int64_t>(std::floor(std::log(g.gold * (1.15 - 1) / base + 1) / std::log(1.15)));
    // Corrects a closed form that came out too high through rounding. It only ever steps down and
    // has no limit on the number of steps, so callers must avoid states where k becomes enormous.
    while (k > 0 && g.bulk_cost(id, k) > g.gold)
        --k;
    return k;
}

class PurchasesTest : public ::testing::Test {
  protected:
    // The members are initialised before this body runs, although they are declared further down,
    // so the game is ready to start here.
    PurchasesTest() { game.start(); }

    FakeHost host;
    Game game{host};
};

// ---- prices --------------------------------------------------------------------------------

TEST_F(PurchasesTest, BuildingPricesGrowByFifteenPercent) {
    // Indexed by units already owned. With 2 owned the price is 10 x 1.15^2 = 13.225, floored to
    // 13; with 5 owned it is 20.11, floored to 20.
    const std::vector<double> expected = {10, 11, 13, 15, 17, 20};
    for (size_t n = 0; n < expected.size(); ++n) {
        game.owned["prospector"] = static_cast<int64_t>(n);
        EXPECT_DOUBLE_EQ(game.building_cost("prospector"), expected[n]) << n << " owned";
    }
    // The loop left 5 units owned, and the bulk price starts from the current count. From zero,
    // ten units sum to about 203.04, and the total is floored once.
    game.owned["prospector"] = 0;
    EXPECT_DOUBLE_EQ(game.bulk_cost("prospector", 10), 203);
    EXPECT_DOUBLE_EQ(game.bulk_cost("prospector", 100), 78287496);
    EXPECT_DOUBLE_EQ(game.bulk_cost("prospector", 0), 0);
}

// Pins a one-gold gap between two ways of pricing the same unit. Rearranging either formula, even
// into one that is equal on paper, can shift the rounding and move a price.
TEST_F(PurchasesTest, SingleAndBulkPriceFloorDifferently) {
    // 100 x 1.15 is held as a little less than 115; the bulk formula lands on 115.
    game.owned["copper_mine"] = 1;
    EXPECT_DOUBLE_EQ(game.building_cost("copper_mine"), 114);
    EXPECT_DOUBLE_EQ(game.bulk_cost("copper_mine", 1), 115);
}

TEST_F(PurchasesTest, MasteryPricesGrowFivefold) {
    // Indexed by masteries already bought: 120 x 5^k, so 120 x 125 = 15000 after three.
    const std::vector<double> expected = {120, 600, 3000, 15000};
    for (size_t k = 0; k < expected.size(); ++k) {
        game.milestones["prospector"] = static_cast<int64_t>(k);
        EXPECT_DOUBLE_EQ(game.milestone_cost("prospector"), expected[k]) << k;
    }
    // The price of the twelfth mastery: 120 x 5^11. A thirteenth is refused in the tests further
    // down.
    game.milestones["prospector"] = 11;
    EXPECT_DOUBLE_EQ(game.milestone_cost("prospector"), 5859375000);
}

TEST_F(PurchasesTest, MasteryLoreAndCoinOfKingsLowerTheMasteryPrice) {
    game.skill_levels["mastery_lore"] = 5;
    game.artifact_levels["coin_kings"] = 10;
    // Together the two bonuses bring 120 down to 48, a factor of 0.4. The test fixes the combined
    // result, not the share of each.
    EXPECT_DOUBLE_EQ(game.milestone_cost("prospector"), 48);
}

TEST_F(PurchasesTest, GoldUpgradePrices) {
    struct Row {
        std::string_view id;
        std::vector<double> prices;
    };
    // The position in each list is the tier already held. Hammer prices rise 22-fold per tier and
    // ale prices 30-fold.
    for (const Row& row : {Row{"hammer", {100, 2200, 48400}}, Row{"ale", {500, 15000, 450000}}}) {
        for (size_t t = 0; t < row.prices.size(); ++t) {
            game.global_tiers[std::string(row.id)] = static_cast<int64_t>(t);
            EXPECT_DOUBLE_EQ(game.global_cost(upgrade(row.id)), row.prices[t]) << row.id << t;
        }
    }
}

TEST_F(PurchasesTest, ArtifactAndPerkPrices) {
    struct Row {
        std::string_view id;
        std::vector<int64_t> prices;
    };
    // These prices fit a growth of 1.6 per level, rounded up from the exact product and not from
    // the previous rounded price. For forge_bell, 20 x 1.6^3 = 81.92 gives 82, whereas 52 x 1.6
    // would give 84.
    for (const Row& row :
         {Row{"ember_heart", {8, 13, 21, 33, 53, 84}}, Row{"forge_bell", {20, 32, 52, 82, 132}}}) {
        for (size_t l = 0; l < row.prices.size(); ++l) {
            game.artifact_levels[std::string(row.id)] = static_cast<int64_t>(l);
            EXPECT_EQ(game.artifact_cost(artifact(row.id)), row.prices[l]) << row.id << l;
        }
    }
    // Perk prices rise by a fixed step instead of a factor: 1 per level for veins, 8 per level for
    // heirloom.
    for (const Row& row : {Row{"veins", {1, 2, 3}}, Row{"heirloom", {10, 18, 26, 34, 42}}}) {
        for (size_t l = 0; l < row.prices.size(); ++l) {
            game.rune_levels[std::string(row.id)] = static_cast<int64_t>(l);
            EXPECT_EQ(game.perk_cost(perk(row.id)), row.prices[l]) << row.id << l;
        }
    }
}

TEST_F(PurchasesTest, DiscountsLowerBuildingPrices) {
    game.global_tiers["ledger"] = 2;  // x 0.9
    game.owned["copper_mine"] = 2;
    EXPECT_DOUBLE_EQ(game.building_cost("copper_mine"),
                     std::floor(100 * std::pow(1.15, 2) * game.discount()));
    // The check above takes its factor from discount() itself and would pass even if that returned
    // 1. Two owned mines cost 132 without a discount, so this line proves that the ledger has an
    // effect.
    EXPECT_LT(game.building_cost("copper_mine"), 132);
}

// A new game already owns one hammer, so the count doubles as the index of the next row. An empty
// name means that there is none left.
TEST_F(PurchasesTest, NextHammerIsTheRowAfterTheLastOwned) {
    EXPECT_EQ(game.next_hammer().name, "Iron Hammer");
    game.hammers_owned = 5;
    EXPECT_EQ(game.next_hammer().name, "Starfall Hammer");
    game.hammers_owned = 6;
    EXPECT_TRUE(game.next_hammer().name.empty());
    // A count far past the end of the table must give the same empty answer and not an index out
    // of range.
    game.hammers_owned = 40;
    EXPECT_TRUE(game.next_hammer().name.empty());
}

// ---- how many at once ------------------------------------------------------------------------

TEST_F(PurchasesTest, MaxAffordableMeasuresAgainstTheUnflooredSum) {
    // Ten Prospectors cost 203 floored but a little over 203.03 unfloored.
    struct Case {
        double gold;
        int64_t expected;
    };
    // Two units sum to 10 + 11.5 = 21.5, so exactly 21.5 buys two. With 203 gold the answer is 9,
    // although bulk_cost shows 203 for ten, because the comparison uses the sum before flooring.
    for (const Case& c : {Case{0, 0}, Case{9.99, 0}, Case{10, 1}, Case{20.9, 1}, Case{21.5, 2},
                          Case{203, 9}, Case{203.04, 10}}) {
        game.gold = c.gold;
        EXPECT_EQ(game.max_affordable("prospector"), c.expected) << c.gold << " gold";
    }
}

TEST_F(PurchasesTest, MaxAffordableFollowsTheRuleAcrossTheRange) {
    const std::vector<int64_t> counts = {0, 1, 7, 60, 250, 999};
    for (const BuildingDef& b : Game::BUILDINGS) {
        for (int64_t n : counts) {
            game.owned[std::string(b.id)] = n;
            // Multiplying by 7.3 covers the range up to 1e300 in about 350 steps for each building
            // and count.
            for (double gold = 1; gold < 1e300; gold *= 7.3) {
                game.gold = gold;
                // An ASSERT stops at the first mismatch; with this many combinations, an EXPECT
                // could flood the output.
                ASSERT_EQ(game.max_affordable(b.id), max_affordable_by_rule(game, b.id))
                    << b.id << " owned " << n << " gold " << gold;
            }
        }
    }
}

TEST_F(PurchasesTest, MaxAffordableAtHugeGoldIsFiniteAndAffordable) {
    game.artifact_levels["coin_kings"] = 10;
    game.global_tiers["ledger"] = 8;  // the cheapest prices make the most units
    for (double gold : {1e300, DBL_MAX}) {
        for (const BuildingDef& b : Game::BUILDINGS) {
            game.gold = gold;
            const int64_t k = game.max_affordable(b.id);
            EXPECT_GT(k, 4000) << b.id;
            EXPECT_EQ(k, max_affordable_by_rule(game, b.id)) << b.id;
            EXPECT_LE(game.bulk_cost(b.id, k), gold) << b.id;
            // One more unit must be out of reach, which proves that k is the largest answer. Near
            // DBL_MAX that price may overflow to infinity, and the comparison still holds.
            EXPECT_GT(game.bulk_cost(b.id, k + 1), gold) << b.id;
        }
    }
}

// max_affordable_by_rule cannot serve as the reference here, because its unbounded walk is just
// what must not happen. The result is checked from both sides instead: k units fit the gold and k
// + 1 do not.
TEST_F(PurchasesTest, MaxAffordableStaysBoundedWhereTheClosedFormRunsAway) {
    // A damaged save can hold a negative count: the next unit is nearly free and the closed form
    // gives more units than an integer holds. Walking down one at a time would never end.
    game.owned["prospector"] = -3000;
    game.gold = 1e300;
    const int64_t k = game.max_affordable("prospector");
    EXPECT_GT(k, 0);
    EXPECT_LE(game.bulk_cost("prospector", k), game.gold);
    EXPECT_GT(game.bulk_cost("prospector", k + 1), game.gold);
}

TEST_F(PurchasesTest, PricesBeyondTheRangeOfRealsAreUnaffordable) {
    // 1.15^6000 is around 1e364, beyond what a double can hold, so the price becomes infinite.
    game.owned["deep_delve"] = 6000;
    game.gold = DBL_MAX;
    game.buy_amount = -1;
    EXPECT_TRUE(std::isinf(game.building_cost("deep_delve")));
    EXPECT_EQ(game.max_affordable("deep_delve"), 0);
    // MAX mode falls back to one unit when none is affordable, so an amount of 1 does not promise
    // that the purchase will succeed. buy_building has to refuse on the price.
    EXPECT_EQ(game.purchase_amount("deep_delve"), 1);
    SignalLog log(game);
    EXPECT_FALSE(game.buy_building("deep_delve"));
    EXPECT_EQ(game.gold, DBL_MAX);
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(PurchasesTest, MaxModeBuysThousandsAtHugeGoldAndKeepsGoldFinite) {
    game.buy_amount = -1;
    for (double gold : {1e300, DBL_MAX}) {
        // The game is shared by both passes, and the first leaves thousands of smelters behind.
        game.owned["smelter"] = 0;
        game.gold = gold;
        // Amount and price are read before buying, because the purchase changes both the gold and
        // the count they depend on.
        const int64_t k = game.max_affordable("smelter");
        const double price = game.bulk_cost("smelter", k);
        ASSERT_TRUE(game.buy_building("smelter"));
        EXPECT_EQ(game.count("smelter"), k);
        EXPECT_DOUBLE_EQ(game.gold, gold - price);
        EXPECT_TRUE(std::isfinite(game.gold));
        EXPECT_GE(game.gold, 0);
    }
}

TEST_F(PurchasesTest, PurchaseAmountFollowsTheBuyMode) {
    game.gold = 1000;
    struct Case {
        int64_t mode;
        int64_t expected;
    };
    const int64_t max = game.max_affordable("prospector");
    // If only one unit were affordable, the MAX cases could not be told apart from the fallback of
    // 1.
    ASSERT_GT(max, 1);
    // A positive mode is returned as it stands, affordable or not: 1000 gold buys only 19
    // Prospectors, yet mode 100 gives 100. Negative modes other than -1 also mean MAX.
    for (const Case& c :
         {Case{1, 1}, Case{10, 10}, Case{100, 100}, Case{7, 7}, Case{-1, max}, Case{-5, max}}) {
        game.buy_amount = c.mode;
        EXPECT_EQ(game.purchase_amount("prospector"), c.expected) << "mode " << c.mode;
    }
    // Three gold does not cover the first unit at 10, so MAX falls back to 1.
    game.gold = 3;
    game.buy_amount = -1;
    EXPECT_EQ(game.purchase_amount("prospector"), 1);
}

// ---- masteries -------------------------------------------------------------------------------

TEST_F(PurchasesTest, MasteryAvailability) {
    struct Case {
        int64_t units, bought;
        int64_t next;
        bool available;
    };
    // Each threshold is tried one unit short and then exactly met. After twelve masteries no
    // threshold is left, and next_milestone answers -1 however many units are owned.
    for (const Case& c : {Case{9, 0, 10, false}, Case{10, 0, 10, true}, Case{24, 1, 25, false},
                          Case{25, 1, 25, true}, Case{999, 11, 1000, false},
                          Case{1000, 11, 1000, true}, Case{5000, 12, -1, false}}) {
        game.owned["smelter"] = c.units;
        game.milestones["smelter"] = c.bought;
        EXPECT_EQ(game.next_milestone("smelter"), c.next) << c.units << "/" << c.bought;
        EXPECT_EQ(game.milestone_available("smelter"), c.available) << c.units << "/" << c.bought;
    }
}

// ---- successful purchases --------------------------------------------------------------------

TEST_F(PurchasesTest, BuyingBuildingsPaysAddsUnitsAndExperience) {
    game.buy_amount = 10;
    game.gold = 500;
    // Taken before the purchase, since owning ten more units raises the price of the next ten.
    const double price = game.bulk_cost("prospector", 10);
    SignalLog log(game);
    ASSERT_TRUE(game.buy_building("prospector"));
    EXPECT_DOUBLE_EQ(game.gold, 500 - price);
    // The gold was set directly and not earned, so both totals begin at zero; spending must not
    // move them either.
    EXPECT_DOUBLE_EQ(game.lifetime_gold, 0);
    EXPECT_DOUBLE_EQ(game.all_time_gold, 0);
    EXPECT_EQ(game.count("prospector"), 10);
    EXPECT_EQ(game.stats["buildings_bought"], 10);
    // 80 XP crosses the first level (60): its signals come before the purchase's own.
    EXPECT_EQ(game.level, 2);
    EXPECT_DOUBLE_EQ(game.xp, 20);
    // Guards the indexed reads below, which would run past the end of a shorter log.
    ASSERT_GE(log.lines.size(), 3u);
    EXPECT_EQ(log.lines[0], "level_up:2");
    EXPECT_EQ(log.lines[1], "changed");
    EXPECT_EQ(log.lines[2], "changed");
    // The achievement check runs last: ten buildings make a Foreman.
    EXPECT_EQ(log.lines.back(), "achievement:Foreman");
}

// The first unit gives 8 XP, short of the 60 needed for a level, so no level-up signals join in.
// Gold equal to the price is enough and leaves exactly zero.
TEST_F(PurchasesTest, BuyingWithoutALevelEmitsOneChanged) {
    game.gold = 10;
    SignalLog log(game);
    ASSERT_TRUE(game.buy_building("prospector"));
    EXPECT_DOUBLE_EQ(game.gold, 0);
    EXPECT_DOUBLE_EQ(game.xp, 8);
    EXPECT_EQ(log.lines, std::vector<std::string>{"changed"});
}

TEST_F(PurchasesTest, EveryKindOfPurchasePaysAndTakesEffect) {
    // setup puts the game one step before the purchase, buy performs it and must return true, and
    // check compares the result with the state after setup. xp is the total experience expected,
    // counted across levels.
    struct Case {
        std::string name;
        std::function<void(Game&)> setup;
        std::function<bool(Game&)> buy;
        std::function<void(const Game&, const Snapshot&)> check;
        double xp;
    };
    const std::vector<Case> cases = {
        {"mastery",
         [](Game& g) {
             g.owned["prospector"] = 10;
             g.gold = 150;
         },
         [](Game& g) { return g.buy_milestone("prospector"); },
         [](const Game& g, const Snapshot&) {
             EXPECT_DOUBLE_EQ(g.gold, 30);
             EXPECT_EQ(g.milestones.at("prospector"), 1);
             EXPECT_EQ(g.stats.at("masteries"), 1);
         },
         25},
        {"gold upgrade",
         [](Game& g) {
             g.gold = 2300;
             g.global_tiers["hammer"] = 1;
         },
         [](Game& g) { return g.buy_global(upgrade("hammer")); },
         [](const Game& g, const Snapshot&) {
             // At tier 1 the price is 2200, so 2300 - 2200 leaves 100.
             EXPECT_DOUBLE_EQ(g.gold, 100);
             EXPECT_EQ(g.global_tier("hammer"), 2);
         },
         25},
        {"hammer", [](Game& g) { g.gems = 15; }, [](Game& g) { return g.buy_hammer(); },
         [](const Game& g, const Snapshot& before) {
             EXPECT_EQ(g.gems, 5);
             // The earned total counts income only, so spending 10 gems lowers the balance and
             // leaves this alone. The perk case checks the same for runestones.
             EXPECT_EQ(g.gems_earned, before.gems_earned);
             EXPECT_EQ(g.hammers_owned, 2);
             EXPECT_EQ(g.hammer().name, "Iron Hammer");
         },
         100},
        {"artifact",
         [](Game& g) {
             g.gems = 20;
             g.artifact_levels["ember_heart"] = 1;
         },
         [](Game& g) { return g.buy_artifact(artifact("ember_heart")); },
         [](const Game& g, const Snapshot&) {
             // The second level costs 13 gems, so 20 - 13 leaves 7.
             EXPECT_EQ(g.gems, 7);
             EXPECT_EQ(g.artifact_level("ember_heart"), 2);
         },
         40},
        {"skill", [](Game& g) { g.skill_points = 2; },
         [](Game& g) { return g.buy_skill("keen_eye"); },
         [](const Game& g, const Snapshot&) {
             EXPECT_EQ(g.skill_points, 1);
             EXPECT_EQ(g.skill_level("keen_eye"), 1);
         },
         0},
        {"perk",
         [](Game& g) {
             g.runestones = 30;
             g.rune_levels["heirloom"] = 2;
         },
         [](Game& g) { return g.buy_perk(perk("heirloom")); },
         [](const Game& g, const Snapshot& before) {
             // With two levels held the price is 26, so 30 - 26 leaves 4.
             EXPECT_EQ(g.runestones, 4);
             EXPECT_EQ(g.runestones_earned, before.runestones_earned);
             EXPECT_EQ(g.perk_level("heirloom"), 3);
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case gets its own host and game instead of the fixture's, so XP and levels from
        // one purchase cannot carry over to the next.
        FakeHost h;
        Game g(h);
        g.start();
        c.setup(g);
        // Snapshot and log both come after setup, so the values it wrote and the signals it may
        // have caused are not counted as part of the purchase.
        const Snapshot before(g);
        SignalLog log(g);
        ASSERT_TRUE(c.buy(g));
        c.check(g, before);
        // Uses the total because xp alone restarts at a level-up: the hammer's 100 XP crosses the
        // first level at 60 and leaves only 40 showing.
        EXPECT_NEAR(total_xp(g), c.xp, 1e-9);
        EXPECT_DOUBLE_EQ(g.lifetime_gold, before.lifetime_gold);
        // The purchase's own changed, after the level-up's pair when its XP gained a level.
        std::vector<std::string> expected;
        // Only one level-up pair is built, so a case whose XP gained two levels at once would not
        // match.
        if (g.level > before.level) expected = {"level_up:" + std::to_string(g.level), "changed"};
        expected.push_back("changed");
        // The log may be longer than the expected list, since achievement signals can follow; only
        // the opening signals are compared. The size check keeps the range below from passing the
        // end.
        ASSERT_GE(log.lines.size(), expected.size());
        EXPECT_EQ(std::vector<std::string>(log.lines.begin(), log.lines.begin() + expected.size()),
                  expected);
    }
}

// ---- refusals --------------------------------------------------------------------------------

TEST_F(PurchasesTest, EveryRefusalChangesNothingAndEmitsNothing) {
    struct Case {
        std::string name;
        std::function<void(Game&)> setup;
        std::function<bool(Game&)> buy;
    };
    // Each setup leaves one condition unmet and provides the rest, so a refusal points to the
    // check named in the case. The shortfalls are as small as possible, such as 119 gold for a
    // price of 120 or 9 units where 10 are needed.
    const std::vector<Case> cases = {
        {"mode 100 with gold for 99",
         [](Game& g) {
             g.buy_amount = 100;
             // There is gold for 99 units but not for 100. A fixed mode is all or nothing: it must
             // not buy the units that would fit.
             g.gold = g.bulk_cost("prospector", 99) + 1;
         },
         [](Game& g) { return g.buy_building("prospector"); }},
        {"MAX mode short of one unit",
         [](Game& g) {
             g.buy_amount = -1;
             g.gold = 9;
         },
         [](Game& g) { return g.buy_building("prospector"); }},
        {"a name that is no building", [](Game& g) { g.gold = 1e9; },
         [](Game& g) { return g.buy_building("goblin_camp"); }},
        {"mastery at 9 units",
         [](Game& g) {
             g.owned["prospector"] = 9;
             g.gold = 1e9;
         },
         [](Game& g) { return g.buy_milestone("prospector"); }},
        {"mastery short of gold",
         [](Game& g) {
             g.owned["prospector"] = 10;
             g.gold = 119;
         },
         [](Game& g) { return g.buy_milestone("prospector"); }},
        {"thirteenth mastery",
         [](Game& g) {
             // Units and gold are both plentiful, so only the limit of twelve masteries can refuse
             // this one.
             g.owned["prospector"] = 5000;
             g.milestones["prospector"] = 12;
             g.gold = 1e300;
         },
         [](Game& g) { return g.buy_milestone("prospector"); }},
        {"gold upgrade at its last tier",
         [](Game& g) {
             g.global_tiers["rails"] = 6;
             g.gold = 1e300;
         },
         [](Game& g) { return g.buy_global(upgrade("rails")); }},
        {"gold upgrade short of gold", [](Game& g) { g.gold = 99; },
         [](Game& g) { return g.buy_global(upgrade("hammer")); }},
        {"seventh hammer",
         [](Game& g) {
             g.hammers_owned = 6;
             g.gems = 100000;
         },
         [](Game& g) { return g.buy_hammer(); }},
        {"hammer short of gems", [](Game& g) { g.gems = 9; },
         [](Game& g) { return g.buy_hammer(); }},
        {"artifact at max",
         [](Game& g) {
             g.artifact_levels["hourglass"] = 10;
             g.gems = 1000000;
         },
         [](Game& g) { return g.buy_artifact(artifact("hourglass")); }},
        {"artifact short of gems", [](Game& g) { g.gems = 7; },
         [](Game& g) { return g.buy_artifact(artifact("ember_heart")); }},
        {"skill without points", [](Game& g) { g.skill_points = 0; },
         [](Game& g) { return g.buy_skill("rhythm"); }},
        {"skill at level 5",
         [](Game& g) {
             g.skill_points = 9;
             g.skill_levels["rhythm"] = 5;
         },
         [](Game& g) { return g.buy_skill("rhythm"); }},
        {"a name that is no skill", [](Game& g) { g.skill_points = 9; },
         [](Game& g) { return g.buy_skill("juggling"); }},
        {"perk at max",
         [](Game& g) {
             g.rune_levels["heirloom"] = 5;
             g.runestones = 1000;
         },
         [](Game& g) { return g.buy_perk(perk("heirloom")); }},
        {"perk short of runestones", [](Game& g) { g.runestones = 9; },
         [](Game& g) { return g.buy_perk(perk("heirloom")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeHost h;
        Game g(h);
        g.start();
        c.setup(g);
        const Snapshot before(g);
        SignalLog log(g);
        EXPECT_FALSE(c.buy(g));
        // A second snapshot is compared with the first, so gold, counts, levels, experience and
        // statistics must all be exactly as setup left them.
        EXPECT_TRUE(Snapshot(g) == before);
        EXPECT_TRUE(log.lines.empty());
    }
}

}  // namespace
}  // namespace brassvale

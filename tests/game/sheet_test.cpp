// The multiplier sheet and income.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/game.h"
#include "support/fake_host.h"

namespace brassvale {
namespace {

// Tests write levels and counts straight into the game's fields and read the derived factors back,
// without starting the game or letting time pass. GoogleTest builds a new fixture for each test,
// so a level set in one does not reach the next.
class SheetTest : public ::testing::Test {
  protected:
    testing::FakeHost host;
    Game game{host};

    // Every upgrade, artifact, skill and perk at its highest level.
    void max_everything() {
        // The tables differ in where the top level stands: upgrades, artifacts and perks carry
        // their own, while skills share SKILL_MAX.
        for (const GlobalUpgradeDef& u : Game::GLOBAL_UPGRADES)
            game.global_tiers[std::string(u.id)] = u.tiers;
        for (const ArtifactDef& a : Game::ARTIFACTS)
            game.artifact_levels[std::string(a.id)] = a.max;
        for (const SkillBranch& branch : Game::SKILLS)
            for (const SkillDef& s : branch.skills)
                game.skill_levels[std::string(s.id)] = Game::SKILL_MAX;
        for (const RunePerkDef& p : Game::RUNE_PERKS)
            game.rune_levels[std::string(p.id)] = p.max;
    }
};

TEST_F(SheetTest, NewGameFactors) {
    EXPECT_DOUBLE_EQ(game.discount(), 1);
    EXPECT_DOUBLE_EQ(game.gold_discount(), 1);
    EXPECT_DOUBLE_EQ(game.income_mult(), 1);
    EXPECT_DOUBLE_EQ(game.crit_chance(), 0);
    EXPECT_DOUBLE_EQ(game.crit_mult(), 10);
    EXPECT_DOUBLE_EQ(game.gem_mult(), 1);
    EXPECT_DOUBLE_EQ(game.offline_fraction(), 0.5);
    EXPECT_DOUBLE_EQ(game.offline_cap_hours(), 8);
    EXPECT_DOUBLE_EQ(game.contract_mult(), 1);
    EXPECT_DOUBLE_EQ(game.event_speed(), 1);
    EXPECT_DOUBLE_EQ(game.hot_iron_duration(), 8);
    EXPECT_EQ(game.combo_max(), 50);
    EXPECT_DOUBLE_EQ(game.combo_window(), 0.75);
    EXPECT_DOUBLE_EQ(game.strike_window(), 0.16);
    EXPECT_DOUBLE_EQ(game.gps(), 0);
    EXPECT_DOUBLE_EQ(game.tap_power(), 2);
}

TEST_F(SheetTest, FirstTapWithComboOneIsWorthTwoPointZeroEight) {
    game.combo = 1;
    EXPECT_DOUBLE_EQ(game.tap_power(), 2 * 1.04);
}

TEST_F(SheetTest, TableMaxima) {
    max_everything();
    EXPECT_NEAR(game.discount(), 0.2688, 1e-12);
    EXPECT_NEAR(game.gold_discount(), 0.8, 1e-12);
    EXPECT_NEAR(game.crit_chance(), 0.415, 1e-12);
    EXPECT_NEAR(game.gem_mult(), 8.75, 1e-12);
    EXPECT_NEAR(game.offline_fraction(), 3.6, 1e-12);
    EXPECT_NEAR(game.offline_cap_hours(), 20, 1e-12);
    EXPECT_NEAR(game.contract_mult(), 15, 1e-12);
    EXPECT_NEAR(game.event_speed(), 1.8, 1e-12);
    EXPECT_NEAR(game.hot_iron_duration(), 36, 1e-12);
    EXPECT_EQ(game.combo_max(), 100);
    EXPECT_NEAR(game.combo_window(), 1.5, 1e-12);
    // Far above combo_max, so the cap decides: 1 + 0.04 x 100 = 5, not 21.
    game.combo = 500;
    EXPECT_NEAR(game.combo_mult(), 5, 1e-12);
    EXPECT_NEAR(game.strike_window(), 0.26, 1e-12);
    game.hot_iron_t = 1;
    EXPECT_NEAR(game.strike_window(), 0.52, 1e-12);
}

TEST_F(SheetTest, DiscountsHaveFloors) {
    // Levels beyond the tables, since the table maxima stop at 0.2688 and 0.8, short of both
    // floors.
    game.global_tiers["ledger"] = 30;
    game.artifact_levels["coin_kings"] = 40;
    EXPECT_DOUBLE_EQ(game.discount(), 0.2);
    EXPECT_DOUBLE_EQ(game.gold_discount(), 0.5);
}

TEST_F(SheetTest, MasteryDoublesIncome) {
    // Ten prospectors at 0.2 gold/s make 2, and one mastery doubles that to 4.
    game.owned["prospector"] = 10;
    game.milestones["prospector"] = 1;
    EXPECT_DOUBLE_EQ(game.gps(), 4);
    EXPECT_DOUBLE_EQ(game.building_income("prospector"), 4);
    EXPECT_DOUBLE_EQ(game.building_income("smelter"), 0);
}

TEST_F(SheetTest, IncomeFactorsMultiplyAcrossKinds) {
    game.owned["copper_mine"] = 2;          // 2 gold/s base
    game.global_tiers["bellows"] = 2;       // x1.5
    game.global_tiers["ale"] = 1;           // x1.15
    game.skill_levels["deep_pockets"] = 5;  // x1.4
    game.achievements["tap_100"] = true;    // x1.02
    // The kinds multiply to about 2.463; adding the bonuses instead would give 2.07.
    const double mult = 1.5 * 1.15 * 1.4 * 1.02;
    EXPECT_NEAR(game.income_mult(), mult, 1e-12);
    EXPECT_NEAR(game.gps(), 2 * mult, 1e-12);
}

TEST_F(SheetTest, UnspentRunestonesRaiseIncomeAndTaps) {
    game.runestones = 3;
    EXPECT_NEAR(game.income_mult(), 1.15, 1e-12);
    EXPECT_NEAR(game.tap_power(), 2 * 1.15, 1e-12);
    game.runestones = 0;
    // Unspent, 3 stones gave 5% each to income and taps alike. Spent on veins they give income
    // more, 1.4 against 1.15, but the tap falls back to its plain 2.
    game.rune_levels["veins"] = 2;  // the same stones spent on Deep Veins
    EXPECT_NEAR(game.income_mult(), 1.4, 1e-12);
    EXPECT_NEAR(game.tap_power(), 2, 1e-12);
}

TEST_F(SheetTest, BoostDoublesIncomeButTapsOnlyThroughTheirShare) {
    game.owned["smelter"] = 10;  // 80 gold/s
    const double plain = game.tap_power();
    // A tap adds 1% of gold/s to its own 2, here 0.8. The boost doubles just that part, so the tap
    // goes from 2.8 to 3.6 and not to 5.6.
    EXPECT_NEAR(plain, 2 + 80 * 0.01, 1e-12);
    game.income_boost_t = 30;
    EXPECT_NEAR(game.income_mult(), 2, 1e-12);
    EXPECT_NEAR(game.tap_power(), 2 + 160 * 0.01, 1e-12);
}

TEST_F(SheetTest, TapPowerSteps) {
    game.global_tiers["hammer"] = 3;    // x8
    game.global_tiers["gloves"] = 2;    // income share 5%
    game.rune_levels["ancestral"] = 2;  // x2.25
    game.hammers_owned = 2;             // x1.6
    game.owned["smelter"] = 5;          // 40 gold/s
    game.combo = 10;                    // x1.4
    // The hammer factors apply to the tap's own 2 alone and make 57.6. The income share, 2, is
    // added after them, and the combo and Hot Iron then multiply the sum: 59.6 x 1.4 = 83.44, and
    // five times that is 417.2.
    const double base = 2 * 8 * 2.25 * 1.6;
    EXPECT_NEAR(game.tap_power(), (base + 40 * 0.05) * 1.4, 1e-9);
    game.hot_iron_t = 1;
    EXPECT_NEAR(game.tap_power(), (base + 40 * 0.05) * 1.4 * 5, 1e-9);
    EXPECT_NEAR(game.strike_window(), 0.32, 1e-12);
}

TEST_F(SheetTest, AncestralHammerPowersAreExactAtEveryLevel) {
    // Past any real level too, and for levels a damaged save could hold.
    for (int64_t n : {0, 1, 2, 7, 15, 33, 34, 40, 1000, -1, -3}) {
        SCOPED_TRACE(n);
        game.rune_levels["ancestral"] = n;
        // Compared without tolerance. 3^33 still fits the 53 bits of a double and 3^34 does not,
        // so level 33 is the last whose power of 1.5 is exact, and from 34 on the result must
        // round just as std::pow does.
        EXPECT_EQ(game.tap_power(), 2 * std::pow(1.5, static_cast<double>(n)));
    }
}

// Masteries double a building's income; a damaged save may claim any number of them.
TEST_F(SheetTest, MasteryPowersOfTwoAreExactAtAnyCount) {
    game.owned["prospector"] = 1;
    for (int64_t m : {0, 1, 12, 62, 63, 64, 1023, 1024, 5000, -1, -1075}) {
        SCOPED_TRACE(m);
        game.milestones["prospector"] = m;
        // The clamp keeps the count inside int for ldexp without changing the result: 2^1024 is
        // already infinite and 2^-1075 already rounds to 0.
        EXPECT_EQ(game.gps(),
                  0.2 * std::ldexp(1.0, static_cast<int>(std::clamp<int64_t>(m, -4096, 4096))));
    }
}

TEST_F(SheetTest, ComboBonusStopsAtComboMax) {
    game.combo = 80;
    EXPECT_DOUBLE_EQ(game.combo_mult(), 3.0);
    // Rhythm raises the cap to 80 or more, so the whole combo counts: 4.2 where the plain cap of
    // 50 gave 3.
    game.skill_levels["rhythm"] = 3;
    EXPECT_NEAR(game.combo_mult(), 1 + 0.04 * 80, 1e-12);
}

TEST_F(SheetTest, ForgeBellLevelOne) {
    game.artifact_levels["forge_bell"] = 1;
    EXPECT_NEAR(game.contract_mult(), 1.15, 1e-12);
    EXPECT_NEAR(game.event_speed(), 1.08, 1e-12);
    EXPECT_NEAR(game.hot_iron_duration(), 8.8, 1e-12);
    game.skill_levels["white_heat"] = 2;  // +4 s before the bell's factor
    EXPECT_NEAR(game.hot_iron_duration(), 12 * 1.1, 1e-12);
}

TEST_F(SheetTest, CritFactors) {
    game.global_tiers["lens"] = 2;
    game.artifact_levels["lucky_pick"] = 3;
    game.skill_levels["keen_eye"] = 2;
    EXPECT_NEAR(game.crit_chance(), 0.06 + 0.03 + 0.03, 1e-12);
    game.global_tiers["rune_ink"] = 2;
    game.hammers_owned = 6;
    EXPECT_NEAR(game.crit_mult(), 50 * 2, 1e-12);
}

TEST_F(SheetTest, DamagedMasteriesOnAnEmptyBuildingEarnNothing) {
    // 2^5000 overflows to infinity, and zero buildings times infinity is NaN. tap_power() adds a
    // share of gps(), so a NaN there would spread to the taps.
    game.milestones["deep_delve"] = 5000;
    EXPECT_EQ(game.gps(), 0);
    EXPECT_FALSE(std::isnan(game.tap_power()));
}

}  // namespace
}  // namespace brassvale

// Catalogue lookups and the shape of the tables.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/game.h"
#include "support/fake_host.h"

namespace brassvale {
namespace {

// Checks the game's fixed tables and the lookups that find a row by id. The fixture builds a new
// Game on a FakeHost for each of its tests and does not call start(), since the lookups work
// without a running hold. Its tests pin single rows and the answers for unknown ids, a
// parameterised suite feeds hammer() counts inside and outside its table, and the plain tests walk
// whole tables for repeated ids and for ores that do not exist.
class CatalogueTest : public ::testing::Test {
  protected:
    testing::FakeHost host;
    Game game{host};
};

TEST_F(CatalogueTest, BronzeIsAMetalNotAnOre) {
    const MetalDef& bronze = game.metal("bronze");
    ASSERT_EQ(bronze.recipe.size(), 2u);
    EXPECT_EQ(bronze.recipe[0].first, "copper");
    EXPECT_EQ(bronze.recipe[0].second, 3);
    EXPECT_EQ(bronze.recipe[1].first, "tin");
    EXPECT_EQ(bronze.recipe[1].second, 1);
    EXPECT_TRUE(game.ore_def("bronze").id.empty());
}

TEST_F(CatalogueTest, IronMetalAndIronOreAreDifferentRecords) {
    const MetalDef& metal = game.metal("iron");
    const OreDef& ore = game.ore_def("iron");
    EXPECT_EQ(metal.name, "Iron");
    EXPECT_EQ(ore.name, "Iron");
    EXPECT_NE(metal.color.r, ore.color.r);
}

TEST_F(CatalogueTest, UnknownIdsGiveEmptyRecords) {
    // A failed lookup returns a record with an empty id instead of throwing, so callers must test
    // the id. metal_index() returns a number, so it reports the same failure as -1.
    EXPECT_TRUE(game.building("tavern").id.empty());
    EXPECT_DOUBLE_EQ(game.building("tavern").cost, 0);
    EXPECT_TRUE(game.metal("gold").recipe.empty());
    EXPECT_TRUE(game.expedition("moon").id.empty());
    EXPECT_EQ(game.metal_index("gold"), -1);
    EXPECT_EQ(game.metal_index("adamant"), 7);
}

TEST_F(CatalogueTest, LookupsFindEveryRow) {
    // The addresses are compared, not the fields: a lookup must return a reference to the table's
    // own row. A row hidden behind an earlier one with the same id would fail here too.
    for (const BuildingDef& b : Game::BUILDINGS)
        EXPECT_EQ(&game.building(b.id), &b);
    for (const MetalDef& m : Game::METALS)
        EXPECT_EQ(&game.metal(m.id), &m);
    for (const OreDef& o : Game::ORES)
        EXPECT_EQ(&game.ore_def(o.id), &o);
}

struct HammerCase {
    int64_t owned;
    std::string_view name;
};

class HammerClamp : public ::testing::TestWithParam<HammerCase> {};

TEST_P(HammerClamp, EquippedHammerIsTheLastOwnedWithinTheTable) {
    testing::FakeHost host;
    Game game(host);
    game.hammers_owned = GetParam().owned;
    EXPECT_EQ(game.hammer().name, GetParam().name);
}

// Counts start at one, so 1 picks the first hammer. Counts 6 and 9 both give the Starfall Hammer,
// and 0 and -4 fall back to the first, so a bad count cannot index outside the table.
INSTANTIATE_TEST_SUITE_P(
    Counts, HammerClamp,
    ::testing::Values(HammerCase{1, "Stone Hammer"}, HammerCase{3, "Mithril Hammer"},
                      HammerCase{6, "Starfall Hammer"}, HammerCase{9, "Starfall Hammer"},
                      HammerCase{0, "Stone Hammer"}, HammerCase{-4, "Stone Hammer"}));

TEST(Catalogue, IdsAreUniqueWithinEachTable) {
    // The set drops repeats, so its size matches the table's size only when no id occurs twice.
    auto unique = [](const auto& table) {
        std::set<std::string_view> ids;
        for (const auto& row : table)
            ids.insert(row.id);
        return ids.size() == table.size();
    };
    EXPECT_TRUE(unique(Game::ORES));
    EXPECT_TRUE(unique(Game::METALS));
    EXPECT_TRUE(unique(Game::BUILDINGS));
    EXPECT_TRUE(unique(Game::GLOBAL_UPGRADES));
    EXPECT_TRUE(unique(Game::ARTIFACTS));
    EXPECT_TRUE(unique(Game::RUNE_PERKS));
    // Skills sit inside branches, so one set gathers them all: an id shared by two branches would
    // leave fewer than 12. The number must change when a skill is added or removed.
    std::set<std::string_view> skills;
    for (const SkillBranch& branch : Game::SKILLS)
        for (const SkillDef& s : branch.skills)
            skills.insert(s.id);
    EXPECT_EQ(skills.size(), 12u);
}

TEST(Catalogue, RecipesUseOnlyOres) {
    testing::FakeHost host;
    Game game(host);
    for (const MetalDef& m : Game::METALS)
        for (const auto& [ore, units] : m.recipe) {
            EXPECT_FALSE(game.ore_def(ore).id.empty()) << m.id << " uses " << ore;
            EXPECT_GT(units, 0);
        }
    for (const BuildingDef& b : Game::BUILDINGS)
        for (const auto& [ore, rate] : b.ore)
            EXPECT_FALSE(game.ore_def(ore).id.empty()) << b.id;
}

}  // namespace
}  // namespace brassvale

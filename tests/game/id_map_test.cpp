// The quick reads of the per-id maps: they must order and match ids exactly as the maps do.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/game.h"
#include "game/id_map.h"

namespace brassvale {
namespace {

// Every catalogue id, their prefixes and neighbours, and texts a damaged save could hold as keys.
std::vector<std::string> sample_ids() {
    // Lengths 7, 8, 9, 16 and 17 lie around the points where a comparison by machine words would
    // change its path. The strings with an inner zero byte need an explicit length, or they would
    // end at that byte. "\xff" must sort after "\x7f", which fails if bytes are compared as signed
    // chars.
    std::vector<std::string> ids = {"",
                                    "a",
                                    "ab",
                                    "abc",
                                    "abcd",
                                    "abcde",
                                    "abcdefg",
                                    "abcdefgh",
                                    "abcdefghi",
                                    "abcdefghijklmnop",
                                    "abcdefghijklmnopq",
                                    std::string("ab\0cd", 5),
                                    std::string("ab\0ce", 5),
                                    "\xff",
                                    "\x7f",
                                    "caf\xc3\xa9",
                                    "dragonfire_furnacf",
                                    "dragonfire_furnace_",
                                    "copper_minf",
                                    "coppe"};
    const auto add = [&ids](std::string_view id) {
        const std::string s(id);
        // Runs up to and including the full size, so the list gets the empty string, each prefix
        // and the id itself. Repeats are harmless to the tests below.
        for (size_t n = 0; n <= s.size(); ++n)
            ids.push_back(s.substr(0, n));
        std::string bumped = s;
        // Differs from the real id in its last byte alone, which catches a comparison that stops
        // early.
        if (!bumped.empty()) bumped.back() = static_cast<char>(bumped.back() + 1);
        ids.push_back(bumped);
    };
    for (const BuildingDef& b : Game::BUILDINGS)
        add(b.id);
    for (const OreDef& o : Game::ORES)
        add(o.id);
    for (const GlobalUpgradeDef& u : Game::GLOBAL_UPGRADES)
        add(u.id);
    for (const SkillBranch& branch : Game::SKILLS)
        for (const SkillDef& s : branch.skills)
            add(s.id);
    for (const RunePerkDef& p : Game::RUNE_PERKS)
        add(p.id);
    return ids;
}

// std::string::compare promises just the sign of its result, while compare_ids is held to exactly
// -1, 0 or 1.
int sign(int v) {
    return (v > 0) - (v < 0);
}

TEST(IdMap, OrdersAndMatchesIdsAsTheLibraryDoes) {
    const std::vector<std::string> ids = sample_ids();
    for (const std::string& a : ids) {
        for (const std::string& b : ids) {
            SCOPED_TRACE(a + " | " + b);
            EXPECT_EQ(compare_ids(a, b), sign(a.compare(b)));
            EXPECT_EQ(same_id(a, b), a == b);
            // IdKey is tried on both sides, because a map lookup compares key with entry and entry
            // with key.
            EXPECT_EQ(a < IdKey{b}, a < b);
            EXPECT_EQ(IdKey{a} < b, a < b);
        }
    }
}

TEST(IdMap, FindsTheSameEntriesAsTheLibrary) {
    IdMap<int64_t> map;
    // Starts at 1, so a stored value cannot be mistaken for the 0 that stands for a missing id.
    int64_t n = 1;
    for (const std::string& id : sample_ids())
        if (id.size() % 2 == 0) map.emplace(id, n++);
    for (const std::string& id : sample_ids()) {
        SCOPED_TRACE(id);
        EXPECT_EQ(find_id(map, id), map.find(id));
        EXPECT_EQ(value_or_zero(map, id), map.count(id) ? map.at(id) : 0);
        EXPECT_EQ(holds(map, id), map.count(id) == 1);
    }
}

TEST(IdMap, ReadsAWholeTableInOnePassWhateverElseTheMapHolds) {
    // The foreign keys sort before, between and after the building ids and must be skipped.
    // "copper" is a prefix of "copper_mine", so its 99 would show up if prefixes matched.
    IdMap<int64_t> owned = {{"aaa", 7}, {"copper_mine", 3}, {"copper", 99}, {"rune_anvil", 2},
                            {"zzz", 5}, {"smelter", 4},     {"", 1}};
    const auto ids = sort_ids(Game::BUILDINGS);
    const auto counts = values_of(owned, ids);
    for (size_t i = 0; i < Game::BUILDINGS.size(); ++i) {
        SCOPED_TRACE(Game::BUILDINGS[i].id);
        // The ids are visited in sorted order, yet each result lands at its building's row in the
        // table.
        EXPECT_EQ(counts[i], value_or_zero(owned, Game::BUILDINGS[i].id));
    }
    const auto entries = entries_of(owned, ids);
    // Entries point into the map itself, so the address has to match, not just the value.
    EXPECT_EQ(entries[1], &owned.at("copper_mine"));
    EXPECT_EQ(entries[0], nullptr);  // no prospector
    EXPECT_EQ(values_of(IdMap<int64_t>{}, ids), (std::array<int64_t, 8>{}));
}

}  // namespace
}  // namespace brassvale

#pragma once
// The game's content: every ore, metal, building, upgrade, hammer, artifact, skill, perk,
// achievement, quest template and expedition, as constant rows. What a row does is worked out
// from its id by the rules of the sheet; its desc is display text only.

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace brassvale {

// A colour of four reals, 0 to 1 (tints may exceed 1 to brighten).
struct Rgba {
    double r = 0, g = 0, b = 0, a = 0;
};

// An id with an amount: recipe lines, ore per second, supplies and reward ingots.
template <typename T>
using IdAmounts = std::vector<std::pair<std::string_view, T>>;

struct OreDef {
    std::string_view id, name;
    Rgba color;
};

struct MetalDef {
    std::string_view id, name;
    Rgba color;
    IdAmounts<int64_t> recipe;  // ore id -> ore units per ingot, in display order
};

struct BuildingDef {
    std::string_view id, name, icon;
    double cost = 0;        // gold price of the first unit, before discounts
    double income = 0;      // gold per second of one unit
    IdAmounts<double> ore;  // ore per second dug by one unit; empty digs nothing
    double smelt = 0;       // ore units per second one unit smelts; 0 smelts nothing
    std::string_view desc;
};

struct GlobalUpgradeDef {
    std::string_view id, name, icon;
    double base = 0;    // gold price of the first tier
    double growth = 0;  // price factor per tier bought
    int64_t tiers = 0;  // highest tier
    std::string_view desc;
};

// Hammers have no id: a hammer is known by its position in the table.
struct HammerDef {
    std::string_view name, icon;
    int64_t cost = 0;  // gems
    double tap = 0;    // factor on tap power
    double crit = 0;   // multiplier of a critical tap
    std::string_view desc;
};

struct ArtifactDef {
    std::string_view id, name, icon;
    int64_t base = 0;  // gems for the first level
    int64_t max = 0;
    std::string_view desc;
};

struct SkillDef {
    std::string_view id, name, desc;
};

struct SkillBranch {
    std::string_view branch, icon;
    std::array<SkillDef, 4> skills;
};

struct RunePerkDef {
    std::string_view id, name, icon;
    int64_t base = 0;  // runestones for the first level
    int64_t step = 0;  // added to the price per level owned
    int64_t max = 0;
    std::string_view desc;
};

struct AchievementDef {
    std::string_view id, name, desc;
    std::string_view stat;  // a name for stat_value
    double n = 0;           // threshold
};

struct QuestTemplate {
    std::string_view stat;   // a key of stats
    std::string_view text;   // one "%s" for the target
    int64_t lo = 0, hi = 0;  // daily target range, inclusive
};

struct IntRange {
    int64_t lo = 0, hi = 0;
};

struct ExpeditionSupplies {
    double gold_s = 0;          // seconds of income paid in gold
    IdAmounts<int64_t> ingots;  // metal id -> ingots handed over
};

struct ExpeditionReward {
    double gold_s = 0;  // seconds of income in gold
    IntRange gems;
    double xp = 0;
    IdAmounts<int64_t> ingots;  // metal id -> ingots brought back
    double rune_chance = 0;     // chance of one runestone (when runes is empty)
    IntRange runes;             // runestone range; {0, 0} when none
};

struct ExpeditionDef {
    std::string_view id, name;
    double secs = 0;
    int64_t level = 0;
    double x = 0, y = 0;  // map marker, fractions of the map from its top-left
    ExpeditionSupplies supplies;
    ExpeditionReward reward;
    std::string_view desc;
};

}  // namespace brassvale

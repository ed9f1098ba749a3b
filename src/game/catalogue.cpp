// The content tables and their lookups.
#include <algorithm>

#include "game/game.h"

namespace brassvale {

// Holds the constant rows for ores, metals, buildings, upgrades, hammers, artifacts, skills and
// perks, and finds a row by its id. Rows refer to one another by id text: a building digs ore ids
// and a metal's recipe spends them, and the compiler does not check that the spellings agree. The
// id lookups go through index maps of row pointers and hand back a blank row for an unknown id,
// while hammer() and metal_index() work by position. The order of rows therefore matters as well
// as their ids.
const std::array<OreDef, 7> Game::ORES = std::to_array<OreDef>({
    {"copper", "Copper", {0.9, 0.52, 0.28, 1.0}},
    {"tin", "Tin", {0.8, 0.8, 0.76, 1.0}},
    {"iron", "Iron", {0.68, 0.45, 0.38, 1.0}},
    {"coal", "Coal", {0.42, 0.42, 0.46, 1.0}},
    {"titanium", "Titanium", {0.7, 0.66, 0.92, 1.0}},
    {"mithril", "Mithril", {0.55, 0.85, 0.95, 1.0}},
    {"adamant", "Adamant", {0.62, 0.95, 0.45, 1.0}},
});

// Earlier metals take scarce ore first when smelting.
const std::array<MetalDef, 8> Game::METALS = std::to_array<MetalDef>({
    {"copper", "Copper", {0.9, 0.52, 0.28, 1.0}, {{"copper", 2}}},
    {"tin", "Tin", {0.8, 0.8, 0.76, 1.0}, {{"tin", 2}}},
    {"bronze", "Bronze", {0.8, 0.58, 0.22, 1.0}, {{"copper", 3}, {"tin", 1}}},
    {"iron", "Iron", {0.62, 0.64, 0.68, 1.0}, {{"iron", 2}}},
    {"steel", "Steel", {0.74, 0.82, 0.9, 1.0}, {{"iron", 2}, {"coal", 1}}},
    {"titanium", "Titanium", {0.7, 0.66, 0.92, 1.0}, {{"titanium", 3}}},
    {"mithril", "Mithril", {0.55, 0.85, 0.95, 1.0}, {{"mithril", 2}}},
    {"adamant", "Adamant", {0.62, 0.95, 0.45, 1.0}, {{"adamant", 2}}},
});

// The order is part of the rules: next_goal walks from the top and names the first building with
// none owned, so a cheaper row belongs above a dearer one. The ids "prospector" and "copper_mine"
// must stay, because _reset_run_state looks both up for the free starting buildings and uses the
// result unchecked.
const std::array<BuildingDef, 8> Game::BUILDINGS = std::to_array<BuildingDef>({
    {"prospector",
     "Prospector",
     "b_prospector",
     10,
     0.2,
     {{"copper", 0.02}},
     0,
     "A stout dwarf with a pickaxe and a nose for gold."},
    {"copper_mine",
     "Copper Mine",
     "b_copper_mine",
     100,
     1.0,
     {{"copper", 0.1}, {"tin", 0.03}},
     0,
     "Timber-braced tunnels full of copper, with a thin seam of tin."},
    {"smelter",
     "Smelter",
     "b_smelter",
     1100,
     8.0,
     {},
     0.15,
     "Turns raw ore into shining ingots, day and night."},
    {"iron_forge",
     "Iron Forge",
     "b_iron_forge",
     12000,
     47.0,
     {{"iron", 0.05}, {"coal", 0.03}},
     0.2,
     "Iron pits and a coal seam feed its hearth, bellows and tongs."},
    {"rune_anvil",
     "Rune Anvil",
     "b_rune_anvil",
     130000,
     260.0,
     {{"titanium", 0.03}},
     0,
     "Only titanium chisels can cut its runes. Every rune sells dearly."},
    {"mithril_vault",
     "Mithril Vault",
     "b_mithril_vault",
     1400000,
     1400.0,
     {{"mithril", 0.04}},
     0,
     "Mithril appreciates. The vault door weighs nine tons."},
    {"dragonfire_furnace",
     "Dragonfire Furnace",
     "b_dragonfire_furnace",
     20000000,
     7800.0,
     {},
     1.0,
     "Fed by a captive flame older than the mountain."},
    {"deep_delve",
     "Deep Delve",
     "b_deep_delve",
     330000000,
     44000.0,
     {{"adamant", 0.03}, {"mithril", 0.03}},
     0,
     "Adamantine from the roots of the world. Mind the drop."},
});

// The three numbers are first price, price factor per tier and highest tier: before discounts the
// hammer costs 100, then 2200, then 48400. prestige() carries kept tiers across the reset by
// position in this table and writes them back by id, so ids must be unique.
const std::array<GlobalUpgradeDef, 10> Game::GLOBAL_UPGRADES = std::to_array<GlobalUpgradeDef>({
    {"hammer", "Runed Hammer", "u_hammer", 100, 22, 15, "Tap power x2 per tier."},
    {"bellows", "Great Bellows", "u_bellows", 2500, 26, 15, "All forge income +25% per tier."},
    {"ale", "Hold Ale", "u_ale", 500, 30, 12, "Morale! Income +15% and taps +15% per tier."},
    {"lens", "Jeweler's Lens", "u_lens", 8000, 40, 8, "+3% crit chance per tier."},
    {"gloves", "Enchanted Gloves", "u_gloves", 50000, 35, 10,
     "Each tap also earns +2% of your income/s per tier."},
    {"ledger", "Merchant's Ledger", "u_ledger", 20000, 45, 8, "Buildings cost 5% less per tier."},
    {"overseer", "Dwarven Overseer", "u_overseer", 250000, 38, 12,
     "Cracks the whip: all income +40% per tier."},
    {"rune_ink", "Rune Ink", "u_rune_ink", 75000, 42, 8, "Crits hit +50% harder per tier."},
    {"rails", "Mine Cart Rails", "u_rails", 400000, 55, 6,
     "Offline earnings cap +2h per tier (base 8h)."},
    {"charter", "Guild Charter", "u_charter", 150000, 45, 8, "Contract rewards +25% per tier."},
});

// Bought in order; the last one owned is the one in hand.
const std::array<HammerDef, 6> Game::HAMMERS = std::to_array<HammerDef>({
    {"Stone Hammer", "h_stone", 0, 1.0, 10.0, "Grandfather's hammer. It has opinions."},
    {"Iron Hammer", "h_iron", 10, 1.6, 12.0, "Tap power x1.6, crits 12x."},
    {"Mithril Hammer", "h_mithril", 40, 2.6, 15.0, "Tap power x2.6, crits 15x."},
    {"Runed Hammer", "h_runed", 120, 4.5, 20.0, "Tap power x4.5, crits 20x."},
    {"Dragonbone Hammer", "h_dragonbone", 350, 8.0, 30.0, "Tap power x8, crits 30x."},
    {"Starfall Hammer", "h_starfall", 1000, 15.0, 50.0,
     "Tap power x15, crits 50x. Forged from a fallen star."},
});

// The two numbers are the gems for the first level and the highest level. Levels outlast a delve,
// since _reset_run_state leaves artifact_levels alone; reset_all clears them.
const std::array<ArtifactDef, 6> Game::ARTIFACTS = std::to_array<ArtifactDef>({
    {"ember_heart", "Ember Heart", "a_ember_heart", 8, 15, "All income +10% per level."},
    {"lodestone", "Lodestone", "a_lodestone", 6, 15, "Tap power +10% per level."},
    {"hourglass", "Hourglass", "a_hourglass", 10, 10, "Offline earnings +15% per level."},
    {"coin_kings", "Coin of Kings", "a_coin_kings", 12, 10,
     "Everything bought with gold costs 2% less per level."},
    {"lucky_pick", "Lucky Pick", "a_lucky_pick", 15, 10,
     "+1% crit chance and +10% gem drops per level."},
    {"forge_bell", "Forge Bell", "a_forge_bell", 20, 10,
     "Events come 8% sooner and last 10% longer per level."},
});

// Each branch must list exactly four skills, the array size fixed in SkillBranch; a fifth does not
// compile until that changes. The percentages here are text only: the 6% of "ledger_lore" and the
// 3 mines of "early_start" are separate constants in the delving code, so change both together.
const std::array<SkillBranch, 3> Game::SKILLS = std::to_array<SkillBranch>({
    {"Mining", "s_mining",
     std::to_array<SkillDef>(
         {{"deep_pockets", "Deep Pockets", "All income +8% per level."},
          {"efficient_carts", "Efficient Carts", "Buildings cost 4% less per level."},
          {"mastery_lore", "Mastery Lore", "Mastery upgrades cost 10% less per level."},
          {"early_start", "Early Start", "Each delve starts with 3 Copper Mines per level."}})},
    {"Smithing", "s_smithing",
     std::to_array<SkillDef>(
         {{"strong_arm", "Strong Arm", "Tap power +15% per level."},
          {"rhythm", "Rhythm", "Combo window +0.15s and max combo +10 per level."},
          {"keen_eye", "Keen Eye", "+1.5% crit chance per level."},
          {"white_heat", "White Heat", "Hot Iron lasts +2s per level."}})},
    {"Trade", "s_trade",
     std::to_array<SkillDef>(
         {{"night_shift", "Night Shift", "Offline earnings +8% per level."},
          {"haggling", "Haggling", "Contract rewards +20% per level."},
          {"gem_cutter", "Gem Cutter", "Gem drops +15% per level."},
          {"ledger_lore", "Ledger Lore", "Runestones from delving +6% per level."}})},
});

// The three numbers are first price, price step and highest level, in runestones. The price grows
// by adding, not by a factor: "heirloom" costs 10, 18, 26, 34 and 42 for its five levels.
const std::array<RunePerkDef, 8> Game::RUNE_PERKS = std::to_array<RunePerkDef>({
    {"veins", "Deep Veins", "c_runestone", 1, 1, 60, "All income +20% per level."},
    {"ancestral", "Ancestral Hammer", "u_hammer", 1, 1, 40, "Tap power x1.5 per level."},
    {"memory", "Dwarven Memory", "b_prospector", 2, 2, 15,
     "Start each delve with 5 free Prospectors per level."},
    {"embers", "Lasting Embers", "u_bellows", 3, 2, 12,
     "Offline earnings +10% per level (base 50%)."},
    {"surveyor", "Master Surveyor", "u_lens", 5, 3, 10, "Buildings cost 3% less per level."},
    {"gem_hoard", "Gem Hoard", "c_gem", 4, 3, 10, "Gem drops +15% per level."},
    {"deeper_veins", "Deeper Veins", "b_deep_delve", 8, 6, 10,
     "Runestones from delving +10% per level."},
    {"heirloom", "Heirloom Tools", "u_gloves", 10, 8, 5,
     "Keep 1 tier of every global upgrade through a delve, per level."},
});

namespace {

// Shared by the id lookups below. It returns a reference in every case, so callers have no null to
// test; a miss shows only as a row whose id is empty.
template <typename Row>
const Row& lookup(const IdMap<const Row*>& index, std::string_view id) {
    // One blank row per Row type, made on first use. Being static, it outlives the call, so the
    // returned reference stays valid.
    static const Row empty{};
    const auto it = find_id(index, id);
    // The map holds pointers, so a hit refers to the table's own row and copies nothing.
    return it == index.end() ? empty : *it->second;
}

}  // namespace

// An unknown id reads as a building with no cost, income, ore or smelting, not as an error.
const BuildingDef& Game::building(std::string_view id) const {
    return lookup(_building_index, id);
}
// A miss has an empty recipe, so a loop over its lines does nothing.
const MetalDef& Game::metal(std::string_view id) const {
    return lookup(_metal_index, id);
}
// A miss has an empty name and a colour of four zeros, which includes zero alpha.
const OreDef& Game::ore_def(std::string_view id) const {
    return lookup(_ore_index, id);
}
// A miss has zero seconds, no supplies and no reward.
const ExpeditionDef& Game::expedition(std::string_view id) const {
    return lookup(_expedition_index, id);
}

// Hammers are counted, not listed: owning three means the first three rows, and the third, Mithril
// Hammer, is in hand. Inserting a row in the middle would change what an existing count stands
// for.
const HammerDef& Game::hammer() const {
    const int64_t last = static_cast<int64_t>(HAMMERS.size()) - 1;
    // The clamp keeps odd counts inside the table: 0 gives the Stone Hammer and 9 gives the
    // Starfall Hammer, the last of six.
    return HAMMERS[static_cast<size_t>(std::clamp<int64_t>(hammers_owned - 1, 0, last))];
}

// Gives the row's position, such as 4 for "steel". Contract bonuses use the same positions, from
// 1.15 for copper at 0 to 1.85 for adamant at 7, so moving a metal changes what its contracts pay.
int Game::metal_index(std::string_view id) const {
    for (size_t i = 0; i < METALS.size(); ++i)
        if (METALS[i].id == id) return static_cast<int>(i);
    // Unknown metal: test for this before using the result as an index.
    return -1;
}

}  // namespace brassvale

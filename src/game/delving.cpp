// Delving deeper (the runestone law, the delve, the reset of one run), the full reset, and the
// goal line under the anvil.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "fmt/fmt.h"
#include "game/convert.h"
#include "game/game.h"

namespace brassvale {

namespace {

// Counts loaded from a save can be anything; the arithmetic on them must not overflow.
int64_t add_sat(int64_t a, int64_t b) {
    int64_t r = 0;
    if (!__builtin_add_overflow(a, b, &r)) return r;
    // Addition overflows only when both signs agree, so the sign of b tells which end was passed.
    return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

// Subtraction overflows only when the signs differ: taking away a negative b runs off the top, a
// positive one off the bottom.
int64_t sub_sat(int64_t a, int64_t b) {
    int64_t r = 0;
    if (!__builtin_sub_overflow(a, b, &r)) return r;
    return b < 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

// A product that overflows has no zero factor, so comparing the signs is enough to choose the end.
int64_t mul_sat(int64_t a, int64_t b) {
    int64_t r = 0;
    if (!__builtin_mul_overflow(a, b, &r)) return r;
    return (a < 0) == (b < 0) ? std::numeric_limits<int64_t>::max()
                              : std::numeric_limits<int64_t>::min();
}

double clamp01(double v) {
    if (!(v > 0)) return 0;  // also NaN
    return std::min(v, 1.0);
}

// Gives every row an entry, even at zero. Code that looks up a row's id afterwards may use the
// result without testing for a miss.
template <size_t N, typename Row>
IdMap<int64_t> zeroed(const std::array<Row, N>& table) {
    IdMap<int64_t> map;
    for (const Row& row : table)
        map.emplace(std::string(row.id), 0);
    return map;
}

}  // namespace

// The count grows with the square root of gold: four times RUNE_GOLD gives 2 stones. With both
// bonuses at level 5 that is 2 x 1.5 x 1.3 = 3.9, rounded down to 3.
int64_t Game::runestones_for(double total_gold) const {
    if (total_gold < RUNE_GOLD) return 0;
    const double veins = 1 + 0.1 * static_cast<double>(perk_level("deeper_veins"));
    const double lore = 1 + 0.06 * static_cast<double>(skill_level("ledger_lore"));
    // Near the largest double the root is about 1e150: the conversion saturates.
    return floor_to_int(std::sqrt(total_gold / RUNE_GOLD) * veins * lore);
}

// Pays only the difference between what all-time gold is worth and what was already earned. It
// subtracts runestones_earned, not the balance, so spending stones never makes them payable again.
int64_t Game::prestige_gain() const {
    return std::max<int64_t>(sub_sat(runestones_for(all_time_gold), runestones_earned), 0);
}

bool Game::can_prestige() const {
    return prestige_gain() > 0;
}

// The gain must at least double the stones earned so far, with a floor of 3: after 10 earned, it
// takes 10 more.
bool Game::delve_worth_it() const {
    const int64_t gain = prestige_gain();
    return gain >= 3 && gain >= runestones_earned;
}

void Game::prestige() {
    // Taken once, up front: adding it to runestones_earned below changes what prestige_gain()
    // returns.
    const int64_t gain = prestige_gain();
    if (gain == 0) return;
    // Runs before the reset, while this run's gold and buildings still stand.
    _record_delve(gain);
    runestones = add_sat(runestones, gain);
    runestones_earned = add_sat(runestones_earned, gain);
    delves = add_sat(delves, 1);
    add_xp(500);

    // Heirloom Tools keeps up to its level of every gold upgrade's tiers.
    const int64_t heirloom = perk_level("heirloom");
    std::array<int64_t, GLOBAL_UPGRADES.size()> kept{};
    if (heirloom > 0) {
        for (size_t i = 0; i < GLOBAL_UPGRADES.size(); ++i) {
            // Copied now because the reset zeroes the tiers. At heirloom level 2, tier 7 is kept
            // as 2 and tier 1 as 1.
            kept[i] = std::min(global_tier(GLOBAL_UPGRADES[i].id), heirloom);
        }
    }
    _reset_run_state();
    if (heirloom > 0) {
        for (size_t i = 0; i < GLOBAL_UPGRADES.size(); ++i) {
            // The unchecked lookup relies on the reset having just given every upgrade an entry.
            find_id(global_tiers, GLOBAL_UPGRADES[i].id)->second = kept[i];
        }
    }

    _check_achievements();
    changed.fire();
    save_game();
    toast.fire("Delved deeper! +" + std::to_string(gain) + " runestones");
}

// Clears what belongs to one run, for both prestige() and reset_all(). Gems, runestones, levels
// and all_time_gold are left to the caller.
void Game::_reset_run_state() {
    gold = 0;
    lifetime_gold = 0;
    owned = zeroed(BUILDINGS);
    milestones = zeroed(BUILDINGS);
    global_tiers = zeroed(GLOBAL_UPGRADES);
    combo = 0;
    hot_iron_t = 0;
    income_boost_t = 0;
    pending_event.clear();
    contracts.clear();
    // _tick_contract counts this down while the board has room, so the first contract comes about
    // five seconds in.
    contract_cooldown = 5.0;
    ore.clear();
    ingots.clear();
    _ingot_frac.clear();
    smelt_off.clear();
    _ingot_rates.clear();
    // Dwarven Memory and Early Start: free buildings at the start of every run.
    find_id(owned, "prospector")->second = mul_sat(5, perk_level("memory"));
    // Reads the skill level as it stands: level 2 gives 6 mines.
    find_id(owned, "copper_mine")->second = mul_sat(3, skill_level("early_start"));
}

void Game::reset_all() {
    runestones = 0;
    runestones_earned = 0;
    gems = 0;
    gems_earned = 0;
    skill_points = 0;
    delves = 0;
    xp = 0;
    play_time = 0;
    all_time_gold = 0;
    hammers_owned = 1;
    level = 1;
    rune_levels.clear();
    artifact_levels.clear();
    skill_levels.clear();
    achievements.clear();
    quests = QuestBook{};
    expeditions.clear();
    stats = blank_stats();
    event_cooldown = 40.0;
    records = Records{};
    // Must follow the line above, which would wipe it.
    records.run_start = trunc_to_int(host().unix_time());

    // Comes after the perk and skill levels are cleared, or the new game would start with their
    // free buildings.
    _reset_run_state();
    refresh_quests();
    save_game();
    changed.fire();
    contract_changed.fire();
}

// Returns the first goal that applies, in order of urgency, with its progress from 0 to 1 for the
// bar.
Goal Game::next_goal() const {
    if (expeditions_ready() > 0) return {"An expedition is back. Open the MAP to collect.", 1};
    if (quests_ready() > 0) return {"A quest is done. Claim it in the GUILD.", 1};
    if (delve_worth_it()) {
        return {"Ready to delve deeper for +" + std::to_string(prestige_gain()) + " runestones.",
                1};
    }

    for (const BuildingDef& b : BUILDINGS) {
        if (count(b.id) != 0) continue;
        const double c = building_cost(b.id);
        // A free building counts as fully affordable, which also avoids dividing by zero.
        return {"Next: build a " + std::string(b.name) + " (" + Fmt::num(c) + " gold)",
                c > 0 ? clamp01(gold / c) : 1.0};
    }

    // The mastery closest to reached; the earlier row wins a tie.
    const BuildingDef* best = nullptr;
    double best_ratio = 0;
    int64_t best_need = 0;
    for (const BuildingDef& b : BUILDINGS) {
        const int64_t need = next_milestone(b.id);
        const int64_t have = count(b.id);
        if (need <= 0 || have >= need) continue;
        // Compares shares, not missing units: 20 of 25 (0.8) beats 30 of 50 (0.6).
        const double ratio = static_cast<double>(have) / static_cast<double>(need);
        if (best == nullptr || ratio > best_ratio) {
            best = &b;
            best_ratio = ratio;
            best_need = need;
        }
    }
    if (best != nullptr) {
        const std::string need = std::to_string(best_need);
        return {"Next: " + need + " " + std::string(best->name) + "s for Mastery (" +
                    std::to_string(count(best->id)) + "/" + need + ")",
                clamp01(best_ratio)};
    }

    // The plain square law, without the Deeper Veins and Ledger Lore factors.
    const double next =
        static_cast<double>(runestones_earned) + static_cast<double>(prestige_gain()) + 1;
    // The square root law turned round: with 4 earned and none waiting, the fifth stone needs 25
    // times RUNE_GOLD.
    const double need = RUNE_GOLD * next * next;
    return {"Next runestone at " + Fmt::num(need) + " all-time gold",
            clamp01(all_time_gold / need)};
}

}  // namespace brassvale

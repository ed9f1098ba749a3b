// One strike on the anvil: the combo, the rhythm's perfect zone, critical hits, the gem drop and
// the ingot a perfect strike can forge from ore on hand. Draws come in a fixed order so that a
// scripted source decides every outcome: the critical draw on every tap, the gem draw only on a
// critical tap, the ingot draw only on a perfect one.
#include <cmath>

#include "game/convert.h"
#include "game/game.h"

namespace brassvale {

double Game::tap() {
    add_stat("taps", 1);
    combo = add_saturated(combo, 1);
    combo_timer = combo_window();
    auto best = find_id(stats, "best_combo");
    if (best == stats.end()) best = stats.emplace("best_combo", 0).first;
    if (combo > best->second) best->second = combo;

    const bool perfect = is_perfect_now();
    const bool critical = rng.randf() < crit_chance() + (perfect ? PERFECT_CRIT : 0.0);
    // Saturated like the balance it joins, so the tally never shows an infinite strike.
    const double amount = saturate_finite(tap_power() * (critical ? crit_mult() : 1.0) *
                                          (perfect ? PERFECT_MULT : 1.0));
    add_gold(amount);
    add_xp(1.0 + (critical ? 4.0 : 0.0) + (perfect ? 2.0 : 0.0));

    if (critical) {
        add_stat("crits", 1);
        if (rng.randf() < 0.25 * gem_mult()) add_gems(1);
    }
    if (perfect) {
        add_stat("perfects", 1);
        // Just past the end of the zone, so the loop follows the player's own beat.
        strike_phase = strike_window() * 0.5 + 0.01;
        std::string ingot;
        if (rng.randf() < PERFECT_INGOT_CHANCE) ingot = _forge_ingot_from_strike();
        perfect_strike.fire(ingot);
    }
    tapped.fire(amount, critical);
    return amount;
}

bool Game::is_perfect_now() const {
    const double half = strike_window() * 0.5;
    return strike_phase < half || strike_phase > 1 - half;
}

void Game::_tick_strike(double delta) {
    const double sum = strike_phase + delta / STRIKE_PERIOD;
    // A frame of no finite length leaves the rhythm where it is.
    if (!std::isfinite(sum)) return;
    double phase = std::fmod(sum, 1.0);
    if (phase < 0) phase += 1.0;
    // A tiny negative remainder plus one rounds to exactly 1.
    if (phase >= 1.0) phase = 0.0;
    strike_phase = phase;
}

void Game::_tick_combo(double delta) {
    if (combo_timer > 0) {
        combo_timer -= delta;
        if (combo_timer <= 0) combo = 0;
    }
}

std::string Game::_forge_ingot_from_strike() {
    const MetalDef* chosen = nullptr;
    for (const MetalDef& m : METALS) {
        if (find_id(smelt_off, m.id) != smelt_off.end()) continue;
        bool enough = true;
        for (const auto& [ore_id, units] : m.recipe)
            if (ore_of(ore_id) < static_cast<double>(units)) enough = false;
        // The last qualifying metal in table order wins: the finer metal is forged.
        if (enough) chosen = &m;
    }
    if (chosen == nullptr) return {};
    for (const auto& [ore_id, units] : chosen->recipe) {
        const auto it = find_id(ore, ore_id);
        if (it != ore.end()) it->second -= static_cast<double>(units);
    }
    auto it = find_id(ingots, chosen->id);
    if (it == ingots.end()) it = ingots.emplace(std::string(chosen->id), 0).first;
    it->second = add_saturated(it->second, 1);
    add_stat("ingots", 1);
    return std::string(chosen->id);
}

}  // namespace brassvale

// The multiplier sheet: every factor derived from upgrades, levels and running events, and the
// income of the buildings. Nothing is cached, so a purchase shows everywhere at once.
#include <algorithm>
#include <cmath>

#include "game/game.h"

namespace brassvale {

namespace {

double lv(int64_t level) {
    return static_cast<double>(level);
}

// 2^n, exact and far cheaper than pow; beyond +-4096 it is inf or 0 either way.
double pow2(int64_t n) {
    return std::ldexp(1.0, static_cast<int>(std::clamp<int64_t>(n, -4096, 4096)));
}

}  // namespace

double Game::discount() const {
    const double d = (1 - 0.05 * lv(global_tier("ledger"))) *
                     (1 - 0.03 * lv(perk_level("surveyor"))) *
                     (1 - 0.02 * lv(artifact_level("coin_kings"))) *
                     (1 - 0.04 * lv(skill_level("efficient_carts")));
    return std::max(d, 0.2);
}

double Game::gold_discount() const {
    return std::max(1 - 0.02 * lv(artifact_level("coin_kings")), 0.5);
}

double Game::income_mult() const {
    double m = (1 + 0.25 * lv(global_tier("bellows"))) * (1 + 0.15 * lv(global_tier("ale"))) *
               (1 + 0.4 * lv(global_tier("overseer"))) * (1 + 0.05 * lv(runestones)) *
               (1 + 0.2 * lv(perk_level("veins"))) * (1 + 0.1 * lv(artifact_level("ember_heart"))) *
               (1 + 0.08 * lv(skill_level("deep_pockets"))) *
               (1 + ACHIEVEMENT_BONUS * lv(achievement_count()));
    if (income_boost_t > 0) m *= 2;
    return m;
}

double Game::tap_power() const {
    double p = 2 * pow2(global_tier("hammer")) * (1 + 0.15 * lv(global_tier("ale"))) *
               std::pow(1.5, lv(perk_level("ancestral"))) * (1 + 0.05 * lv(runestones)) *
               hammer().tap * (1 + 0.1 * lv(artifact_level("lodestone"))) *
               (1 + 0.15 * lv(skill_level("strong_arm"))) *
               (1 + ACHIEVEMENT_BONUS * lv(achievement_count()));
    // Every tap also earns a share of the income, 1% even without the gloves.
    p = p + gps() * (0.01 + 0.02 * lv(global_tier("gloves")));
    p = p * combo_mult();
    if (hot_iron_t > 0) p = p * 5;
    return p;
}

double Game::crit_chance() const {
    return 0.03 * lv(global_tier("lens")) + 0.01 * lv(artifact_level("lucky_pick")) +
           0.015 * lv(skill_level("keen_eye"));
}

double Game::crit_mult() const {
    return hammer().crit * (1 + 0.5 * lv(global_tier("rune_ink")));
}

double Game::gem_mult() const {
    return (1 + 0.1 * lv(artifact_level("lucky_pick"))) *
           (1 + 0.15 * lv(skill_level("gem_cutter"))) * (1 + 0.15 * lv(perk_level("gem_hoard")));
}

double Game::offline_fraction() const {
    return 0.5 + 0.1 * lv(perk_level("embers")) + 0.15 * lv(artifact_level("hourglass")) +
           0.08 * lv(skill_level("night_shift"));
}

double Game::offline_cap_hours() const {
    return 8 + 2 * lv(global_tier("rails"));
}

double Game::contract_mult() const {
    return (1 + 0.25 * lv(global_tier("charter"))) * (1 + 0.2 * lv(skill_level("haggling"))) *
           (1 + 0.15 * lv(artifact_level("forge_bell")));
}

double Game::event_speed() const {
    return 1 + 0.08 * lv(artifact_level("forge_bell"));
}

double Game::hot_iron_duration() const {
    return (8 + 2 * lv(skill_level("white_heat"))) * (1 + 0.1 * lv(artifact_level("forge_bell")));
}

int64_t Game::combo_max() const {
    return 50 + 10 * skill_level("rhythm");
}

double Game::combo_window() const {
    return 0.75 + 0.15 * lv(skill_level("rhythm"));
}

double Game::combo_mult() const {
    return 1 + 0.04 * lv(std::min(combo, combo_max()));
}

double Game::strike_window() const {
    double w = 0.16 + 0.02 * lv(skill_level("rhythm"));
    if (hot_iron_t > 0) w *= 2;
    return std::min(w, 0.6);
}

double Game::_base_income(const BuildingDef& b) const {
    const int64_t units = count(b.id);
    // None owned earns nothing, whatever masteries a damaged save claims (inf x 0 would be NaN).
    if (units == 0) return 0;
    const auto it = milestones.find(b.id);
    const int64_t masteries = it == milestones.end() ? 0 : it->second;
    return b.income * pow2(masteries) * lv(units);
}

double Game::building_income(std::string_view id) const {
    return _base_income(building(id)) * income_mult();
}

double Game::gps() const {
    double sum = 0;
    for (const BuildingDef& b : BUILDINGS)
        sum += _base_income(b);
    return sum * income_mult();
}

}  // namespace brassvale

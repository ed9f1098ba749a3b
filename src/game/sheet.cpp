// The multiplier sheet: every factor derived from upgrades, levels and running events, and the
// income of the buildings. Nothing is cached, so a purchase shows everywhere at once.
#include <algorithm>
#include <array>
#include <cmath>

#include "game/convert.h"
#include "game/game.h"
#include "game/table_ids.h"

namespace brassvale {

namespace {

// 2^n, exact and far cheaper than pow; beyond +-4096 it is inf or 0 either way. The masteries of
// a real hold (0 to 12) take the shift, without a call into the library.
double pow2(int64_t n) {
    if (n >= 0 && n < 63) return static_cast<double>(int64_t{1} << n);
    return std::ldexp(1.0, static_cast<int>(std::clamp<int64_t>(n, -4096, 4096)));
}

// 1.5^n. Up to n = 33, 3^n fits the 53 bits of a double, so every power is exact and a table of
// them equals what pow gives; beyond that pow works it out.
double pow_one_and_a_half(int64_t n) {
    static const std::array<double, 34> POWERS = [] {
        std::array<double, 34> p{};
        p[0] = 1;
        for (size_t i = 1; i < p.size(); ++i)
            p[i] = p[i - 1] * 1.5;
        return p;
    }();
    if (n >= 0 && n < static_cast<int64_t>(POWERS.size())) return POWERS[static_cast<size_t>(n)];
    return std::pow(1.5, lv(n));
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
               pow_one_and_a_half(perk_level("ancestral")) * (1 + 0.05 * lv(runestones)) *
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

namespace {

// The gold per second of units of a building with that many masteries, before multipliers.
double base_income(const BuildingDef& b, int64_t units, int64_t masteries) {
    // None owned earns nothing, whatever masteries a damaged save claims (inf x 0 would be NaN).
    if (units == 0) return 0;
    return b.income * pow2(masteries) * lv(units);
}

}  // namespace

double Game::_base_income(const BuildingDef& b) const {
    return base_income(b, count(b.id), value_or_zero(milestones, b.id));
}

double Game::building_income(std::string_view id) const {
    return _base_income(building(id)) * income_mult();
}

Game::Hold Game::_read_hold() const {
    return {values_of(owned, building_ids()), values_of(milestones, building_ids())};
}

double Game::gps() const {
    return _gps(_read_hold());
}

double Game::_gps(const Hold& hold) const {
    double sum = 0;
    for (size_t i = 0; i < BUILDING_COUNT; ++i)
        sum += base_income(BUILDINGS[i], hold.counts[i], hold.masteries[i]);
    return sum * income_mult();
}

}  // namespace brassvale

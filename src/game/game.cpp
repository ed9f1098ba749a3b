// Construction, start-up, the frame tick, lifecycle notices, the map accessors and earning.
#include "game/game.h"

#include <cmath>
#include <numeric>

#include "game/convert.h"
#include "game/settings.h"

namespace brassvale {

namespace {

template <typename Row, size_t N>
void build_index(IdMap<const Row*>& index, const std::array<Row, N>& table) {
    for (const Row& row : table)
        index.emplace(std::string(row.id), &row);
}

}  // namespace

Game::Game(Host& host) : stats(blank_stats()), host_(host) {
    build_index(_building_index, BUILDINGS);
    build_index(_metal_index, METALS);
    build_index(_ore_index, ORES);
    build_index(_expedition_index, EXPEDITIONS);
}

nlohmann::json Game::default_settings() {
    nlohmann::json all = nlohmann::json::object();
    for (const SettingDef& s : SETTINGS)
        all[std::string(s.key)] = s.fallback;
    return all;
}

bool Game::setting(std::string_view key) const {
    return setting_on(settings, key);
}

IdMap<int64_t> Game::blank_stats() {
    return {{"taps", 0},        {"crits", 0},
            {"best_combo", 0},  {"contracts", 0},
            {"events", 0},      {"masteries", 0},
            {"perfects", 0},    {"ingots", 0},
            {"expeditions", 0}, {"buildings_bought", 0},
            {"quests", 0}};
}

void Game::start() {
    host_.keep_ticking_when_paused();
    _reset_run_state();
    load_game();
    host_.set_auto_quit(false);
    // A first contract soon after a fresh board; a loaded board keeps the run's 5 seconds.
    if (contracts.empty()) contract_cooldown = 3.0;
    refresh_quests();
}

void Game::tick(double delta) {
    // Income and mining read the same counts: nothing between the two steps can change them.
    const Hold hold = _read_hold();
    const double g = _gps(hold);
    if (g > 0) add_gold(g * delta);
    play_time += delta;
    _tick_combo(delta);
    _tick_strike(delta);
    _tick_metals(delta, hold);
    _tick_events(delta);
    _tick_contract(delta);
    _tick_records(delta, g);
    // Both timers drop their excess, so one long frame fires each at most once.
    _slow_t += delta;
    if (_slow_t >= 1.0) {
        _slow_t = 0;
        _check_expeditions();
    }
    _autosave_t += delta;
    if (_autosave_t >= 10.0) {
        _autosave_t = 0;
        _check_achievements();
        refresh_quests();
        save_game();
    }
}

void Game::on_lifecycle(Lifecycle event) {
    switch (event) {
        case Lifecycle::Paused:
        case Lifecycle::FocusLost:
            save_game();
            break;
        case Lifecycle::CloseRequested:
            save_game();
            host_.quit();
            break;
        case Lifecycle::Resumed:
        case Lifecycle::FocusGained:
            _apply_offline(false);
            break;
    }
}

int64_t Game::count(std::string_view id) const {
    return value_or_zero(owned, id);
}

int64_t Game::total_buildings() const {
    int64_t total = 0;
    for (const BuildingDef& b : BUILDINGS)
        total += count(b.id);
    return total;
}

int64_t Game::global_tier(std::string_view id) const {
    return value_or_zero(global_tiers, id);
}
int64_t Game::perk_level(std::string_view id) const {
    return value_or_zero(rune_levels, id);
}
int64_t Game::artifact_level(std::string_view id) const {
    return value_or_zero(artifact_levels, id);
}
int64_t Game::skill_level(std::string_view id) const {
    return value_or_zero(skill_levels, id);
}
double Game::ore_of(std::string_view id) const {
    return value_or_zero(ore, id);
}
int64_t Game::ingots_of(std::string_view id) const {
    return value_or_zero(ingots, id);
}
int64_t Game::achievement_count() const {
    return static_cast<int64_t>(achievements.size());
}

void Game::add_stat(std::string_view key, int64_t n) {
    auto it = find_id(stats, key);
    if (it == stats.end()) it = stats.emplace(std::string(key), 0).first;
    it->second = add_saturated(it->second, n);
}

void Game::add_gold(double v) {
    // Income has no bound: keep the balances finite so spending never meets inf - inf.
    gold = saturate_finite(gold + v);
    lifetime_gold = saturate_finite(lifetime_gold + v);
    all_time_gold = saturate_finite(all_time_gold + v);
}

void Game::add_gems(int64_t n) {
    if (n <= 0) return;
    gems = add_saturated(gems, n);
    gems_earned = add_saturated(gems_earned, n);
}

double Game::xp_for_level(int64_t l) {
    return 60.0 * std::pow(static_cast<double>(l), 1.6);
}

void Game::add_xp(double v) {
    xp += v;
    // A damaged save could hold an absurd XP; never let it hang a tap. Real play gains a handful
    // of levels at a time, far below this bound, and the rest carries to the next call.
    if (!std::isfinite(xp)) xp = 0;
    constexpr int MAX_LEVELS_PER_CALL = 1000;
    bool gained = false;
    for (int i = 0; i < MAX_LEVELS_PER_CALL && xp >= xp_for_level(level); ++i) {
        xp -= xp_for_level(level);
        level = add_saturated(level, 1);
        skill_points = add_saturated(skill_points, 1);
        gained = true;
    }
    if (gained) {
        level_up.fire(level);
        changed.fire();
    }
}

}  // namespace brassvale

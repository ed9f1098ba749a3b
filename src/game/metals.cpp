// Mining and smelting: buildings dig ore without pause, smelting buildings share their capacity
// equally among the metals that are switched on, and each metal takes what its recipe needs from
// the stock. The ore rates and the capacity are cached and rebuilt only when the owned counts or
// masteries change, because the Forge tab asks for them many times a second.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "game/convert.h"
#include "game/game.h"
#include "game/table_ids.h"

namespace brassvale {

namespace {

constexpr size_t NO_ORE = ORE_COUNT;

// A recipe line with its ore resolved to a position in ORES, so the smelting step works on arrays.
struct RecipeLine {
    size_t ore = NO_ORE;
    double units = 0;
};

struct Recipe {
    std::vector<RecipeLine> lines;
    double total = 0;  // ore units per ingot
};

size_t ore_position(std::string_view id) {
    for (size_t i = 0; i < ORE_COUNT; ++i)
        if (Game::ORES[i].id == id) return i;
    return NO_ORE;
}

const std::array<Recipe, METAL_COUNT>& recipes() {
    static const std::array<Recipe, METAL_COUNT> table = [] {
        std::array<Recipe, METAL_COUNT> t;
        for (size_t m = 0; m < METAL_COUNT; ++m) {
            for (const auto& [ore_id, units] : Game::METALS[m].recipe) {
                t[m].lines.push_back({ore_position(ore_id), static_cast<double>(units)});
                t[m].total += static_cast<double>(units);
            }
        }
        return t;
    }();
    return table;
}

// The ore rates and stocks of one step, by position in ORES.
struct OreView {
    std::array<double, ORE_COUNT> rate{};
    std::array<double*, ORE_COUNT> stock{};  // null while the ore has no entry

    double stock_of(size_t i) const { return i < ORE_COUNT && stock[i] ? *stock[i] : 0.0; }
    double rate_of(size_t i) const { return i < ORE_COUNT ? rate[i] : 0.0; }
};

OreView view_ores(Game& g) {
    OreView v;
    const auto rates = entries_of(g._ore_rates, ore_ids());
    for (size_t i = 0; i < ORE_COUNT; ++i)
        v.rate[i] = rates[i] ? *rates[i] : 0.0;
    v.stock = entries_of(g.ore, ore_ids());
    return v;
}

// A recipe is possible unless one of its ores is neither dug nor in stock for one ingot.
bool possible(const Recipe& r, const OreView& v) {
    for (const RecipeLine& line : r.lines)
        if (v.rate_of(line.ore) <= 0 && v.stock_of(line.ore) < line.units) return false;
    return true;
}

// Reads the rate of an ore from a cache that is already current.
double cached_rate(const Game& g, std::string_view ore_id) {
    return value_or_zero(g._ore_rates, ore_id);
}

bool recipe_possible_cached(const Game& g, std::string_view metal_id) {
    for (const auto& [ore_id, units] : g.metal(metal_id).recipe)
        if (cached_rate(g, ore_id) <= 0 && g.ore_of(ore_id) < static_cast<double>(units))
            return false;
    return true;
}

}  // namespace

void Game::_refresh_metal_rates() {
    _refresh_metal_rates(_read_hold());
}

void Game::_refresh_metal_rates(const Hold& hold) {
    // The cache is keyed by the very counts and masteries it is built from, read fresh each time,
    // so any change to them (a purchase, a load, a delve, a reset or a direct write) rebuilds it.
    if (hold == _rates_hold && _rates_sig >= 0 && !_ore_rates.empty()) return;

    _rates_hold = hold;
    _rates_sig = _rates_sig < 0 ? 0 : add_saturated(_rates_sig, 1);
    _ore_rates.clear();
    for (const OreDef& o : ORES)
        _ore_rates.emplace(std::string(o.id), 0.0);
    _smelt_cap = 0;
    for (size_t i = 0; i < BUILDING_COUNT; ++i) {
        const BuildingDef& b = BUILDINGS[i];
        // Each mastery adds half the base rate: linear, unlike income, which doubles.
        const double k = lv(hold.counts[i]) * (1 + 0.5 * lv(hold.masteries[i]));
        for (const auto& [ore_id, rate] : b.ore) {
            const auto it = find_id(_ore_rates, ore_id);
            if (it != _ore_rates.end()) it->second += rate * k;
        }
        if (b.smelt > 0) _smelt_cap += b.smelt * k;
    }
}

double Game::ore_rate(std::string_view id) {
    _refresh_metal_rates();
    return cached_rate(*this, id);
}

double Game::smelt_capacity() {
    _refresh_metal_rates();
    return _smelt_cap;
}

double Game::recipe_ore(std::string_view id) const {
    double total = 0;
    for (const auto& [ore_id, units] : metal(id).recipe)
        total += static_cast<double>(units);
    return total;
}

bool Game::ore_unlocked(std::string_view id) {
    return ore_rate(id) > 0 || ore_of(id) >= 1;
}

bool Game::recipe_possible(std::string_view id) {
    _refresh_metal_rates();
    return recipe_possible_cached(*this, id);
}

bool Game::metal_unlocked(std::string_view id) {
    return recipe_possible(id) || ingots_of(id) >= 1;
}

bool Game::smelting(std::string_view id) {
    if (find_id(smelt_off, id) != smelt_off.end()) return false;
    return recipe_possible(id);
}

void Game::set_smelt_enabled(std::string_view id, bool on) {
    if (on) {
        const auto it = find_id(smelt_off, id);
        if (it != smelt_off.end()) smelt_off.erase(it);
    } else {
        const auto it = find_id(smelt_off, id);
        if (it == smelt_off.end())
            smelt_off.emplace(std::string(id), true);
        else
            it->second = true;
    }
    changed.fire();
}

double Game::ingot_rate(std::string_view id) const {
    return value_or_zero(_ingot_rates, id);
}

void Game::_tick_metals(double delta) {
    _tick_metals(delta, _read_hold());
}

void Game::_tick_metals(double delta, const Hold& hold) {
    _refresh_metal_rates(hold);
    // No time, no work; a negative or endless frame would drive stocks below 0 or to NaN.
    if (!(delta > 0) || !std::isfinite(delta)) return;

    OreView v = view_ores(*this);
    for (size_t i = 0; i < ORE_COUNT; ++i) {
        if (!(v.rate[i] > 0)) continue;
        if (!v.stock[i]) v.stock[i] = &ore.emplace(std::string(ORES[i].id), 0.0).first->second;
        *v.stock[i] = saturate_finite(*v.stock[i] + v.rate[i] * delta);
    }

    const auto& table = recipes();
    std::array<bool, METAL_COUNT> active{};
    size_t n_active = 0;
    const auto off = entries_of(smelt_off, metal_ids());
    for (size_t m = 0; m < METAL_COUNT; ++m) {
        active[m] = !off[m] && possible(table[m], v);
        if (active[m]) ++n_active;
    }

    // The capacity is split equally among the active metals whatever their ore supply.
    std::array<double, METAL_COUNT> want{};
    std::array<double, ORE_COUNT> demand{};
    const bool planned = _smelt_cap > 0 && n_active > 0;
    if (planned) {
        const double share = _smelt_cap * delta / static_cast<double>(n_active);
        for (size_t m = 0; m < METAL_COUNT; ++m) {
            if (!active[m] || !(table[m].total > 0)) continue;
            want[m] = share / table[m].total;
            for (const RecipeLine& line : table[m].lines)
                if (line.ore < ORE_COUNT) demand[line.ore] += want[m] * line.units;
        }
    }

    auto fracs = entries_of(_ingot_frac, metal_ids());
    auto rates = entries_of(_ingot_rates, metal_ids());
    const double k = std::min(2 * delta, 1.0);
    int64_t made_whole = 0;  // whole ingots of every metal, counted once at the end
    for (size_t m = 0; m < METAL_COUNT; ++m) {
        const std::string_view id = METALS[m].id;
        double made = 0;
        if (planned && active[m]) {
            // Earlier metals have already taken their ore in this step; the demand stays whole,
            // so a later metal sharing a scarce ore is scaled by what is left of it.
            double scale = 1;
            for (const RecipeLine& line : table[m].lines)
                if (line.ore < ORE_COUNT && demand[line.ore] > 0)
                    scale = std::min(scale, v.stock_of(line.ore) / demand[line.ore]);
            made = want[m] * scale;
            for (const RecipeLine& line : table[m].lines)
                if (line.ore < ORE_COUNT && v.stock[line.ore])
                    *v.stock[line.ore] = std::max(*v.stock[line.ore] - made * line.units, 0.0);

            if (!fracs[m]) fracs[m] = &_ingot_frac.emplace(std::string(id), 0.0).first->second;
            const double f = *fracs[m] + made;
            const double whole = std::floor(f);
            *fracs[m] = f - whole;
            if (whole > 0) {
                const int64_t n = floor_to_int(whole);
                auto stock = find_id(ingots, id);
                if (stock == ingots.end()) stock = ingots.emplace(std::string(id), 0).first;
                stock->second = add_saturated(stock->second, n);
                made_whole = add_saturated(made_whole, n);
            }
        }
        if (!rates[m]) rates[m] = &_ingot_rates.emplace(std::string(id), 0.0).first->second;
        *rates[m] += (made / std::max(delta, 0.0001) - *rates[m]) * k;
    }
    if (made_whole > 0) add_stat("ingots", made_whole);
}

}  // namespace brassvale

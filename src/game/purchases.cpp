// Prices of everything that can be bought, and the seven kinds of purchase. A refused purchase
// changes nothing and emits nothing. Prices may grow past the range of reals late in a run: such a
// price is infinite and simply unaffordable, so gold never meets inf - inf.
#include <algorithm>
#include <cmath>
#include <limits>

#include "game/convert.h"
#include "game/game.h"

namespace brassvale {

namespace {

// Whether a balance covers a price; false for a price that is not a number.
bool covers(double balance, double price) {
    return balance >= price;
}

template <typename T>
void raise_entry(IdMap<T>& map, std::string_view id, T by) {
    auto it = find_id(map, id);
    if (it == map.end()) it = map.emplace(std::string(id), T{}).first;
    it->second = add_saturated(it->second, by);
}

bool is_skill(std::string_view id) {
    for (const SkillBranch& branch : Game::SKILLS)
        for (const SkillDef& skill : branch.skills)
            if (skill.id == id) return true;
    return false;
}

// How far max_affordable walks down one unit at a time before it bisects. The closed form is off
// by a unit or two through rounding; only prices beyond the range of reals need more.
constexpr int LINEAR_STEPS = 8;

}  // namespace

double Game::building_cost(std::string_view id) const {
    const BuildingDef& b = building(id);
    return std::floor(b.cost * std::pow(COST_GROWTH, lv(count(id))) * discount());
}

double Game::bulk_cost(std::string_view id, int64_t amount) const {
    const double base = building(id).cost * discount();
    return std::floor(base * std::pow(COST_GROWTH, lv(count(id))) *
                      (std::pow(COST_GROWTH, lv(amount)) - 1) / (COST_GROWTH - 1));
}

int64_t Game::max_affordable(std::string_view id) const {
    const double base = building(id).cost * discount() * std::pow(COST_GROWTH, lv(count(id)));
    // An id that names no building has no price and buys nothing.
    if (!(base > 0) || gold < base) return 0;
    int64_t k = floor_to_int(std::log(gold * (COST_GROWTH - 1) / base + 1) / std::log(COST_GROWTH));
    for (int step = 0; step < LINEAR_STEPS && k > 0; ++step) {
        if (!(bulk_cost(id, k) > gold)) return k;
        --k;
    }
    if (k <= 0) return 0;
    // Still too dear: bisect for the largest count whose price fits, which is where walking down
    // one unit at a time would stop, since the price grows with the count. k + 1 was too dear.
    int64_t fits = 0;
    int64_t too_dear = k + 1;
    while (too_dear - fits > 1) {
        const int64_t mid = fits + (too_dear - fits) / 2;
        if (bulk_cost(id, mid) > gold)
            too_dear = mid;
        else
            fits = mid;
    }
    return fits;
}

int64_t Game::purchase_amount(std::string_view id) const {
    if (buy_amount >= 0) return buy_amount;
    return std::max<int64_t>(max_affordable(id), 1);
}

int64_t Game::next_milestone(std::string_view id) const {
    const int64_t k = value_or_zero(milestones, id);
    if (k < 0 || k >= static_cast<int64_t>(MILESTONES.size())) return -1;
    return MILESTONES[static_cast<size_t>(k)];
}

double Game::milestone_cost(std::string_view id) const {
    const double k = lv(value_or_zero(milestones, id));
    const double d = (1 - 0.1 * lv(skill_level("mastery_lore"))) * gold_discount();
    return std::floor(building(id).cost * 12 * std::pow(5.0, k) * d);
}

bool Game::milestone_available(std::string_view id) const {
    const int64_t next = next_milestone(id);
    return next > 0 && count(id) >= next;
}

double Game::global_cost(const GlobalUpgradeDef& u) const {
    return std::floor(u.base * std::pow(u.growth, lv(global_tier(u.id))) * gold_discount());
}

int64_t Game::artifact_cost(const ArtifactDef& a) const {
    return ceil_to_int(lv(a.base) * std::pow(1.6, lv(artifact_level(a.id))));
}

int64_t Game::perk_cost(const RunePerkDef& p) const {
    // Levels come from the save file unchecked; saturate rather than wrap.
    const int64_t owned_levels = perk_level(p.id);
    int64_t step_total = 0;
    if (__builtin_mul_overflow(p.step, owned_levels, &step_total))
        step_total = (p.step > 0) == (owned_levels > 0) ? std::numeric_limits<int64_t>::max()
                                                        : std::numeric_limits<int64_t>::min();
    return add_saturated(p.base, step_total);
}

const HammerDef& Game::next_hammer() const {
    static const HammerDef none{};
    if (hammers_owned < 0 || hammers_owned >= static_cast<int64_t>(HAMMERS.size())) return none;
    return HAMMERS[static_cast<size_t>(hammers_owned)];
}

bool Game::buy_building(std::string_view id) {
    if (building(id).id.empty()) return false;
    const int64_t amount = purchase_amount(id);
    const double price = bulk_cost(id, amount);
    if (!covers(gold, price)) return false;
    gold -= price;
    raise_entry(owned, id, amount);
    add_stat("buildings_bought", amount);
    add_xp(8 * lv(amount));
    changed.fire();
    _check_achievements();
    return true;
}

bool Game::buy_milestone(std::string_view id) {
    if (building(id).id.empty() || !milestone_available(id)) return false;
    const double price = milestone_cost(id);
    if (!covers(gold, price)) return false;
    gold -= price;
    raise_entry(milestones, id, int64_t{1});
    add_stat("masteries", 1);
    add_xp(25);
    changed.fire();
    return true;
}

bool Game::buy_global(const GlobalUpgradeDef& u) {
    if (global_tier(u.id) >= u.tiers) return false;
    const double price = global_cost(u);
    if (!covers(gold, price)) return false;
    gold -= price;
    raise_entry(global_tiers, u.id, int64_t{1});
    add_xp(25);
    changed.fire();
    return true;
}

bool Game::buy_hammer() {
    const HammerDef& next = next_hammer();
    if (next.name.empty() || gems < next.cost) return false;
    gems -= next.cost;
    hammers_owned += 1;
    add_xp(100);
    changed.fire();
    _check_achievements();
    return true;
}

bool Game::buy_artifact(const ArtifactDef& a) {
    if (artifact_level(a.id) >= a.max) return false;
    const int64_t price = artifact_cost(a);
    if (gems < price) return false;
    gems -= price;
    raise_entry(artifact_levels, a.id, int64_t{1});
    add_xp(40);
    changed.fire();
    _check_achievements();
    return true;
}

bool Game::buy_skill(std::string_view id) {
    // A point spent on a name that is no skill would be lost.
    if (skill_points <= 0 || skill_level(id) >= SKILL_MAX || !is_skill(id)) return false;
    skill_points -= 1;
    raise_entry(skill_levels, id, int64_t{1});
    changed.fire();
    return true;
}

bool Game::buy_perk(const RunePerkDef& p) {
    if (perk_level(p.id) >= p.max) return false;
    const int64_t price = perk_cost(p);
    if (runestones < price) return false;
    runestones -= price;
    raise_entry(rune_levels, p.id, int64_t{1});
    changed.fire();
    return true;
}

}  // namespace brassvale

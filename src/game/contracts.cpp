// The guild board: up to three timed contracts that ask for gold and ingots and pay back more.
#include <algorithm>
#include <cmath>
#include <limits>
#include <span>

#include "game/convert.h"
#include "game/game.h"

namespace brassvale {

const std::array<std::string_view, 15> Game::CONTRACT_CLIENTS = std::to_array<std::string_view>({
    "The King's Guard",
    "The Miners' Guild",
    "A travelling bard",
    "The Elf embassy",
    "Old Brokk's tavern",
    "The Deep Watch",
    "A nervous wizard",
    "The Goblin Market",
    "The Royal Kitchens",
    "A dragon (politely)",
    "The Dwarf Navy",
    "The Thane's daughter",
    "A gnome inventor",
    "The Night Market",
    "The Temple of Flame",
});

const std::array<std::string_view, 20> Game::CONTRACT_GOODS = std::to_array<std::string_view>({
    "iron helms",
    "runed daggers",
    "cooking pots",
    "mithril rings",
    "horseshoes",
    "candle holders",
    "chain links",
    "ale tankards",
    "gear wheels",
    "ceremonial axes",
    "nails (a LOT of nails)",
    "lantern frames",
    "door hinges",
    "belt buckles",
    "shield bosses",
    "cart axles",
    "arrowheads",
    "a very large bell",
    "gilded goblets",
    "bear traps",
});

namespace {

constexpr double TOP = std::numeric_limits<double>::max();

bool on_board(const std::vector<std::shared_ptr<Contract>>& board,
              const std::shared_ptr<Contract>& c) {
    return c && std::find(board.begin(), board.end(), c) != board.end();
}

}  // namespace

void Game::_new_contract() {
    const double r = rng.randf_range(60.0, 150.0);
    const double cost = std::max(60.0, gps() * r + tap_power() * 10.0);
    // The tier only feeds the gems: one step per power of ten of the cost.
    const int64_t tier =
        std::clamp<int64_t>(floor_to_int(std::log(cost) / std::log(10.0)) - 1, 1, 12);

    // Metals that no contract asks for yet and that the hold can dig and smelt.
    std::array<size_t, METALS.size()> open{};
    size_t open_count = 0;
    const double capacity = smelt_capacity();
    if (capacity > 0) {
        for (size_t i = 0; i < METALS.size(); ++i) {
            const MetalDef& m = METALS[i];
            const bool taken = std::any_of(contracts.begin(), contracts.end(),
                                           [&](const auto& c) { return c && c->metal == m.id; });
            const bool dug = std::all_of(m.recipe.begin(), m.recipe.end(), [&](const auto& line) {
                return ore_rate(line.first) > 0;
            });
            if (!taken && dug) open[open_count++] = i;
        }
    }

    std::string metal_id;
    int64_t ingot_count = 0;
    double bonus = 1.0;
    if (open_count > 0 && rng.randf() < 0.8) {
        const size_t index = rng.pick(std::span(open.data(), open_count));
        const MetalDef& m = METALS[index];
        // The metal's ingot rate if all smelting went to it, held back by its scarcest ore.
        double per_second = capacity / recipe_ore(m.id);
        for (const auto& [ore_id, amount] : m.recipe)
            per_second = std::min(per_second, ore_rate(ore_id) / static_cast<double>(amount));
        metal_id = std::string(m.id);
        ingot_count =
            std::max<int64_t>(5, round_to_int(per_second * rng.randf_range(120.0, 300.0)));
        bonus = 1.15 + 0.1 * static_cast<double>(index);
    }
    const double duration = rng.randf_range(360.0, 720.0);

    auto c = std::make_shared<Contract>();
    c->client = std::string(rng.pick(CONTRACT_CLIENTS));
    c->goods = std::string(rng.pick(CONTRACT_GOODS));
    c->qty = rng.randi_range(3, 60);
    // Costs and rewards are saved as JSON numbers: an income past the largest double stays finite.
    c->cost = saturate_finite(std::floor(cost));
    c->metal = std::move(metal_id);
    c->ingots = ingot_count;
    c->time = duration;
    c->max_time = duration;
    c->reward_gold = saturate_finite(std::floor(cost * 1.5 * bonus * contract_mult()));
    c->reward_gems =
        ceil_to_int((1.0 + 0.5 * static_cast<double>(tier)) * bonus * contract_mult() * gem_mult());
    contracts.push_back(std::move(c));
    contract_changed.fire();
}

void Game::_tick_contract(double delta) {
    bool expired = false;
    for (const auto& c : contracts) {
        if (!c) continue;
        c->time -= delta;
        if (c->time <= 0) expired = true;
    }
    if (expired) {
        std::erase_if(contracts, [](const auto& c) { return c && c->time <= 0; });
        contract_cooldown = std::max(contract_cooldown, 20.0);
        contract_changed.fire();
    }
    if (static_cast<int64_t>(contracts.size()) < CONTRACT_SLOTS) {
        contract_cooldown -= delta;
        if (contract_cooldown <= 0) {
            _new_contract();
            contract_cooldown = rng.randf_range(90.0, 150.0);
        }
    }
}

bool Game::can_fulfil(const std::shared_ptr<Contract>& c) const {
    if (!c) return false;
    // A cost that outgrew the largest double was stored as that double; no purse can pay it.
    if (!(c->cost < TOP) || gold < c->cost) return false;
    return c->metal.empty() || ingots_of(c->metal) >= c->ingots;
}

bool Game::fulfil(const std::shared_ptr<Contract>& c) {
    // Hold our own reference: the caller's may be the board's slot that is erased below.
    const std::shared_ptr<Contract> keep = c;
    if (!on_board(contracts, keep) || !can_fulfil(keep)) return false;
    gold -= keep->cost;
    if (!keep->metal.empty() && keep->ingots > 0) {
        const auto it = find_id(ingots, keep->metal);
        if (it != ingots.end()) it->second -= keep->ingots;
    }
    add_gold(keep->reward_gold);
    add_gems(keep->reward_gems);
    add_xp(60);
    add_stat("contracts", 1);
    std::erase(contracts, keep);
    contract_cooldown = std::max(contract_cooldown, 30.0);
    contract_changed.fire();
    _check_achievements();
    return true;
}

void Game::skip_contract(const std::shared_ptr<Contract>& c) {
    // Copied first: c may be the board's own entry, which erase destroys.
    const std::shared_ptr<Contract> keep = c;
    std::erase(contracts, keep);
    contract_cooldown = 20.0;
    contract_changed.fire();
}

}  // namespace brassvale

// Crews sent on real-time trips under the mountain: supplies out, a wall-clock end time, and the
// haul collected on the Map tab.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <initializer_list>
#include <string_view>

#include "fmt/fmt.h"
#include "game/convert.h"
#include "game/game.h"

namespace brassvale {

namespace {

// Seconds of income, floored, with at least one gold a second so a hold without income still
// pays and earns something. A zero share stays zero whatever the income.
double income_share(double gps, double seconds) {
    if (seconds <= 0) return 0;
    return std::floor(std::max(gps, 1.0) * seconds);
}

// Builds a message by appending (GCC 12 misreads "literal" + string as an overlapping copy).
std::string concat(std::initializer_list<std::string_view> parts) {
    std::string out;
    for (std::string_view p : parts)
        out += p;
    return out;
}

std::string lower(std::string_view text) {
    std::string out(text);
    for (char& ch : out)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return out;
}

}  // namespace

int64_t Game::crew_slots() const {
    return 1 + (level >= 12 ? 1 : 0) + (level >= 25 ? 1 : 0);
}

std::shared_ptr<ExpeditionRun> Game::expedition_running(std::string_view id) const {
    for (const auto& run : expeditions)
        if (run && run->id == id) return run;
    return {};
}

double Game::expedition_supply_gold(const ExpeditionDef& e) const {
    return income_share(gps(), e.supplies.gold_s);
}

bool Game::can_send(const ExpeditionDef& e) const {
    // Only the places on the map take crews.
    if (e.id.empty() || expedition(e.id).id.empty()) return false;
    if (level < e.level || expedition_running(e.id)) return false;
    if (static_cast<int64_t>(expeditions.size()) >= crew_slots()) return false;
    if (gold < expedition_supply_gold(e)) return false;
    return std::all_of(e.supplies.ingots.begin(), e.supplies.ingots.end(),
                       [&](const auto& line) { return ingots_of(line.first) >= line.second; });
}

bool Game::send_expedition(const ExpeditionDef& e) {
    if (!can_send(e)) return false;
    gold -= expedition_supply_gold(e);
    for (const auto& [metal_id, n] : e.supplies.ingots) {
        if (n <= 0) continue;
        const auto it = find_id(ingots, metal_id);
        if (it != ingots.end()) it->second -= n;
    }
    auto run = std::make_shared<ExpeditionRun>();
    run->id = std::string(e.id);
    run->end = trunc_to_int(host_.unix_time() + e.secs);
    // The haul is fixed now; it is saved as a JSON number, so it stays finite.
    run->gold = saturate_finite(income_share(gps(), e.reward.gold_s));
    expeditions.push_back(std::move(run));
    changed.fire();
    return true;
}

double Game::expedition_left(const ExpeditionRun& x) const {
    return std::max(static_cast<double>(x.end) - host_.unix_time(), 0.0);
}

void Game::_check_expeditions() {
    // By index: a handler may change the list while the returns are announced.
    for (size_t i = 0; i < expeditions.size(); ++i) {
        const std::shared_ptr<ExpeditionRun> run = expeditions[i];
        if (!run || run->back || expedition_left(*run) > 0) continue;
        run->back = true;
        expedition_returned.fire(std::string(expedition(run->id).name));
    }
}

std::string Game::claim_expedition(const std::shared_ptr<ExpeditionRun>& x) {
    // Hold our own reference: the caller's may be the list's slot that is erased below.
    const std::shared_ptr<ExpeditionRun> run = x;
    if (!run || std::find(expeditions.begin(), expeditions.end(), run) == expeditions.end())
        return {};
    if (expedition_left(*run) > 0) return {};
    const ExpeditionReward& reward = expedition(run->id).reward;

    std::string message;
    const auto part = [&message](std::initializer_list<std::string_view> pieces) {
        if (!message.empty()) message += ", ";
        message += concat(pieces);
    };

    add_gold(run->gold);
    part({"+", Fmt::num(run->gold), " gold"});

    const int64_t gems_found = round_to_int(
        static_cast<double>(rng.randi_range(reward.gems.lo, reward.gems.hi)) * gem_mult());
    add_gems(gems_found);
    part({"+", std::to_string(gems_found), " gems"});

    // Brought-back ingots are not smelted, so they stay out of the "ingots" statistic.
    for (const auto& [metal_id, n] : reward.ingots) {
        auto it = find_id(ingots, metal_id);
        if (it == ingots.end()) it = ingots.emplace(std::string(metal_id), 0).first;
        it->second = add_saturated(it->second, n);
        part({"+", std::to_string(n), " ", lower(metal(metal_id).name), " ingots"});
    }

    int64_t runes = 0;
    if (reward.runes.lo != 0 || reward.runes.hi != 0)
        runes = rng.randi_range(reward.runes.lo, reward.runes.hi);
    else if (rng.randf() < reward.rune_chance)
        runes = 1;
    if (runes > 0) {
        // Straight to the purse: runestones_earned stays, so the next delve's gain is not lowered.
        runestones = add_saturated(runestones, runes);
        part({"+", std::to_string(runes), runes == 1 ? " runestone" : " runestones"});
    }

    add_xp(reward.xp);
    add_stat("expeditions", 1);
    std::erase(expeditions, run);
    changed.fire();
    _check_achievements();
    return message;
}

int64_t Game::expeditions_ready() const {
    return std::count_if(expeditions.begin(), expeditions.end(),
                         [&](const auto& run) { return run && expedition_left(*run) <= 0; });
}

}  // namespace brassvale

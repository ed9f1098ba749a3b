/*
 * Puts a running Game into a fixed, far-advanced state by assigning its fields directly, with no
 * purchases or time steps. make_late_game sets currencies, buildings, upgrades, stats, stock,
 * contracts, expeditions and quests, and the file-local helpers build the shared contract and
 * quest objects. Some values depend on others: the quest bases are chosen against the stats, while
 * expedition ends and quest keys come from the game and its host at the moment of the call.
 */
#include "support/late_game.h"

#include <memory>
#include <string>

namespace brassvale::testing {

namespace {

// Units owned of each building, in BUILDINGS order.
constexpr std::array<int64_t, 8> LATE_COUNTS = {450, 400, 320, 260, 210, 160, 120, 100};

// Every mastery the count allows.
int64_t masteries_for(int64_t units) {
    // Tests each threshold on its own, so the result does not depend on the order of MILESTONES.
    int64_t k = 0;
    for (int64_t threshold : Game::MILESTONES)
        if (units >= threshold) ++k;
    return k;
}

std::shared_ptr<Contract> contract(std::string metal, int64_t ingots, double cost) {
    auto c = std::make_shared<Contract>();
    c->client = "Thane Borin";
    c->goods = "rune-etched gauntlets";
    c->qty = 24;
    c->cost = cost;
    c->metal = std::move(metal);
    c->ingots = ingots;
    c->time = 500;
    c->max_time = 600;
    c->reward_gold = cost * 2.5;
    c->reward_gems = 12;
    return c;
}

std::shared_ptr<Quest> quest(std::string stat, int64_t n, int64_t base, bool weekly) {
    auto q = std::make_shared<Quest>();
    q->stat = std::move(stat);
    q->text = "Keep the forge busy";
    q->n = n;
    q->base = base;
    q->gems = weekly ? 25 : 6;
    q->runes = weekly ? 1 : 0;
    return q;
}

}  // namespace

void make_late_game(Game& game) {
    game.gold = 4.0e15;
    game.lifetime_gold = 9.0e15;
    game.all_time_gold = 3.0e17;
    // Counts are matched to buildings by index, so BUILDINGS must not grow past the eight entries
    // of LATE_COUNTS.
    for (size_t i = 0; i < Game::BUILDINGS.size(); ++i) {
        const std::string id(Game::BUILDINGS[i].id);
        game.owned[id] = LATE_COUNTS[i];
        game.milestones[id] = masteries_for(LATE_COUNTS[i]);
    }
    for (const GlobalUpgradeDef& u : Game::GLOBAL_UPGRADES)
        game.global_tiers[std::string(u.id)] = u.tiers / 2;
    for (const ArtifactDef& a : Game::ARTIFACTS)
        game.artifact_levels[std::string(a.id)] = a.max / 2;
    for (const SkillBranch& branch : Game::SKILLS)
        for (const SkillDef& s : branch.skills)
            game.skill_levels[std::string(s.id)] = 3;
    for (const RunePerkDef& p : Game::RUNE_PERKS)
        game.rune_levels[std::string(p.id)] = p.max / 3;
    game.runestones = 40;
    game.runestones_earned = 260;
    game.gems = 600;
    game.gems_earned = 2400;
    game.hammers_owned = 4;
    game.level = 42;
    game.xp = 1200;
    game.skill_points = 3;
    game.delves = 6;
    game.play_time = 360000;
    // ACHIEVEMENTS must hold at least 30 entries, as the index is not checked.
    for (size_t i = 0; i < 30; ++i)
        game.achievements[std::string(Game::ACHIEVEMENTS[i].id)] = true;
    game.stats["taps"] = 64000;
    game.stats["crits"] = 5200;
    game.stats["best_combo"] = 140;
    game.stats["contracts"] = 90;
    game.stats["events"] = 75;
    game.stats["masteries"] = 48;
    game.stats["perfects"] = 2600;
    game.stats["ingots"] = 48000;
    game.stats["expeditions"] = 30;
    game.stats["buildings_bought"] = 9000;
    game.stats["quests"] = 40;

    // Every metal smelting: plenty of each ore, and some ingots of each metal in stock.
    for (const OreDef& o : Game::ORES)
        game.ore[std::string(o.id)] = 800;
    for (const MetalDef& m : Game::METALS)
        game.ingots[std::string(m.id)] = 120;
    game.smelt_off.clear();

    game.combo = 30;
    game.combo_timer = 0.6;
    game.pending_event = "gemvein";
    game.pending_event_t = 6;
    game.event_cooldown = 30;

    game.contracts = {contract("", 0, 2.0e14), contract("steel", 40, 1.5e14),
                      contract("mithril", 25, 3.0e14)};
    game.contract_cooldown = 5;

    // Whole seconds from the host's clock. On a FakeHost at its initial time, the runs end at
    // 1767225600 + 3600 = 1767229200.
    const auto now = static_cast<int64_t>(game.host().unix_time());
    game.expeditions.clear();
    for (const char* id : {"seam", "halls", "root"}) {
        auto run = std::make_shared<ExpeditionRun>();
        run->id = id;
        run->end = now + 3600;
        run->gold = 1.0e15;
        game.expeditions.push_back(std::move(run));
    }

    game.quests.daily_key = game._today_key();
    game.quests.weekly_key = game._week_key();
    // Each base lies below the stat set above by less than n, so no quest is complete yet: taps
    // stand at 64000 against a base of 63800, which is 200 of 600. Change the stats and the bases
    // together.
    game.quests.daily = {quest("taps", 600, 63800, false), quest("perfects", 60, 2590, false),
                         quest("ingots", 300, 47900, false)};
    game.quests.weekly = {quest("crits", 180, 5100, true), quest("contracts", 18, 85, true),
                          quest("expeditions", 12, 28, true)};
}

}  // namespace brassvale::testing

// The rows of each tab, in list order. A tab whose cards are not built yet shows one card
// naming what will be there.

#include "screen/main.h"
#include "screen/text_util.h"

namespace brassvale {

void Main::_build_forge_rows() {
    _add_row(_build_smelting_card());
    _add_row(_build_buy_amount());
    for (const BuildingDef& b : Game::BUILDINGS)
        _add_row(_build_building_row(b));
}

// A single flag spans both loops, so the closing card appears only when no mastery is due and
// every gold upgrade has reached its last tier. One row of either kind is enough to suppress it.
void Main::_build_upgrade_rows() {
    bool any = false;
    for (const BuildingDef& b : Game::BUILDINGS) {
        if (!game.milestone_available(b.id)) continue;
        _add_row(_build_milestone_row(b));
        any = true;
    }
    // A gold upgrade leaves the list once its tier reaches u.tiers: with 5 tiers it still has a
    // row at tier 4 and none at tier 5.
    for (const GlobalUpgradeDef& u : Game::GLOBAL_UPGRADES) {
        if (game.global_tier(u.id) >= u.tiers) continue;
        _add_row(_build_global_row(u));
        any = true;
    }
    if (!any)
        _add_row(_info_card(
            QStringLiteral("Everything's bought. Build more forges to unlock mastery upgrades.")));
}

void Main::_build_guild_rows() {
    _add_row(_section(QStringLiteral("Contract board"), "g_contract"));
    // An entry may be null and then gets no card, yet it still counts in size() below. The scribe
    // card therefore depends on the length of the list, not on how many cards were drawn.
    for (const std::shared_ptr<Contract>& c : game.contracts)
        if (c) _add_row(_build_contract_card(c));
    if (static_cast<int64_t>(game.contracts.size()) < Game::CONTRACT_SLOTS)
        _add_row(_build_scribe_card());
    _add_row(_section(QStringLiteral("Daily quests"), "g_trophy"));
    _add_row(_build_quest_group("daily"));
    _add_row(_section(QStringLiteral("Weekly quests"), "c_runestone"));
    _add_row(_build_quest_group("weekly"));
    _add_row(_section(_achievements_title(), "g_trophy"));
    _add_row(_build_achievements());
}

void Main::_build_map_rows() {
    _add_row(_build_map());
    // The card shows the expedition selected in _map_sel at the moment these rows are built.
    _add_row(_build_expedition_card(game.expedition(_map_sel)));
}

void Main::_build_smith_rows() {
    _add_row(_build_level_card());
    _add_row(_section(QStringLiteral("Hammers  (gems)"), "h_iron"));
    _add_row(_build_hammer_row());
    _add_row(_section(QStringLiteral("Artifacts  (gems)"), "a_ember_heart"));
    for (const ArtifactDef& a : Game::ARTIFACTS)
        _add_row(_build_artifact_row(a));
    // Headings and rows both come from the table, so a branch added to Game::SKILLS gets its
    // section here without further code.
    for (const SkillBranch& branch : Game::SKILLS) {
        const QString name = qstr(branch.branch);
        _add_row(_section(name + QStringLiteral(" skills"), branch.icon));
        for (const SkillDef& s : branch.skills)
            _add_row(_build_skill_row(s));
    }
}

void Main::_build_deeper_rows() {
    _add_row(_build_prestige_card());
    for (const RunePerkDef& pk : Game::RUNE_PERKS)
        _add_row(_build_perk_row(pk));
}

}  // namespace brassvale

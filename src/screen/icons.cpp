#include "screen/icons.h"

#include <QFile>
#include <algorithm>

#include "game/game.h"
#include "screen/map_icons.h"

namespace brassvale {

std::vector<std::string> Icons::names() {
    std::vector<std::string> out;
    auto add = [&out](std::string_view name) {
        if (!name.empty() && std::find(out.begin(), out.end(), name) == out.end())
            out.emplace_back(name);
    };
    for (std::string_view n : {"c_gold", "c_runestone", "c_gem", "hero_anvil", "bg_forge",
                               "g_contract", "g_trophy", "e_gemvein", "e_caravan"})
        add(n);
    for (const auto& [site, image] : MAP_ICONS)
        add(image);
    for (const BuildingDef& b : Game::BUILDINGS)
        add(b.icon);
    for (const GlobalUpgradeDef& u : Game::GLOBAL_UPGRADES)
        add(u.icon);
    for (const HammerDef& h : Game::HAMMERS)
        add(h.icon);
    for (const ArtifactDef& a : Game::ARTIFACTS)
        add(a.icon);
    for (const SkillBranch& s : Game::SKILLS)
        add(s.icon);
    for (const RunePerkDef& p : Game::RUNE_PERKS)
        add(p.icon);
    return out;
}

void Icons::load(const QString& folder) {
    icons_.clear();
    for (const std::string& name : names()) {
        const QString path = folder + "/" + QString::fromStdString(name) + ".png";
        if (!QFile::exists(path)) continue;
        QPixmap pixmap(path);
        if (!pixmap.isNull()) icons_.emplace(name, std::move(pixmap));
    }
}

const QPixmap* Icons::icon(std::string_view name) const {
    const auto it = icons_.find(name);
    return it == icons_.end() ? nullptr : &it->second;
}

}  // namespace brassvale

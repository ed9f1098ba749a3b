#include "screen/icons.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <algorithm>
#include <array>

#include "game/game.h"
#include "screen/map_icons.h"

namespace brassvale {

namespace {

// Pictures with transparency are PNGs; an opaque one may be a JPEG.
constexpr std::array<const char*, 2> SUFFIXES = {".png", ".jpg"};

}  // namespace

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
        for (const char* suffix : SUFFIXES) {
            const QString path = folder + "/" + QString::fromStdString(name) + suffix;
            if (!QFile::exists(path)) continue;
            icons_.emplace(name, Entry{path, std::nullopt});
            break;
        }
    }
}

const QPixmap* Icons::icon(std::string_view name) const {
    const auto it = icons_.find(name);
    if (it == icons_.end()) return nullptr;
    Entry& e = it->second;
    if (!e.pixmap) {
        // Read through QImageReader rather than QPixmap(path): the image converts to the
        // pixmap's format in place, and no second copy stays in the pixmap cache.
        QImageReader reader(e.path);
        e.pixmap = QPixmap::fromImage(reader.read());
    }
    return e.pixmap->isNull() ? nullptr : &*e.pixmap;
}

QPixmap Icons::covering(std::string_view name, QSize want) const {
    const auto it = icons_.find(name);
    if (it == icons_.end() || want.isEmpty()) return {};
    Entry& e = it->second;
    if (e.pixmap) {
        if (e.pixmap->isNull()) return {};
        return e.pixmap->scaled(want, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    }
    QImageReader reader(e.path);
    const QSize full = reader.size();
    QPixmap out;
    if (!full.isEmpty()) {
        reader.setScaledSize(full.scaled(want, Qt::KeepAspectRatioByExpanding));
        out = QPixmap::fromImage(reader.read());
    }
    // An unreadable picture is remembered as such, so it is not read again on every paint.
    if (out.isNull()) e.pixmap = QPixmap();
    return out;
}

}  // namespace brassvale

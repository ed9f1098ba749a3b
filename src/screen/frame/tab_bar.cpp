// The bar of six tabs with their badge dots: a dot marks a tab where something can be done.

#include <QCoreApplication>
#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>

#include "game/convert.h"
#include "screen/access/spoken.h"
#include "screen/frame/main.h"
#include "screen/frame/press_guard.h"
#include "screen/stage/anvil_stage.h"
#include "screen/text/text_util.h"

namespace brassvale {

namespace {

constexpr double TAB_FONT = 16;
constexpr double TAB_MARGIN_X = 3;  // narrow buttons: room for "UPGRADE"
constexpr double TAB_GAP = 6;
constexpr double DOT = 12;
constexpr double DOT_RING = 2;

// What a tab's dot tells, in words, in Tab order.
constexpr std::array<const char*, Main::TAB_COUNT> DOT_WORDS = {
    "something to buy",          "something to buy",          "something to claim",
    "a crew to send or collect", "something to buy or learn", "something to gain"};

}  // namespace

// The index i ties together a tab's name, its dot words, its button and the value of _tab, so all
// of them must keep the same order. It has to run before the two update methods, which read
// _tab_buttons. Every button starts in C_PANEL; _update_tab_styles gives the open tab its accent.
void Main::_build_tabs() {
    _tab_bar = new QWidget;
    auto* box = new UnitBox(QBoxLayout::LeftToRight, _units, TAB_GAP, _tab_bar);
    for (int i = 0; i < TAB_COUNT; ++i) {
        const std::string_view name = TAB_NAMES[static_cast<size_t>(i)];
        auto* b = new Button(_units, qstr(name));
        _style_button(b, C_PANEL, TAB_FONT, 14);
        b->set_cut(true);
        b->size_units.h = TAB_HEIGHT;
        b->size_units.min_w = 20;
        // The ignored width and equal stretch give all tabs the same width, whatever their text.
        b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        b->apply_units();
        auto* dot = new BadgeDot(_units, DOT, DOT_RING);
        b->set_badge(dot);
        // Hidden explicitly, because the spoken name and _update_tab_dots read the dot's state
        // from isHidden(), which does not depend on whether the window itself is on screen.
        dot->hide();
        // Put together each time it is asked for, so it follows the dot: the name and " tab", then
        // the dot's words after a comma while the dot shows.
        Spoken& spoken = speak(b, [b, name, i] {
            QString s = qstr(name) + QStringLiteral(" tab");
            if (!b->badge()->isHidden())
                s += QStringLiteral(", ") + QLatin1String(DOT_WORDS[static_cast<size_t>(i)]);
            return s;
        });
        spoken.role = QAccessible::PageTab;
        spoken.selected = [this, i] { return _tab == i; };
        connect(b, &QAbstractButton::clicked, this, [this, i] { _set_tab(i); });
        box->addWidget(b, 1);
        _tab_buttons[static_cast<size_t>(i)] = b;
    }
    _right_box->addWidget(_tab_bar);
}

// An index out of range is ignored. _tab is set first because the calls after it read it. Choosing
// the tab already open still rebuilds its list and returns it to the top.
void Main::_set_tab(int i) {
    if (i < 0 || i >= TAB_COUNT) return;
    _tab = i;
    _update_tab_styles();
    _rebuild_list();
    // A new tab is shown from its top, and all of it is new to the player's eyes: nothing that
    // was under the pointer before is to be held against it.
    _scroll->verticalScrollBar()->setValue(0);
    _press_guard->forget();
    // Run after the change of _tab, so the opened tab loses its dot and the one just left can gain
    // one.
    _update_tab_dots();
}

void Main::_update_tab_styles() {
    for (int i = 0; i < TAB_COUNT; ++i) {
        // The event only says that the selected state may have changed; the state itself comes
        // from the tab's selected callback, which reads _tab. It goes to every tab, not just the
        // two that switched.
        if (QAccessible::isActive()) {
            QAccessible::State changed;
            changed.selected = true;
            QAccessibleStateChangeEvent event(_tab_buttons[static_cast<size_t>(i)], changed);
            QAccessible::updateAccessibility(&event);
        }
        const Rgba fill = i == _tab ? C_ACCENT : C_PANEL;
        // Built here rather than by _style_button, which has no way to pass the narrow
        // TAB_MARGIN_X. The normal look also serves as the disabled one.
        Look normal = _flat_shared(fill, 14, std::nullopt, 0, TAB_MARGIN_X);
        _tab_buttons[static_cast<size_t>(i)]->set_looks(
            normal, _flat_shared(lightened(fill, 0.05), 14, std::nullopt, 0, TAB_MARGIN_X),
            _flat_shared(darkened(fill, 0.1), 14, std::nullopt, 0, TAB_MARGIN_X), normal);
    }
}

// Works out afresh which tabs have something to do, then touches only the dots that differ. Each
// search stops at its first hit, since a dot shows whether, not how many.
void Main::_update_tab_dots() {
    std::array<bool, TAB_COUNT> due{};
    const Game& g = game;
    for (const BuildingDef& b : Game::BUILDINGS) {
        if (g.gold >= g.building_cost(b.id)) {
            due[FORGE] = true;
            break;
        }
    }
    for (const BuildingDef& b : Game::BUILDINGS) {
        if (g.milestone_available(b.id) && g.gold >= g.milestone_cost(b.id)) {
            due[UPGRADES] = true;
            break;
        }
    }
    // The global upgrades are looked through only when no milestone has already lit this tab.
    if (!due[UPGRADES]) {
        for (const GlobalUpgradeDef& u : Game::GLOBAL_UPGRADES) {
            if (g.global_tier(u.id) < u.tiers && g.gold >= g.global_cost(u)) {
                due[UPGRADES] = true;
                break;
            }
        }
    }
    for (const auto& c : g.contracts) {
        if (g.can_fulfil(c)) {
            due[GUILD] = true;
            break;
        }
    }
    if (!due[GUILD]) due[GUILD] = g.quests_ready() > 0;
    // A crew waiting to be collected is enough; only without one is it checked whether any
    // expedition can be sent.
    if (g.expeditions_ready() > 0) {
        due[MAP] = true;
    } else {
        for (const ExpeditionDef& e : Game::EXPEDITIONS) {
            if (g.can_send(e)) {
                due[MAP] = true;
                break;
            }
        }
    }
    const HammerDef& next = g.next_hammer();
    // A next hammer with an empty name is left out whatever its cost. Unspent skill points light
    // the tab by themselves.
    due[SMITH] = (!next.name.empty() && g.gems >= next.cost) || g.skill_points > 0;
    for (const ArtifactDef& a : Game::ARTIFACTS) {
        // The next line assigns rather than adds, so this check must come first: without it, an
        // artifact out of reach would wipe out a true found earlier. The rune perks below work the
        // same way.
        if (due[SMITH]) break;
        due[SMITH] = g.artifact_level(a.id) < a.max && g.gems >= g.artifact_cost(a);
    }
    due[DEEPER] = g.delve_worth_it();
    for (const RunePerkDef& p : Game::RUNE_PERKS) {
        if (due[DEEPER]) break;
        due[DEEPER] = g.perk_level(p.id) < p.max && g.runestones >= g.perk_cost(p);
    }
    for (int i = 0; i < TAB_COUNT; ++i) {
        BadgeDot* dot = _tab_buttons[static_cast<size_t>(i)]->badge();
        // The open tab shows no dot, as its contents are already in view.
        const bool show = due[static_cast<size_t>(i)] && i != _tab;
        // Unequal means the dot is already right: hidden (true) with show false is skipped, while
        // hidden with show true goes on. Screen readers are thus told only of real changes.
        if (dot->isHidden() != show) continue;
        dot->setVisible(show);
        // The tab's spoken name tells of its dot.
        name_changed(_tab_buttons[static_cast<size_t>(i)]);
    }
}

}  // namespace brassvale

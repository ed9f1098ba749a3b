// The UPGRADE tab: masteries that are due, then gold upgrades below their last tier.

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>

#include "fmt/fmt.h"
#include "screen/access/spoken.h"
#include "screen/frame/main.h"
#include "screen/tabs/row_text.h"
#include "screen/text/text_util.h"
#include "screen/widgets/color_dot.h"
#include "screen/widgets/flow_box.h"
#include "screen/widgets/ingot_chip.h"
#include "sfx/sfx.h"

namespace brassvale {

using namespace rows;

namespace {

// Sizes in units.
constexpr double TITLE_SIZE = 24;
// The UPGRADE tab's buttons are a little wider, for the word "UPGRADE".
constexpr double UPGRADE_BUTTON_W = 152;

}  // namespace

void Main::_build_upgrade_rows() {
    bool any = false;
    for (const BuildingDef& b : Game::BUILDINGS) {
        if (!game.milestone_available(b.id)) continue;
        _add_row(_build_milestone_row(b));
        any = true;
    }
    for (const GlobalUpgradeDef& u : Game::GLOBAL_UPGRADES) {
        if (game.global_tier(u.id) >= u.tiers) continue;
        _add_row(_build_global_row(u));
        any = true;
    }
    if (!any)
        _add_row(_info_card(
            QStringLiteral("Everything's bought. Build more forges to unlock mastery upgrades.")));
}

QWidget* Main::_build_milestone_row(const BuildingDef& b) {
    RowFrame f = _row_frame(b.icon);
    const auto it = game.milestones.find(b.id);
    const int64_t k = it == game.milestones.end() ? 0 : it->second;
    const int64_t need = game.next_milestone(b.id);
    const QString mastery = QStringLiteral(" Mastery ") + _roman(k + 1);
    Label* title = _label(qstr(b.name) + mastery, TITLE_SIZE, C_TEXT);
    title->set_bold(true);
    // A long name is cut, never the numeral.
    title->set_cut(true, static_cast<int>(mastery.size()));
    f.column->addWidget(title);
    f.column->addWidget(_desc(QStringLiteral("%1 %2s earned it: this building's income x2.")
                                  .arg(need)
                                  .arg(qstr(b.name))));
    centre_texts(f);
    Button* buy = _buy_button(UPGRADE_BUTTON_W);
    // Named for what it buys: the next mastery's button, in the rebuilt list, is the same one
    // to the player.
    buy->setObjectName(QStringLiteral("mastery ") + qstr(b.id));
    f.row->addWidget(buy, 0, Qt::AlignVCenter);

    const std::string id(b.id);
    // A bought mastery rebuilds this tab inside the call, so the handler touches no row widget
    // afterwards.
    connect(buy, &QAbstractButton::clicked, this, [this, id, buy] {
        if (game.buy_milestone(id))
            sfx.play("coin");
        else
            _refuse(buy);
    });
    speak(buy, [this, id, title] {
        const double cost = game.milestone_cost(id);
        return QStringLiteral("Upgrade %1, %2 gold")
                   .arg(title->text(), QString::fromStdString(Fmt::num(cost))) +
               affordability(game.gold >= cost);
    });
    _rows.push_back([this, id, buy] {
        Line buf;
        const double cost = game.milestone_cost(id);
        const std::string price = Fmt::num(cost);
        buy->set_text_utf8(print(buf, "UPGRADE\n%s", price.c_str()));
        _set_buy_style(buy, game.gold >= cost, C_GOLD);
    });
    return f.card;
}

QWidget* Main::_build_global_row(const GlobalUpgradeDef& u) {
    RowFrame f = _row_frame(u.icon);
    const QString tiers = QStringLiteral("  %1/%2").arg(game.global_tier(u.id)).arg(u.tiers);
    Label* title = _label(qstr(u.name) + tiers, TITLE_SIZE, C_TEXT);
    title->set_bold(true);
    // A long name is cut, never the tier.
    title->set_cut(true, static_cast<int>(tiers.size()));
    f.column->addWidget(title);
    f.column->addWidget(_desc(qstr(u.desc)));
    centre_texts(f);
    Button* buy = _buy_button(UPGRADE_BUTTON_W);
    buy->setObjectName(QStringLiteral("upgrade ") + qstr(u.id));
    f.row->addWidget(buy, 0, Qt::AlignVCenter);

    const GlobalUpgradeDef* up = &u;  // a row of the catalogue, alive for the whole run
    connect(buy, &QAbstractButton::clicked, this, [this, up, buy] {
        if (game.buy_global(*up))
            sfx.play("coin");
        else
            _refuse(buy);
    });
    speak(buy, [this, up] {
        const double cost = game.global_cost(*up);
        return QStringLiteral("Buy %1 tier %2 of %3, %4 gold")
                   .arg(qstr(up->name))
                   .arg(game.global_tier(up->id) + 1)
                   .arg(up->tiers)
                   .arg(QString::fromStdString(Fmt::num(cost))) +
               affordability(game.gold >= cost);
    });
    _rows.push_back([this, up, buy] {
        Line buf;
        const double cost = game.global_cost(*up);
        const std::string price = Fmt::num(cost);
        buy->set_text_utf8(print(buf, "BUY\n%s", price.c_str()));
        _set_buy_style(buy, game.gold >= cost, C_GOLD);
    });
    return f.card;
}

}  // namespace brassvale

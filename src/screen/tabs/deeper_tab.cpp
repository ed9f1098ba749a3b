// The DEEPER tab: the delve card and the rune perks bought with runestones.

#include <algorithm>
#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "fmt/fmt.h"
#include "game/convert.h"
#include "screen/access/spoken.h"
#include "screen/frame/main.h"
#include "screen/tabs/row_text.h"
#include "screen/text/text_util.h"
#include "screen/widgets/gap.h"
#include "sfx/sfx.h"

namespace brassvale {

using namespace rows;

namespace {

constexpr double CARD_TITLE_SIZE = 30;
// Wide enough for "LEVEL UP" on one line; every row of these tabs uses it, so the buttons
// line up in one column.
constexpr double ROW_BUTTON_W = 160;
constexpr double CARD_BORDER = 2;
constexpr double CARD_GAP = 8;
constexpr double GAIN_SIZE = 22;
constexpr double STATS_SIZE = 17;
constexpr double DELVE_BUTTON_H = 84;
constexpr double DELVE_BUTTON_FONT = 28;
constexpr double DELVE_FILL_DARKEN = 0.35;

}  // namespace

// Each builder returns a widget for the list and also pushes a closure onto _rows that writes the
// texts and styles that change during play. The labels it fills start out empty.
void Main::_build_deeper_rows() {
    _add_row(_build_prestige_card());
    // Taken by reference because the closures of a row keep a reference to its entry; a copy made
    // by the loop would be gone by the time they run.
    for (const RunePerkDef& pk : Game::RUNE_PERKS)
        _add_row(_build_perk_row(pk));
}

// The card's closures hold plain pointers to its labels and button, so they may only run while the
// card exists.
QWidget* Main::_build_prestige_card() {
    auto* card = new Panel(_units, _flat_shared(C_PANEL, 14, C_RUNE, CARD_BORDER));
    auto* col = new UnitBox(QBoxLayout::TopToBottom, _units, CARD_GAP, card);
    col->set_unit_margins(0, 4, 0, 6);
    Label* title = _outline(_label(QStringLiteral("Delve Deeper"), CARD_TITLE_SIZE, C_RUNE), 3);
    title->set_bold(true);
    col->addWidget(title);
    col->addWidget(_desc(QStringLiteral(
        "Abandon this hold and dig a new one. You keep runestones, perks, gems, hammers, "
        "artifacts, skills and achievements; gold, buildings and gold upgrades reset. Each "
        "unspent runestone gives +5% income and tap power.")));
    Label* gain_line = _label(QString(), GAIN_SIZE, C_TEXT);
    gain_line->setWordWrap(true);
    col->addWidget(gain_line);
    Label* stats_line = _label(QString(), STATS_SIZE, C_MUTED);
    stats_line->setWordWrap(true);
    col->addWidget(stats_line);
    auto* delve = new Button(_units);
    delve->setObjectName(QStringLiteral("delve"));
    _style_button(delve, darkened(C_RUNE, DELVE_FILL_DARKEN), DELVE_BUTTON_FONT, 16);
    delve->size_units.h = DELVE_BUTTON_H;
    delve->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    delve->apply_units();
    col->addWidget(new Gap(_units, 0, 2));
    col->addWidget(delve);

    // The spoken text is a function rather than a fixed string, so the gain is read when the text
    // is asked for.
    speak(delve, [this] {
        const int64_t gain = game.prestige_gain();
        return gain > 0 ? QStringLiteral("Delve deeper for %1 runestones").arg(gain)
                        : QStringLiteral("Delve deeper: not yet, it needs more all-time gold");
    });
    // Label and button follow the same gain: at 0 the line shows the all-time gold so far and the
    // button reads NOT YET, and from 1 upwards the line names the runestones and the button can be
    // pressed.
    _rows.push_back([this, gain_line, stats_line, delve] {
        const Game& g = game;
        const int64_t gain = g.prestige_gain();
        if (gain > 0)
            gain_line->set_text_utf8(line("Delve now for +%lld runestones", ll(gain)));
        else
            gain_line->set_text_utf8(line("Next runestone needs more all-time gold (%s so far)",
                                          Fmt::num(g.all_time_gold).c_str()));
        stats_line->set_text_utf8(line("Delves: %lld   \u00B7   Runestones earned: %lld",
                                       ll(g.delves), ll(g.runestones_earned)));
        delve->set_text_utf8(gain > 0 ? "DELVE DEEPER" : "NOT YET");
        // The one list button that is ever disabled: there is nothing to delve for.
        if (delve->isEnabled() != (gain > 0)) delve->setEnabled(gain > 0);
    });
    // Whether a delve is possible is checked twice, before the question is asked and again once it
    // is confirmed, since the game may change in between.
    connect(delve, &QAbstractButton::clicked, this, [this, delve] {
        if (!game.can_prestige()) {
            _refuse(delve);
            return;
        }
        // The number in the question is the gain at the moment of the click and is not updated
        // while the dialog is open.
        _confirm(QString::asprintf("Delve deeper for +%lld runestones?", ll(game.prestige_gain())),
                 [this] {
                     // The gain is worked out again by the delve itself; should it have
                     // vanished while the question was open, nothing happens.
                     // The dialog and its button are gone by now: the sound alone answers.
                     if (!game.can_prestige()) {
                         _refuse(nullptr);
                         return;
                     }
                     // The delve comes first, so the sound and the move to the FORGE tab follow
                     // only when the second check has passed.
                     game.prestige();
                     sfx.play("prestige", 0, 1);
                     _set_tab(FORGE);
                 });
    });
    return card;
}

// Builds one perk's row. The spoken text and the refresh closure both read the level and cost anew
// each time, so neither relies on values from when the row was built.
QWidget* Main::_build_perk_row(const RunePerkDef& pk) {
    RowFrame f = _row_frame(pk.icon);
    Label* title = title_label(*this);
    add_texts(f.column, title, _desc(qstr(pk.desc)));
    Button* buy = _buy_button(ROW_BUTTON_W);
    f.row->addWidget(buy, 0, Qt::AlignVCenter);

    speak(buy, [this, &pk] {
        const int64_t lvl = game.perk_level(pk.id);
        // The maximum is tested before the cost is asked for, so a finished perk is never given a
        // price. Otherwise the level named is the one being bought: at level 2 of 5 the text says
        // level 3 of 5.
        if (lvl >= pk.max)
            return QStringLiteral("%1, maxed at level %2").arg(qstr(pk.name)).arg(pk.max);
        const int64_t cost = game.perk_cost(pk);
        return QStringLiteral("Buy %1 level %2 of %3, %4 runestones")
                   .arg(qstr(pk.name))
                   .arg(lvl + 1)
                   .arg(pk.max)
                   .arg(cost) +
               affordability(game.runestones >= cost);
    });
    _rows.push_back([this, &pk, title, buy] {
        const int64_t lvl = game.perk_level(pk.id);
        // The name is printed with an explicit length, so it need not end in a null character. A
        // perk at level 2 of 5 shows its name followed by 2/5.
        title->set_text_utf8(line("%.*s  %lld/%lld", static_cast<int>(pk.name.size()),
                                  pk.name.data(), ll(lvl), ll(pk.max)));
        if (lvl >= pk.max) {
            buy->set_text_utf8("MAXED");
            // Only the look changes here: the button stays enabled, and a press still goes through
            // buy_perk.
            _set_buy_style(buy, false);
            return;
        }
        const int64_t cost = game.perk_cost(pk);
        buy->set_text_utf8(line("BUY\n%lld \u25C8", ll(cost)));
        // Holding exactly the cost is enough: 3 runestones buy a perk that costs 3. The spoken
        // text uses the same comparison, so what is heard agrees with what is seen.
        _set_buy_style(buy, game.runestones >= cost, C_RUNE);
    });
    // The purchase is left to buy_perk, whose result picks the answer: a refusal on the button, or
    // the sound and a pulse. The new level and price are not written here but by the closure in
    // _rows.
    connect(buy, &QAbstractButton::clicked, this, [this, &pk, buy] {
        if (!game.buy_perk(pk)) {
            _refuse(buy);
            return;
        }
        sfx.play("prestige", 0, 1);
        _pulse(buy);
    });
    return f.card;
}

}  // namespace brassvale

// The SMITH tab: the level card, the hammer row, the artifacts and the skill branches: progress
// that outlasts a delve, bought with gems and skill points.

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
constexpr double XP_LINE_SIZE = 18;
constexpr double XP_BAR_H = 10;

// The pips of a skill: one filled circle per level learned, an empty one per level to go.
constexpr std::string_view PIP_ON = "\u25CF";
// Both pips take three bytes in UTF-8, and the buffer in _build_skill_row is sized by that figure.
constexpr std::string_view PIP_OFF = "\u25CB";

}  // namespace

// The builders called here leave changing texts out and push a closure on _rows that writes them
// and restyles the button, so a new figure that can change during play belongs in that closure.
// The hammer row differs: its title and description are set once, and a purchase builds the whole
// list again.
void Main::_build_smith_rows() {
    _add_row(_build_level_card());
    _add_row(_section(QStringLiteral("Hammers  (gems)"), "h_iron"));
    _add_row(_build_hammer_row());
    _add_row(_section(QStringLiteral("Artifacts  (gems)"), "a_ember_heart"));
    // Taken by reference on purpose: the row's closures keep a reference to the catalogue entry
    // long after this loop ends, and a loop copy would leave them dangling. The same holds for the
    // skills below.
    for (const ArtifactDef& a : Game::ARTIFACTS)
        _add_row(_build_artifact_row(a));
    for (const SkillBranch& branch : Game::SKILLS) {
        const QString name = qstr(branch.branch);
        _add_row(_section(name + QStringLiteral(" skills"), branch.icon));
        for (const SkillDef& s : branch.skills)
            _add_row(_build_skill_row(s));
    }
}

// Title, XP line and bar start out empty and get their contents from the closure pushed on _rows.
// That closure holds raw pointers to them, so it must not run once the card is gone.
QWidget* Main::_build_level_card() {
    auto* card = new Panel(_units, _flat_shared(C_PANEL, 14, C_XP, CARD_BORDER));
    auto* col = new UnitBox(QBoxLayout::TopToBottom, _units, CARD_GAP, card);
    col->set_unit_margins(0, 4, 0, 6);
    Label* title = _outline(_label(QString(), CARD_TITLE_SIZE, C_XP), 3);
    title->set_bold(true);
    title->setWordWrap(true);
    col->addWidget(title);
    col->addWidget(
        _desc(QStringLiteral("Earn XP by tapping, building, upgrading and delivering contracts. "
                             "Every level grants a skill point. Skills are permanent.")));
    Label* xp_line = _label(QString(), XP_LINE_SIZE, C_MUTED);
    // Rewritten as the XP grows: the card keeps its layout while the text fits.
    xp_line->keep_size();
    col->addWidget(xp_line, 0, Qt::AlignLeft);
    Bar* bar = _bar(C_XP, XP_BAR_H);
    col->addWidget(bar);

    speak(bar, [] { return QStringLiteral("Experience to the next level"); });
    _rows.push_back([this, title, xp_line, bar] {
        const Game& g = game;
        // line() formats into one shared buffer, so each text has to be handed over before the
        // next call to line() overwrites it. One point reads "1 skill point"; 0 and 2 both take
        // the "s".
        title->set_text_utf8(line("Level %lld   \u00B7   %lld skill point%s", ll(g.level),
                                  ll(g.skill_points), g.skill_points == 1 ? "" : "s"));
        const double need = Game::xp_for_level(g.level);
        xp_line->set_text_utf8(line("%s / %s XP", Fmt::num(g.xp).c_str(), Fmt::num(need).c_str()));
        // The bar is set in percent: 30 XP of a needed 120 gives 25. A need of zero shows an empty
        // bar instead of dividing by it.
        bar->set_value(need > 0 ? g.xp / need * 100 : 0);
    });
    return card;
}

// Which hammer is offered, and whether there is a button at all, is settled when the row is built;
// only the button's look follows the gems afterwards.
QWidget* Main::_build_hammer_row() {
    const HammerDef& cur = game.hammer();
    const HammerDef& next = game.next_hammer();

    // An entry without a name stands for "no next hammer". This form of the row has no button and
    // pushes nothing on _rows, since nothing in it changes.
    if (next.name.empty()) {
        // Every hammer is owned: the finest one, with nothing left to buy.
        RowFrame f = _row_frame(cur.icon);
        Label* title = title_label(*this);
        title->setText(qstr(cur.name) + QStringLiteral("  (equipped)"));
        add_texts(
            f.column, title,
            _desc(QString::asprintf("The finest hammer in the mountain. Tap x%s, crits %lldx.",
                                    decimal(cur.tap).c_str(), ll(trunc_to_int(cur.crit)))));
        return f.card;
    }

    RowFrame f = _row_frame(next.icon);
    Label* title = title_label(*this);
    title->setText(qstr(next.name));
    add_texts(f.column, title,
              _desc(qstr(next.desc) + QStringLiteral("  Using: ") + qstr(cur.name) +
                    QStringLiteral(".")));
    Button* buy = _buy_button(ROW_BUTTON_W);
    // The click handler finds the new row's button by this name after the list is rebuilt, so the
    // two strings must stay the same.
    buy->setObjectName(QStringLiteral("hammer_buy"));
    f.row->addWidget(buy, 0, Qt::AlignVCenter);

    // Copied once for the closures below: the row sells this one hammer for its whole life, so
    // just the comparison with the gems is made anew.
    const int64_t cost = next.cost;
    speak(buy, [this, name = qstr(next.name), cost] {
        return QStringLiteral("Buy %1, %2 gems").arg(name).arg(cost) +
               affordability(game.gems >= cost);
    });
    _rows.push_back([this, buy, cost] {
        buy->set_text_utf8(line("BUY\n%lld \u25C6", ll(cost)));
        _set_buy_style(buy, game.gems >= cost, C_GEM);
    });
    // The result of buy_hammer decides, not the button's colour, so a press on a button styled as
    // too dear still arrives here and is refused.
    connect(buy, &QAbstractButton::clicked, this, [this, buy] {
        if (!game.buy_hammer()) {
            _refuse(buy);
            return;
        }
        sfx.play("prestige", -2, 0.9);
        // Read after the purchase, so hammer() is already the new one.
        show_toast(QStringLiteral("New hammer: ") + qstr(game.hammer().name));
        // The row's hammers are fixed when it is built: build it again for the next in line,
        // or as the finest hammer after the last one.
        _rebuild_list();
        // The pressed button belonged to the old row, so the pulse goes to its successor, looked
        // up by name. After the last hammer the row has no such button, the lookup gives null and
        // nothing pulses.
        if (auto* renewed = _list->findChild<Button*>(QStringLiteral("hammer_buy")))
            _pulse(renewed);
    });
    return f.card;
}

// Unlike the hammer row, this one stays in place through every purchase: the artifact is the same,
// and its level and price are read from the game again on each update.
QWidget* Main::_build_artifact_row(const ArtifactDef& a) {
    RowFrame f = _row_frame(a.icon);
    Label* title = title_label(*this);
    add_texts(f.column, title, _desc(qstr(a.desc)));
    Button* buy = _buy_button(ROW_BUTTON_W);
    f.row->addWidget(buy, 0, Qt::AlignVCenter);

    speak(buy, [this, &a] {
        const int64_t lvl = game.artifact_level(a.id);
        if (lvl >= a.max)
            return QStringLiteral("%1, maxed at level %2").arg(qstr(a.name)).arg(a.max);
        const int64_t cost = game.artifact_cost(a);
        // Names the level being bought, not the one owned: at level 4 of 10 it says "to 5 of 10".
        return QStringLiteral("Level up %1 to %2 of %3, %4 gems")
                   .arg(qstr(a.name))
                   .arg(lvl + 1)
                   .arg(a.max)
                   .arg(cost) +
               affordability(game.gems >= cost);
    });
    _rows.push_back([this, &a, title, buy] {
        const int64_t lvl = game.artifact_level(a.id);
        // The name is a string_view, which need not end in a zero byte, so its length is passed
        // along with "%.*s".
        title->set_text_utf8(line("%.*s  %lld/%lld", static_cast<int>(a.name.size()), a.name.data(),
                                  ll(lvl), ll(a.max)));
        // Returns before the price is worked out, so artifact_cost is not asked about a level past
        // the last.
        if (lvl >= a.max) {
            buy->set_text_utf8("MAXED");
            _set_buy_style(buy, false);
            return;
        }
        const int64_t cost = game.artifact_cost(a);
        buy->set_text_utf8(line("LEVEL UP\n%lld \u25C6", ll(cost)));
        _set_buy_style(buy, game.gems >= cost, C_GEM);
    });
    // No text is written here; the new level and price appear when the closure above next runs.
    connect(buy, &QAbstractButton::clicked, this, [this, &a, buy] {
        if (!game.buy_artifact(a)) {
            _refuse(buy);
            return;
        }
        sfx.play("coin", 0, 1.3);
        _pulse(buy);
    });
    return f.card;
}

// Laid out by hand instead of with _row_frame, as a skill row has no icon. The text column takes
// the stretch, which keeps the button at the right edge.
QWidget* Main::_build_skill_row(const SkillDef& s) {
    auto* card = new Panel(_units, _flat_shared(C_PANEL, 14));
    auto* row = new UnitBox(QBoxLayout::LeftToRight, _units, 14, card);
    auto* column = new UnitBox(QBoxLayout::TopToBottom, _units, 4);
    row->addLayout(column, 1);
    Label* title = title_label(*this);
    add_texts(column, title, _desc(qstr(s.desc)));
    Button* learn = _buy_button(ROW_BUTTON_W);
    row->addWidget(learn, 0, Qt::AlignVCenter);

    // The pips read as the level they show.
    speak(title, [this, &s] {
        return QStringLiteral("%1, level %2 of %3")
            .arg(qstr(s.name))
            .arg(std::clamp<int64_t>(game.skill_level(s.id), 0, Game::SKILL_MAX))
            .arg(Game::SKILL_MAX);
    });
    speak(learn, [this, &s] {
        const int64_t lvl = game.skill_level(s.id);
        if (lvl >= Game::SKILL_MAX)
            return QStringLiteral("%1, maxed at level %2").arg(qstr(s.name)).arg(Game::SKILL_MAX);
        return QStringLiteral("Learn %1, level %2 of %3, 1 skill point")
                   .arg(qstr(s.name))
                   .arg(lvl)
                   .arg(Game::SKILL_MAX) +
               affordability(game.skill_points > 0);
    });
    _rows.push_back([this, &s, title, learn] {
        // Clamped as in the spoken title, so that the pips and the words give the same level.
        const int64_t lvl = std::clamp<int64_t>(game.skill_level(s.id), 0, Game::SKILL_MAX);
        // Three bytes for each pip and one for the closing zero: with a SKILL_MAX of 5 that would
        // be 16. The copies below are unchecked, so a pip of more bytes needs a larger buffer.
        char pips[Game::SKILL_MAX * 3 + 1];
        size_t n = 0;
        for (int64_t i = 0; i < Game::SKILL_MAX; ++i) {
            // Level 2 of 5 would give two filled circles, at i = 0 and 1, then three empty ones.
            const std::string_view pip = i < lvl ? PIP_ON : PIP_OFF;
            std::memcpy(pips + n, pip.data(), pip.size());
            n += pip.size();
        }
        // The pips are printed with a plain "%s", which reads up to this zero.
        pips[n] = '\0';
        title->set_text_utf8(
            line("%.*s  %s", static_cast<int>(s.name.size()), s.name.data(), pips));
        if (game.skill_level(s.id) >= Game::SKILL_MAX) {
            learn->set_text_utf8("MAXED");
            _set_buy_style(learn, false);
            return;
        }
        learn->set_text_utf8("LEARN");
        // A level costs one skill point whatever the level, so having any point at all is the
        // whole test.
        _set_buy_style(learn, game.skill_points > 0, C_XP);
    });
    connect(learn, &QAbstractButton::clicked, this, [this, &s, learn] {
        if (!game.buy_skill(s.id)) {
            _refuse(learn);
            return;
        }
        sfx.play("coin", 0, 1.5);
        _pulse(learn);
    });
    return card;
}

}  // namespace brassvale

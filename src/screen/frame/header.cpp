// The header: gold and its rate, the income boost, gems, runestones, the level with its XP bar
// and the settings button. Rewritten every frame, but a text is only set when it changed.

#include <charconv>
#include <cstdio>
#include <utility>

#include "fmt/fmt.h"
#include "game/convert.h"
#include "screen/access/spoken.h"
#include "screen/frame/main.h"

namespace brassvale {

namespace {

// Font sizes of the header, in units.
constexpr double GOLD_SIZE = 50;
constexpr double RATE_SIZE = 21;
constexpr double COUNT_SIZE = 26;
constexpr double LEVEL_SIZE = 24;

// A whole number as plain digits, into buf; returns the text.
std::string_view digits(char (&buf)[24], int64_t v) {
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    return {buf, static_cast<size_t>(res.ptr - buf)};
}

}  // namespace

void Main::_build_header() {
    _header = new Panel(_units, _flat_shared(C_PANEL_DARK, 20, std::nullopt, 0, 18));
    auto* box = new UnitBox(QBoxLayout::TopToBottom, _units, 6, _header);

    // Line 1: gold, its rate and the income boost; the settings button at the right end.
    auto* line1 = new UnitBox(QBoxLayout::LeftToRight, _units, 12);
    // The currencies' pictures are put in once the labels are made: measuring the labels' fonts
    // gives the helper thread decoding the pictures time to finish them.
    _gold_icon = _tex("", 64);
    line1->addWidget(_gold_icon, 0, Qt::AlignVCenter);
    auto* amounts = new UnitBox(QBoxLayout::TopToBottom, _units, 0);
    _gold_label = _outline(_label(QStringLiteral("0"), GOLD_SIZE, C_GOLD), 4);
    _gold_label->set_bold(true);
    amounts->addWidget(_gold_label);
    auto* rate_line = new UnitBox(QBoxLayout::LeftToRight, _units, 14);
    _rate_label = _label(QStringLiteral("0.0 / s"), RATE_SIZE, C_MUTED);
    _boost_label = _label(QString(), RATE_SIZE, C_GEM);
    _boost_label->set_bold(true);
    _boost_label->hide();
    rate_line->addWidget(_rate_label);
    rate_line->addWidget(_boost_label);
    rate_line->addStretch(1);
    amounts->addLayout(rate_line);
    line1->addLayout(amounts, 1);
    _settings_button = new Button(_units, QStringLiteral("⚙"));
    _style_button(_settings_button, C_PANEL, 40, 16);
    _settings_button->size_units = {68, 68, 0, 0};
    _settings_button->apply_units();
    connect(_settings_button, &QAbstractButton::clicked, this, [this] {
        _pulse(_settings_button);
        _show_settings();
    });
    line1->addWidget(_settings_button, 0, Qt::AlignTop);
    box->addLayout(line1);

    // Line 2: gems and runestones; the level and its XP bar at the right.
    auto* line2 = new UnitBox(QBoxLayout::LeftToRight, _units, 8);
    Picture* gem_icon = _tex("", 34);
    line2->addWidget(gem_icon, 0, Qt::AlignVCenter);
    _gems_label = _label(QStringLiteral("0"), COUNT_SIZE, C_GEM);
    _gems_label->set_bold(true);
    line2->addWidget(_gems_label);
    line2->addWidget(_spacer(18));
    Picture* rune_icon = _tex("", 34);
    line2->addWidget(rune_icon, 0, Qt::AlignVCenter);
    _runes_label = _label(QStringLiteral("0"), COUNT_SIZE, C_RUNE);
    _runes_label->set_bold(true);
    line2->addWidget(_runes_label);
    line2->addStretch(1);
    auto* level = new UnitBox(QBoxLayout::TopToBottom, _units, 4);
    _level_label =
        _label(QStringLiteral("Lv 1"), LEVEL_SIZE, C_XP, Qt::AlignRight | Qt::AlignVCenter);
    _level_label->set_bold(true);
    level->addWidget(_level_label, 0, Qt::AlignRight);
    _xp_bar = _bar(C_XP, 9);
    _xp_bar->size_units.w = 210;
    _xp_bar->apply_units();
    level->addWidget(_xp_bar, 0, Qt::AlignRight);
    line2->addLayout(level);
    box->addLayout(line2);
    for (Label* l :
         {_gold_label, _rate_label, _boost_label, _gems_label, _runes_label, _level_label})
        l->set_steady(true);
    _gold_icon->set_image(_icon("c_gold"));
    gem_icon->set_image(_icon("c_gem"));
    rune_icon->set_image(_icon("c_runestone"));

    _speak_header();
    _left_box->addWidget(_header);
}

void Main::_speak_header() {
    // Read as one readout each, with its unit, rather than as the bare numbers shown.
    speak(_gold_label, [this] {
        return QStringLiteral("Gold %1, %2 per second")
            .arg(QString::fromStdString(Fmt::num(game.gold)),
                 QString::fromStdString(Fmt::rate(game.gps())));
    });
    speak(_rate_label, [this] {
        return QStringLiteral("Income %1 gold per second")
            .arg(QString::fromStdString(Fmt::rate(game.gps())));
    });
    speak(_boost_label, [this] {
        return QStringLiteral("Double income, %1 seconds left")
            .arg(static_cast<long long>(ceil_to_int(game.income_boost_t)));
    });
    speak(_gems_label, [this] { return QStringLiteral("Gems %1").arg(game.gems); });
    speak(_runes_label, [this] { return QStringLiteral("Runestones %1").arg(game.runestones); });
    speak(_level_label, [this] {
        QString s = QStringLiteral("Level %1").arg(game.level);
        if (game.skill_points > 0)
            s += QStringLiteral(", %1 skill point%2 to spend")
                     .arg(game.skill_points)
                     .arg(game.skill_points == 1 ? "" : "s");
        return s;
    });
    speak(_xp_bar, [] { return QStringLiteral("Experience to the next level"); });
    // A name of its own for each readout keeps the toolkit from looking the label up to tell a
    // reader of every new text, the gold's sixty times a second; the label tells a reader that
    // listens itself, and the words above are what the reader is given.
    const std::pair<Label*, const char*> named[] = {
        {_gold_label, "Gold"}, {_rate_label, "Income"},      {_boost_label, "Double income"},
        {_gems_label, "Gems"}, {_runes_label, "Runestones"}, {_level_label, "Level"}};
    for (const auto& [label, name] : named)
        label->setAccessibleName(QString::fromLatin1(name));
    speak(_settings_button, [] { return QStringLiteral("Settings"); });
}

void Main::_update_header() {
    // Numbers are formatted again only when they change: most frames change none of them.
    HeaderShown& shown = _header_shown;
    // Another notation writes every number anew.
    if (Fmt::notation() != shown.notation) shown = HeaderShown{Fmt::notation()};
    char buf[96];
    char num[24];
    if (game.gold != shown.gold) {
        shown.gold = game.gold;
        _gold_label->set_text_utf8(_gold_text.of(game.gold));
    }
    const double gps = game.gps();
    if (gps != shown.gps) {
        shown.gps = gps;
        const std::string rate = Fmt::rate(gps);
        std::snprintf(buf, sizeof buf, "%s / s", rate.c_str());
        _rate_label->set_text_utf8(buf);
    }
    if (game.gems != shown.gems) {
        shown.gems = game.gems;
        _gems_label->set_text_utf8(digits(num, game.gems));
    }
    if (game.runestones != shown.runestones) {
        shown.runestones = game.runestones;
        _runes_label->set_text_utf8(digits(num, game.runestones));
    }
    if (game.level != shown.level || game.skill_points != shown.skill_points) {
        shown.level = game.level;
        shown.skill_points = game.skill_points;
        shown.xp_needed = Game::xp_for_level(game.level);
        if (game.skill_points > 0) {
            std::snprintf(buf, sizeof buf, "Lv %lld  (+%lld)", static_cast<long long>(game.level),
                          static_cast<long long>(game.skill_points));
        } else {
            std::snprintf(buf, sizeof buf, "Lv %lld", static_cast<long long>(game.level));
        }
        _level_label->set_text_utf8(buf);
    }
    const double need = shown.xp_needed;
    _xp_bar->set_value(need > 0 ? game.xp / need * 100 : 0);
}

}  // namespace brassvale

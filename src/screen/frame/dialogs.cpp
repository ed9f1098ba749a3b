// The welcome-back dialog with the pay for time away, and the settings dialog: the three
// switches, the player's statistics, the full reset and the version.

#include "brassvale_version.h"
#include "fmt/fmt.h"
#include "game/convert.h"
#include "screen/access/spoken.h"
#include "screen/frame/main.h"
#include "screen/text/text_util.h"
#include "screen/widgets/gap.h"
#include "screen/widgets/toggle_switch.h"
#include "sfx/sfx.h"

namespace brassvale {

namespace {

constexpr Rgba RESET_RED{0.55, 0.18, 0.14, 1};
constexpr double DIALOG_BUTTON_H = 72;
constexpr double DIALOG_BUTTON_FONT = 24;
constexpr const char* VERSION = "Brassvale v" BRASSVALE_VERSION_SHORT;

}  // namespace

void Main::_show_offline(const OfflineReport& info) {
    auto* box = new QWidget;
    auto* col = new UnitBox(QBoxLayout::TopToBottom, _units, 18, box);
    Label* title =
        _outline(_label(QStringLiteral("Welcome back!"), 44, C_GOLD, Qt::AlignCenter), 4);
    title->set_bold(true);
    col->addWidget(title);
    QString away =
        QStringLiteral("Your dwarves kept working for ") + qstr(Fmt::duration(info.seconds));
    if (info.capped) {
        away += QString::asprintf(" (paid for the first %lldh)",
                                  static_cast<long long>(trunc_to_int(game.offline_cap_hours())));
    }
    Label* text = _label(away, 20, C_MUTED, Qt::AlignCenter);
    text->setWordWrap(true);
    col->addWidget(text);
    Label* gold =
        _outline(_label(QStringLiteral("+") + qstr(Fmt::num(info.gold)) + QStringLiteral(" gold"),
                        58, C_GOLD, Qt::AlignCenter),
                 5);
    gold->set_bold(true);
    col->addWidget(gold);
    auto* collect = new Button(_units, QStringLiteral("Collect"));
    _style_button(collect, C_ACCENT, 28, 18);
    collect->size_units.h = 84;
    collect->apply_units();
    connect(collect, &QAbstractButton::clicked, this, [this] {
        sfx.play("coin", 0, 1);
        _close_overlay();
    });
    col->addWidget(new Gap(_units, 0, 4));
    col->addWidget(collect);
    _open_overlay(box, collect);
}

void Main::_show_settings() {
    auto* box = new QWidget;
    auto* col = new UnitBox(QBoxLayout::TopToBottom, _units, 14, box);
    Label* title = _label(QStringLiteral("Settings"), 38, C_ACCENT, Qt::AlignCenter);
    title->set_bold(true);
    col->addWidget(title);
    col->addWidget(_toggle_row(QStringLiteral("Sound"), "sound"));
    col->addWidget(_toggle_row(QStringLiteral("Vibration"), "vibrate"));
    col->addWidget(_toggle_row(QStringLiteral("Keep screen on"), "keep_awake"));

    // The statistics as they stand when the dialog opens.
    auto ll = [](int64_t v) { return static_cast<long long>(v); };
    const Game& g = game;
    auto stat = [&g](std::string_view key) { return value_or_zero(g.stats, key); };
    const QString lines[] = {
        QString::asprintf("Taps: %lld   Perfect: %lld   Crits: %lld   Best combo: %lld",
                          ll(stat("taps")), ll(stat("perfects")), ll(stat("crits")),
                          ll(stat("best_combo"))),
        QString::asprintf("Contracts: %lld   Quests: %lld   Expeditions: %lld   Events: %lld",
                          ll(stat("contracts")), ll(stat("quests")), ll(stat("expeditions")),
                          ll(stat("events"))),
        QString::asprintf("Ingots smelted: %s   Play time: %s",
                          Fmt::num(static_cast<double>(stat("ingots"))).c_str(),
                          Fmt::duration(g.play_time).c_str()),
        QString::asprintf("All-time gold: %s   Gems earned: %lld",
                          Fmt::num(g.all_time_gold).c_str(), ll(g.gems_earned)),
    };
    auto* stats = new UnitBox(QBoxLayout::TopToBottom, _units, 4);
    stats->set_unit_margins(0, 6, 0, 6);
    for (const QString& line : lines) {
        Label* l = _label(line, 14.5, C_MUTED, Qt::AlignCenter);
        l->setWordWrap(true);
        stats->addWidget(l);
    }
    col->addLayout(stats);

    auto* reset = new Button(_units, QStringLiteral("Reset all progress"));
    auto* close = new Button(_units, QStringLiteral("Close"));
    for (auto [b, color] : {std::pair{reset, RESET_RED}, std::pair{close, C_PANEL}}) {
        _style_button(b, color, DIALOG_BUTTON_FONT, 16);
        b->size_units.h = DIALOG_BUTTON_H;
        b->apply_units();
        col->addWidget(b);
    }
    connect(reset, &QAbstractButton::clicked, this, [this] {
        _confirm(QStringLiteral("Wipe everything, including runestones, gems and skills?"), [this] {
            game.reset_all();
            show_toast(QStringLiteral("Progress reset"));
        });
    });
    connect(close, &QAbstractButton::clicked, this, [this] { _close_overlay(); });
    col->addWidget(_label(QString::fromLatin1(VERSION), 15, C_MUTED, Qt::AlignCenter));
    _open_overlay(box, close);
}

QWidget* Main::_toggle_row(const QString& text, const std::string& key) {
    auto* row = new QWidget;
    auto* box = new UnitBox(QBoxLayout::LeftToRight, _units, 12, row);
    box->set_unit_margins(8, 4, 8, 4);
    box->addWidget(_label(text, 26, C_TEXT), 1);
    auto* sw = new ToggleSwitch(_units);
    speak(sw, [text] { return text; });
    sw->setChecked(game.setting(key));
    sw->setObjectName(QString::fromStdString(key));
    connect(sw, &QAbstractButton::toggled, this, [this, key](bool on) {
        // A damaged settings value is replaced rather than indexed as an object.
        if (!game.settings.is_object()) game.settings = nlohmann::json::object();
        game.settings[key] = on;
        _apply_settings();
        game.save_game();
    });
    box->addWidget(sw, 0, Qt::AlignVCenter);
    return row;
}

void Main::_apply_settings() {
    if (keep_awake_changed) keep_awake_changed(game.setting("keep_awake"));
}

}  // namespace brassvale

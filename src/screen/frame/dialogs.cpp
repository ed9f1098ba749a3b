// The welcome-back dialog with the pay for time away, and the settings dialog: the switches,
// the notation of numbers, the player's statistics, the records, export and import of the
// save, the full reset and the version. It scrolls in a window too short for it.

#include "brassvale_version.h"
#include "fmt/fmt.h"
#include "game/convert.h"
#include "screen/access/spoken.h"
#include "screen/frame/main.h"
#include "screen/text/text_util.h"
#include "screen/widgets/dialog_scroll.h"
#include "screen/widgets/gap.h"
#include "screen/widgets/toggle_switch.h"
#include "sfx/sfx.h"

namespace brassvale {

namespace {

constexpr Rgba RESET_RED{0.55, 0.18, 0.14, 1};
constexpr double DIALOG_BUTTON_H = 72;
constexpr double DIALOG_BUTTON_FONT = 24;
// Adjacent string literals are joined at compile time, so BRASSVALE_VERSION_SHORT has to be a
// macro that expands to a quoted string: with "1.2" this reads "Brassvale v1.2".
constexpr const char* VERSION = "Brassvale v" BRASSVALE_VERSION_SHORT;
constexpr double NOTATION_BUTTON_H = 56;
constexpr double NOTATION_FONT = 20;
constexpr double PAIRED_BUTTON_FONT = 21;
// The amount each notation button writes in its own notation.
constexpr double NOTATION_EXAMPLE = 1.23e14;

}  // namespace

// Builds the dialog from a finished report and changes no game state itself: the gold is only
// shown here, and Collect does no more than play the coin sound and close the overlay. Anything
// that must happen to the pay cannot rely on that button being pressed.
void Main::_show_offline(const OfflineReport& info) {
    auto* box = new QWidget;
    auto* col = new UnitBox(QBoxLayout::TopToBottom, _units, 18, box);
    Label* title =
        _outline(_label(QStringLiteral("Welcome back!"), 44, C_GOLD, Qt::AlignCenter), 4);
    title->set_bold(true);
    col->addWidget(title);
    QString away =
        QStringLiteral("Your dwarves kept working for ") + qstr(Fmt::duration(info.seconds));
    // Only a capped report names the paid span, and in whole hours: a cap of 8 adds " (paid for
    // the first 8h)" after the full time away. The cast gives %lld exactly the type it expects.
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
    // The height is given in layout units and set before apply_units(), the order kept for every
    // button in these dialogs.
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

// Builds the whole dialog anew on each call, with texts, switch positions and button colours taken
// from the state at that moment. Nothing in it is refreshed in place, which is why a change of
// notation calls this method again.
void Main::_show_settings() {
    auto* inner = new QWidget;
    auto* col = new UnitBox(QBoxLayout::TopToBottom, _units, 14, inner);
    Label* title = _label(QStringLiteral("Settings"), 38, C_ACCENT, Qt::AlignCenter);
    title->set_bold(true);
    col->addWidget(title);
    col->addWidget(_toggle_row(QStringLiteral("Sound"), "sound"));
    col->addWidget(_toggle_row(QStringLiteral("Vibration"), "vibrate"));
    col->addWidget(_toggle_row(QStringLiteral("Keep screen on"), "keep_awake"));
    col->addWidget(_toggle_row(QStringLiteral("Reduce motion"), "reduce_motion"));
    col->addWidget(_notation_row());

    // The statistics as they stand when the dialog opens.
    auto ll = [](int64_t v) { return static_cast<long long>(v); };
    const Game& g = game;
    auto stat = [&g](std::string_view key) { return value_or_zero(g.stats, key); };
    // int64_t may be long rather than long long, depending on the platform, so every counter
    // passes through ll() to match %lld. The strings behind the c_str() calls are temporaries that
    // live until the end of their asprintf expression, which is long enough; a pointer kept beyond
    // it would dangle.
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
    // The statistics layout was made without a parent. Adding it here hands it to the dialog's
    // column, and its labels become children of the dialog's widget, which then owns them.
    col->addLayout(stats);

    auto* records = new Button(_units, QStringLiteral("Records"));
    auto* exporting = new Button(_units, QStringLiteral("Export save…"));
    auto* importing = new Button(_units, QStringLiteral("Import save…"));
    auto* reset = new Button(_units, QStringLiteral("Reset all progress"));
    auto* close = new Button(_units, QStringLiteral("Close"));
    for (auto [b, color] :
         {std::pair{records, C_PANEL}, std::pair{exporting, C_PANEL}, std::pair{importing, C_PANEL},
          std::pair{reset, RESET_RED}, std::pair{close, C_PANEL}}) {
        // The pair side by side gets a smaller text, to stay on one line.
        const bool paired = b == exporting || b == importing;
        _style_button(b, color, paired ? PAIRED_BUTTON_FONT : DIALOG_BUTTON_FONT, 16);
        b->size_units.h = DIALOG_BUTTON_H;
        b->apply_units();
    }
    col->addWidget(records);
    // Export and import side by side, sharing the width.
    auto* transfer = new UnitBox(QBoxLayout::LeftToRight, _units, 14);
    // With an Ignored width the differing text lengths do not count, and the equal stretch of 1
    // halves the row: 414 units with the gap of 14 leave 200 for each button.
    for (Button* b : {exporting, importing}) {
        b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        transfer->addWidget(b, 1);
    }
    col->addLayout(transfer);
    col->addWidget(reset);
    col->addWidget(close);
    connect(records, &QAbstractButton::clicked, this, [this] { _show_records(); });
    connect(exporting, &QAbstractButton::clicked, this, [this] { _export_save(); });
    connect(importing, &QAbstractButton::clicked, this, [this] { _import_save(); });
    // The click itself erases nothing: the wipe and its toast sit in the callback handed to
    // _confirm.
    connect(reset, &QAbstractButton::clicked, this, [this] {
        _confirm(QStringLiteral("Wipe everything, including runestones, gems and skills?"), [this] {
            game.reset_all();
            show_toast(QStringLiteral("Progress reset"));
        });
    });
    connect(close, &QAbstractButton::clicked, this, [this] { _close_overlay(); });
    col->addWidget(_label(QString::fromLatin1(VERSION), 15, C_MUTED, Qt::AlignCenter));
    _open_overlay(new DialogScroll(_units, inner), close);
}

// One settings key ties the row together: it gives the switch its first position, serves as its
// object name, and is where a flip is stored. The key is captured by value, as the handler
// outlives this call.
QWidget* Main::_toggle_row(const QString& text, const std::string& key) {
    auto* row = new QWidget;
    auto* box = new UnitBox(QBoxLayout::LeftToRight, _units, 12, row);
    box->set_unit_margins(8, 4, 8, 4);
    box->addWidget(_label(text, 26, C_TEXT), 1);
    auto* sw = new ToggleSwitch(_units);
    // The visible label is a separate widget, so the switch is given the same words to speak.
    speak(sw, [text] { return text; });
    // Set before the toggled handler is connected; the other way round, opening the dialog with a
    // setting that is on would already store and save it.
    sw->setChecked(game.setting(key));
    sw->setObjectName(QString::fromStdString(key));
    // The value is stored first because _apply_settings() reads it back from game.settings; the
    // save comes last.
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

// Fmt formats numbers by one shared notation, so the row switches it for each button in turn,
// formats the example, and puts the player's choice back at the end.
QWidget* Main::_notation_row() {
    // "Numbers" as the switches are labelled, the three choices under it across the dialog.
    auto* row = new QWidget;
    auto* col = new UnitBox(QBoxLayout::TopToBottom, _units, 8, row);
    col->set_unit_margins(8, 4, 8, 4);
    col->addWidget(_label(QStringLiteral("Numbers"), 26, C_TEXT));
    auto* box = new UnitBox(QBoxLayout::LeftToRight, _units, 10);
    col->addLayout(box);
    // Remembered before the loop overwrites it; it also decides which button gets the accent
    // colour.
    const Fmt::Notation chosen = Fmt::notation();
    for (Fmt::Notation n :
         {Fmt::Notation::game, Fmt::Notation::scientific, Fmt::Notation::engineering}) {
        // Each button shows the same amount, written its way.
        Fmt::set_notation(n);
        auto* b = new Button(_units, qstr(Fmt::num(NOTATION_EXAMPLE)));
        _style_button(b, n == chosen ? C_ACCENT : C_PANEL, NOTATION_FONT, 12);
        b->size_units.h = NOTATION_BUTTON_H;
        // The three share the width, however narrow the dialog.
        b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        b->apply_units();
        b->setObjectName(QStringLiteral("notation_") + QString::fromLatin1(Fmt::notation_name(n)));
        // The example is captured as text already written in this button's notation, since
        // formatting it later would follow the current one. The selected state, by contrast, is
        // asked of Fmt at each call, while the button's colour stays as built.
        speak(b, [n, example = b->text()] {
            const char* kind = n == Fmt::Notation::game         ? "the game's own"
                               : n == Fmt::Notation::scientific ? "scientific"
                                                                : "engineering";
            return QStringLiteral("Numbers in %1 notation, like %2")
                .arg(QString::fromLatin1(kind), example);
        }).selected = [n] { return Fmt::notation() == n; };
        // _apply_settings() has to run before the dialog is opened again: the new row takes its
        // chosen button from Fmt::notation(), which is only updated there.
        connect(b, &QAbstractButton::clicked, this, [this, n] {
            if (!game.settings.is_object()) game.settings = nlohmann::json::object();
            game.settings["notation"] = std::string(Fmt::notation_name(n));
            _apply_settings();
            game.save_game();
            // Opened again, so that every number in it follows the new notation.
            _show_settings();
        });
        box->addWidget(b, 1, Qt::AlignVCenter);
    }
    // Without this the whole program would go on writing numbers in engineering notation, the last
    // one tried. A return added inside the loop would skip it.
    Fmt::set_notation(chosen);
    return row;
}

// Brings the program in line with game.settings, so callers store their change first. It runs for
// any switch: flipping "Sound" also reports keep_awake again, with its value unchanged. The
// callback is optional and skipped when unset.
void Main::_apply_settings() {
    if (keep_awake_changed) keep_awake_changed(game.setting("keep_awake"));
    std::string notation;
    // The name stays empty when the settings are no object, the key is absent or its value is not
    // a string. The type is checked first because get<std::string>() throws on, say, a number.
    if (game.settings.is_object()) {
        const auto it = game.settings.find("notation");
        if (it != game.settings.end() && it->is_string()) notation = it->get<std::string>();
    }
    const Fmt::Notation n = Fmt::notation_named(notation);
    // The list is rebuilt only on a real change, so flipping a switch or pressing the notation
    // already in use leaves it alone.
    if (n != Fmt::notation()) {
        Fmt::set_notation(n);
        // Texts written once when their rows were built follow too.
        if (_started) _rebuild_list();
    }
}

}  // namespace brassvale

// The FORGE tab: the smelting card, the buy-amount selector and a row per building.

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

// The buy-amount options, in the order shown; -1 buys as many as the gold affords.
struct BuyOption {
    const char* caption;
    int64_t value;
};
constexpr std::array<BuyOption, 4> BUY_OPTIONS = {
    {{"x1", 1}, {"x10", 10}, {"x100", 100}, {"MAX", -1}}};

constexpr const char* SMELT_HELP =
    "Copper Mines dig copper and tin ore. A Smelter turns ore into ingots: copper, tin, and "
    "bronze from 3 copper + 1 tin. The guild pays well for ingots, and expeditions need them.";

// Sizes in units.
constexpr double TITLE_SIZE = 24;
constexpr double LINE_SIZE = 19;
constexpr double SMALL_SIZE = 17;
constexpr double CARD_GAP = 8;
constexpr double CHIP_GAP = 8;
constexpr double ORE_DOT = 14;
constexpr double INGOT_SIDE = 30;
constexpr double SWITCH_W = 92;
constexpr double SWITCH_H = 50;
constexpr double SWITCH_FONT = 18;
constexpr double OPTION_H = 56;
constexpr double OPTION_FONT = 20;
constexpr double CHIP_MARGIN_X = 10;
constexpr double CHIP_RADIUS = 12;

// Clicks are quiet and pitched up so that browsing the options stays light.
constexpr double CLICK_DB = -8;
constexpr double SMELT_PITCH = 1.2;
constexpr double AMOUNT_PITCH = 1.4;

}  // namespace

void Main::_build_forge_rows() {
    _add_row(_build_smelting_card());
    _add_row(_build_buy_amount());
    // Before the window's first frame, only the rows that frame shows are built: the others
    // follow just after it, so the player sees the game sooner.
    const size_t first = _painted ? Game::BUILDINGS.size() : FIRST_FRAME_BUILDINGS;
    for (size_t i = 0; i < first; ++i)
        _add_row(_build_building_row(Game::BUILDINGS[i]));
    if (first >= Game::BUILDINGS.size()) return;
    _after_first_paint = [this, first, build = _list_builds] {
        if (_tab != FORGE || build != _list_builds) return;  // the list was built anew
        const size_t from = _rows.size();
        for (size_t i = first; i < Game::BUILDINGS.size(); ++i)
            _add_row(_build_building_row(Game::BUILDINGS[i]));
        for (size_t k = from; k < _rows.size(); ++k)
            _rows[k]();
    };
}

QWidget* Main::_build_smelting_card() {
    auto* card = new Panel(_units, _flat_shared(C_PANEL, 14));
    auto* box = new UnitBox(QBoxLayout::TopToBottom, _units, CARD_GAP, card);

    Label* title = _outline(_label(QString(), TITLE_SIZE, C_ACCENT), 3);
    title->set_bold(true);
    title->set_cut(true);
    box->addWidget(title);
    Label* help = _desc(QString::fromUtf8(SMELT_HELP));
    box->addWidget(help);

    // The ores being dug, as small chips that wrap onto more lines.
    auto* chips = new QWidget;
    auto* flow = new FlowBox(_units, CHIP_GAP, CHIP_GAP, chips);
    std::array<Panel*, Game::ORES.size()> ore_chips{};
    std::array<Label*, Game::ORES.size()> ore_texts{};
    for (size_t i = 0; i < Game::ORES.size(); ++i) {
        const OreDef& o = Game::ORES[i];
        auto* chip = new Panel(
            _units, _flat_shared(C_PANEL_DARK, CHIP_RADIUS, std::nullopt, 0, CHIP_MARGIN_X));
        auto* row = new UnitBox(QBoxLayout::LeftToRight, _units, 6, chip);
        row->addWidget(new ColorDot(_units, o.color, ORE_DOT), 0, Qt::AlignVCenter);
        Label* text = _label(qstr(o.name), SMALL_SIZE, C_TEXT);
        // The stock changes on every refresh: the chip keeps its size unless the text outgrows it.
        text->keep_size();
        row->addWidget(text, 0, Qt::AlignVCenter);
        flow->addWidget(chip);
        ore_chips[i] = chip;
        ore_texts[i] = text;
    }
    box->addWidget(chips);

    // One line per metal: its ingot, its recipe and stock, and its smelting switch. The line is
    // a layout inside the card rather than a widget of its own: a refresh that rewrites the stock
    // then repaints the card and the stock's label, with no empty widget between them to walk.
    struct MetalLine {
        std::array<QWidget*, 4> parts;  // shown and hidden together
        Label* info;
        Button* toggle;
        std::optional<bool> shown_on;  // the switch look last applied
    };
    std::array<MetalLine, Game::METALS.size()> metals{};
    for (size_t i = 0; i < Game::METALS.size(); ++i) {
        const MetalDef& m = Game::METALS[i];
        auto* row = new UnitBox(QBoxLayout::LeftToRight, _units, 12);
        QWidget* ingot = _ingot_chip(m, INGOT_SIDE);
        row->addWidget(ingot, 0, Qt::AlignVCenter);
        auto* texts = new UnitBox(QBoxLayout::TopToBottom, _units, 2);
        QString recipe;
        for (const auto& [ore, amount] : m.recipe) {
            if (!recipe.isEmpty()) recipe += QStringLiteral(" + ");
            recipe +=
                QStringLiteral("%1 %2").arg(amount).arg(qstr(game.ore_def(ore).name).toLower());
        }
        Label* name =
            _label(QStringLiteral("%1  ·  %2 ore").arg(qstr(m.name), recipe), LINE_SIZE, m.color);
        name->set_bold(true);
        name->set_cut(true);
        texts->addWidget(name);
        Label* info = _label(QString(), SMALL_SIZE, C_MUTED);
        // Kept at its size while the numbers tick over; aligned so that the fixed width does not
        // narrow the column.
        info->keep_size();
        texts->addWidget(info, 0, Qt::AlignLeft);
        row->addLayout(texts, 1);
        auto* toggle = new Button(_units);
        _style_button(toggle, C_ACCENT, SWITCH_FONT);
        toggle->size_units.w = SWITCH_W;
        toggle->size_units.h = SWITCH_H;
        toggle->apply_units();
        row->addWidget(toggle, 0, Qt::AlignVCenter);
        const std::string id(m.id);
        Spoken& spoken = speak(toggle, [name = qstr(m.name)] {
            return QStringLiteral("Smelt %1").arg(name.toLower());
        });
        spoken.role = QAccessible::CheckBox;
        spoken.selected = [this, id] { return !game.smelt_off.contains(id); };
        connect(toggle, &QAbstractButton::clicked, this, [this, id] {
            // One press flips the metal: a paused metal is switched on, a running one off.
            game.set_smelt_enabled(id, game.smelt_off.contains(id));
            sfx.play("clink", CLICK_DB, SMELT_PITCH);
        });
        box->addLayout(row);
        metals[i] = {{ingot, name, info, toggle}, info, toggle, std::nullopt};
    }

    // The texts of the figures as last formatted.
    std::array<NumText, Game::ORES.size()> ore_stock, ore_rate;
    std::array<NumText, Game::METALS.size()> metal_count, metal_rate;
    _rows.push_back([this, title, help, chips, ore_chips, ore_texts, metals, ore_stock, ore_rate,
                     metal_count, metal_rate, capacity = NumText()]() mutable {
        Line buf;
        bool any_ore = false;
        for (size_t i = 0; i < Game::ORES.size(); ++i) {
            const OreDef& o = Game::ORES[i];
            const bool on = game.ore_unlocked(o.id);
            any_ore = any_ore || on;
            set_shown(ore_chips[i], on);
            if (!on) continue;
            const char* stock = ore_stock[i].of(game.ore_of(o.id), Fmt::num);
            const char* rate = ore_rate[i].of(game.ore_rate(o.id), Fmt::rate);
            ore_texts[i]->set_text_utf8(print(buf, "%.*s %s (+%s/s)",
                                              static_cast<int>(o.name.size()), o.name.data(), stock,
                                              rate));
        }
        const double cap = game.smelt_capacity();
        for (size_t i = 0; i < Game::METALS.size(); ++i) {
            const MetalDef& m = Game::METALS[i];
            MetalLine& ml = metals[i];
            const bool visible = cap > 0 && game.metal_unlocked(m.id);
            for (QWidget* part : ml.parts)
                set_shown(part, visible);
            if (!visible) continue;
            const bool off = game.smelt_off.contains(m.id);
            const bool running = !off && game.smelting(m.id);
            const char* count =
                metal_count[i].of(static_cast<double>(game.ingots_of(m.id)), Fmt::num);
            if (off)
                ml.info->set_text_utf8(print(buf, "ingots %s   paused", count));
            else if (running)
                ml.info->set_text_utf8(print(buf, "ingots %s   +%s/s", count,
                                             metal_rate[i].of(game.ingot_rate(m.id), Fmt::rate)));
            else
                ml.info->set_text_utf8(print(buf, "ingots %s   waiting for ore", count));
            if (ml.shown_on != !off) {
                ml.shown_on = !off;
                set_choice_look(*this, ml.toggle, off ? C_PANEL_DARK : C_ACCENT);
                ml.toggle->set_text_color(off ? C_MUTED : C_TEXT);
                ml.toggle->set_text_utf8(off ? "OFF" : "ON");
            }
        }
        set_shown(chips, any_ore);
        set_shown(help, !any_ore || cap <= 0);
        if (cap > 0) {
            title->set_text_utf8(
                print(buf, "Smelting  ·  %s ore/s capacity", capacity.of(cap, Fmt::rate)));
        } else {
            title->set_text_utf8("Ore & ingots");
        }
    });
    return card;
}

QWidget* Main::_build_buy_amount() {
    auto* w = new QWidget;
    auto* box = new UnitBox(QBoxLayout::LeftToRight, _units, 8, w);
    box->set_unit_margins(6, 0, 0, 0);
    box->addWidget(_label(QStringLiteral("Buy"), OPTION_FONT, C_MUTED), 0, Qt::AlignVCenter);
    box->addWidget(_spacer(4));
    std::array<Button*, BUY_OPTIONS.size()> options{};
    for (size_t i = 0; i < BUY_OPTIONS.size(); ++i) {
        const BuyOption opt = BUY_OPTIONS[i];
        auto* b = new Button(_units, QString::fromLatin1(opt.caption));
        _style_button(b, C_PANEL, OPTION_FONT);
        b->size_units.h = OPTION_H;
        b->size_units.min_w = 20;
        b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        b->apply_units();
        connect(b, &QAbstractButton::clicked, this, [this, value = opt.value] {
            game.buy_amount = value;
            sfx.play("clink", CLICK_DB, AMOUNT_PITCH);
            // No model signal comes from this: the rows show the new amount and price now.
            _refresh_rows();
        });
        Spoken& spoken = speak(b, [value = opt.value] {
            return value < 0 ? QStringLiteral("Buy as many as the gold affords")
                             : QStringLiteral("Buy %1 at a time").arg(value);
        });
        spoken.role = QAccessible::RadioButton;
        spoken.selected = [this, value = opt.value] { return game.buy_amount == value; };
        box->addWidget(b, 1);
        options[i] = b;
    }
    std::array<std::optional<bool>, BUY_OPTIONS.size()> shown{};
    _rows.push_back([this, options, shown]() mutable {
        for (size_t i = 0; i < options.size(); ++i) {
            const bool chosen = BUY_OPTIONS[i].value == game.buy_amount;
            if (shown[i] == chosen) continue;
            shown[i] = chosen;
            set_choice_look(*this, options[i], chosen ? C_ACCENT : C_PANEL);
        }
    });
    return w;
}

QWidget* Main::_build_building_row(const BuildingDef& b) {
    RowFrame f = _row_frame(b.icon);
    Label* name = _label(qstr(b.name), TITLE_SIZE, C_TEXT);
    name->set_bold(true);
    name->set_cut(true);
    f.column->addWidget(name);
    // The figures wrap rather than cut in a narrow window: none of them may go missing.
    Label* owned = _label(QString(), LINE_SIZE, C_GOLD);
    owned->setWordWrap(true);
    f.column->addWidget(owned);
    Label* next = _label(QString(), SMALL_SIZE, C_XP);
    next->setWordWrap(true);
    f.column->addWidget(next);
    f.column->addWidget(_desc(qstr(b.desc)));
    centre_texts(f);
    Button* buy = _buy_button();
    f.row->addWidget(buy, 0, Qt::AlignVCenter);

    const std::string id(b.id);
    connect(buy, &QAbstractButton::clicked, this, [this, id, buy] {
        if (game.buy_building(id)) {
            sfx.play("buy");
            _pulse(buy);
        } else {
            _refuse(buy);
        }
    });
    speak(buy, [this, id, name = qstr(b.name)] {
        const int64_t amount = game.purchase_amount(id);
        const double cost = game.bulk_cost(id, amount);
        return QStringLiteral("Buy %1 %2, %3 gold")
                   .arg(amount)
                   .arg(name, QString::fromStdString(Fmt::num(cost))) +
               affordability(game.gold >= cost);
    });
    // The figures' texts as last formatted.
    struct Shown {
        NumText income, price;
    };
    _rows.push_back([this, id, owned, next, buy, shown = Shown()]() mutable {
        Line buf;
        const int64_t n = game.count(id);
        const int64_t amount = game.purchase_amount(id);
        const double cost = game.bulk_cost(id, amount);
        const int64_t nm = game.next_milestone(id);
        const char* income = shown.income.of(game.building_income(id), Fmt::rate);
        owned->set_text_utf8(print(buf, "Owned %lld  ·  %s / s", ll(n), income));
        if (nm > 0)
            next->set_text_utf8(print(buf, "Next x2 at %lld owned", ll(nm)));
        else
            next->set_text_utf8("All masteries earned");
        buy->set_text_utf8(print(buf, "BUY x%lld\n%s", ll(amount), shown.price.of(cost, Fmt::num)));
        _set_buy_style(buy, game.gold >= cost, C_GOLD);
    });
    return f.card;
}

}  // namespace brassvale

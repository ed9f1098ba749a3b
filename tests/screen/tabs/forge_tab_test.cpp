// The FORGE tab: the smelting card with its ore chips, metal lines and switches, the buy-amount
// selector, and the building rows bought through their real buttons; the drawn ingot chip.

#include <QImage>
#include <QLayout>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>
#include <cmath>
#include <vector>

#include "screen/support/main_fixture.h"
#include "screen/widgets/color_dot.h"
#include "screen/widgets/ingot_chip.h"

namespace brassvale::testing {
namespace {

// Turns decibels into a linear amplitude factor, the form in which the sound log keeps its gain: 0
// dB gives 1, and -8 dB gives 10^-0.4, about 0.398.
float gain_of(double db) {
    return static_cast<float>(std::pow(10.0, db / 20));
}

// Tests set up `game` first and then call open(), so the first build of the window already shows
// that state. The helpers find widgets by their shown text or colour and need an open screen,
// because each search starts from the list content.
class ForgeTabTest : public MainFixture {
  protected:
    QWidget* list() const { return screen->list_content(); }

    Label* label(const QString& text) const { return find_label(list(), text); }

    // The list row that holds the label with this text.
    QWidget* row_with(const QString& text) const {
        // Climbs from the label until the parent is the list itself, so the result is the list's
        // direct child. If the label is missing, the loop never runs and null is returned.
        QWidget* w = label(text);
        while (w && w->parentWidget() != list())
            w = w->parentWidget();
        return w;
    }

    // The row's one label whose text starts with prefix.
    static Label* line_in(QWidget* row, const QString& prefix) {
        // Matching on a prefix finds a line whose numbers change. Only the first match is
        // returned, so the prefix must be distinctive within the widget searched.
        for (Label* l : row->findChildren<Label*>())
            if (l->text().startsWith(prefix)) return l;
        return nullptr;
    }

    // Returns the first Button anywhere inside the building's row, or null when no row carries
    // that name. The name must be null-terminated, since its length is not passed on.
    Button* buy_button_of(const char* building) const {
        QWidget* row = row_with(QString::fromUtf8(building));
        return row ? row->findChild<Button*>() : nullptr;
    }

    // A metal line's pieces: the line is laid out in the smelting card without a widget of its
    // own, so its pieces are the widgets of the card's layout line that holds the name.
    struct MetalLine {
        // Borrowed pointers in layout order. The widgets belong to the window, so a MetalLine must
        // not be used after its screen is gone.
        std::vector<QWidget*> parts;

        bool found() const { return !parts.empty(); }
        // True only when every piece is visible. The found() check matters because all_of is true
        // for an empty range, so a missing line would otherwise count as shown.
        bool isVisible() const {
            return found() && std::all_of(parts.begin(), parts.end(),
                                          [](QWidget* w) { return w->isVisible(); });
        }
        // Not the opposite of isVisible(): a line that is missing or only partly shown answers
        // false to both. A test that expects a hidden line therefore also proves that the line was
        // built.
        bool isHidden() const {
            return found() && std::none_of(parts.begin(), parts.end(),
                                           [](QWidget* w) { return w->isVisible(); });
        }
        // Returns the first piece of type T, looking only at the pieces themselves and not at
        // their children.
        template <typename T>
        T* find() const {
            for (QWidget* w : parts)
                if (auto* t = qobject_cast<T*>(w)) return t;
            return nullptr;
        }
        // Takes the first label piece that starts with prefix. "ingots" picks the stock line,
        // since the name label starts with the metal's name instead.
        Label* line(const QString& prefix) const {
            for (QWidget* w : parts)
                if (auto* l = qobject_cast<Label*>(w); l && l->text().startsWith(prefix)) return l;
            return nullptr;
        }
    };

    // Searches nested layouts as well, since a line may group its pieces. A spacer item has
    // neither widget nor layout and is passed over.
    static bool holds(QLayout* layout, QWidget* w) {
        for (int i = 0; i < layout->count(); ++i) {
            QLayoutItem* item = layout->itemAt(i);
            if (item->widget() == w) return true;
            if (item->layout() && holds(item->layout(), w)) return true;
        }
        return false;
    }

    // Appends depth first, so the collected widgets keep the order in which the layout places
    // them. Nothing is cleared from `out` beforehand.
    static void widgets_of(QLayout* layout, std::vector<QWidget*>& out) {
        for (int i = 0; i < layout->count(); ++i) {
            QLayoutItem* item = layout->itemAt(i);
            if (item->widget()) out.push_back(item->widget());
            if (item->layout()) widgets_of(item->layout(), out);
        }
    }

    // Collects the pieces of a line from its name label. The label's parent is the card, so the
    // card's top-level layout entries are searched for the one that contains the label. The result
    // is empty when the name is not found. The pointers stay useful across refreshes, because
    // texts and visibility change on the same widgets.
    MetalLine metal_line(const char* name_line) const {
        MetalLine found;
        Label* name = label(QString::fromUtf8(name_line));
        if (!name || !name->parentWidget()->layout()) return found;
        QLayout* card = name->parentWidget()->layout();
        for (int i = 0; i < card->count(); ++i) {
            // Null for entries that are plain widgets or spacers, which cannot be a metal line.
            QLayout* line = card->itemAt(i)->layout();
            if (line && holds(line, name)) widgets_of(line, found.parts);
        }
        return found;
    }

    // Accepts both wordings of the title: the plain one shown without a smelter and the one that
    // states the capacity once there is a smelter.
    Label* title() const {
        for (Label* l : list()->findChildren<Label*>())
            if (l->text() == "Ore & ingots" || l->text().startsWith("Smelting  ·  ")) return l;
        return nullptr;
    }

    // The text of an ore's chip: the label beside the dot in the ore's colour.
    Label* ore_chip(const OreDef& o) const {
        // Compares red, green and blue and leaves alpha out. This relies on each ore having its
        // own colour; with two alike, both lookups would end at the first dot.
        for (ColorDot* d : list()->findChildren<ColorDot*>())
            if (d->color().r == o.color.r && d->color().g == o.color.g && d->color().b == o.color.b)
                return d->parentWidget()->findChild<Label*>();
        return nullptr;
    }

    // Searches the whole list in place of a single row, since the help text belongs to no
    // building.
    Label* help() const { return line_in(list(), QStringLiteral("Copper Mines dig copper")); }

    // Refreshes as the 0.2-second timer does.
    void refresh() { frames(1, Main::REFRESH_EVERY); }

    // Needs at least one logged sound, as back() on an empty vector is undefined.
    // expect_last_sound() checks for that first.
    const SoundLog::Play& last_sound() const { return sounds.plays.back(); }

    // The ASSERT leaves only this helper, not the calling test, so the test goes on after an empty
    // log. The float comparisons allow for the rounding of the conversion from double.
    void expect_last_sound(const char* name, double db, double pitch) const {
        ASSERT_FALSE(sounds.plays.empty());
        EXPECT_EQ(last_sound().name, name);
        EXPECT_FLOAT_EQ(last_sound().gain, gain_of(db));
        EXPECT_FLOAT_EQ(last_sound().pitch, static_cast<float>(pitch));
    }
};

TEST_F(ForgeTabTest, NewGameShowsTheHelpAndAllEightBuildings) {
    Main& m = open();
    ASSERT_NE(title(), nullptr);
    EXPECT_EQ(title()->text(), "Ore & ingots");
    ASSERT_NE(help(), nullptr);
    EXPECT_TRUE(help()->isVisible());
    // Every chip exists from the start and is merely hidden, so a later refresh only has to show
    // it.
    for (const OreDef& o : Game::ORES) {
        ASSERT_NE(ore_chip(o), nullptr) << o.id;
        EXPECT_FALSE(ore_chip(o)->isVisible()) << o.id;
    }
    EXPECT_TRUE(metal_line("Copper  ·  2 copper ore").isHidden());
    for (const BuildingDef& b : Game::BUILDINGS)
        EXPECT_NE(buy_button_of(b.name.data()), nullptr) << b.id;
    // The card, the selector and the eight rows each registered one updater.
    EXPECT_EQ(m._rows.size(), 10u);
}

TEST_F(ForgeTabTest, MetalLinesNameTheirRecipes) {
    // No smelter is owned here, so this also shows that the lines are built before they are needed
    // and that a label search reaches hidden ones.
    open();
    for (const char* name :
         {"Copper  ·  2 copper ore", "Tin  ·  2 tin ore", "Bronze  ·  3 copper + 1 tin ore",
          "Steel  ·  2 iron + 1 coal ore", "Adamant  ·  2 adamant ore"})
        EXPECT_NE(label(QString::fromUtf8(name)), nullptr) << name;
}

TEST_F(ForgeTabTest, ProspectorsShowTheCopperChipButNoSmelting) {
    game.owned["prospector"] = 40;
    // The fraction tells cutting off from rounding: 12.7 must read as 12, where rounding would
    // give 13.
    game.ore["copper"] = 12.7;
    open();
    Label* copper = ore_chip(Game::ORES[0]);
    ASSERT_NE(copper, nullptr);
    EXPECT_TRUE(copper->isVisible());
    EXPECT_EQ(copper->text().toStdString(),
              "Copper 12 (+" + Fmt::rate(game.ore_rate("copper")) + "/s)");
    EXPECT_FALSE(ore_chip(Game::ORES[1])->isVisible());
    EXPECT_EQ(title()->text(), "Ore & ingots");
    EXPECT_TRUE(help()->isVisible());
    // Ore in stock is not enough to list a metal; without a smelter its line stays hidden.
    EXPECT_TRUE(metal_line("Copper  ·  2 copper ore").isHidden());
}

TEST_F(ForgeTabTest, ASmelterShowsCapacityAndTheMetalsItCanMake) {
    game.owned["copper_mine"] = 5;
    game.owned["smelter"] = 2;
    game.ingots["bronze"] = 1234;
    open();
    const std::string cap = Fmt::rate(game.smelt_capacity());
    EXPECT_EQ(title()->text().toStdString(), "Smelting  ·  " + cap + " ore/s capacity");
    EXPECT_FALSE(help()->isVisible());
    const MetalLine bronze = metal_line("Bronze  ·  3 copper + 1 tin ore");
    ASSERT_TRUE(bronze.found());
    EXPECT_TRUE(bronze.isVisible());
    // No frame has been run by the test yet, so the smoothed rate is still zero although a smelter
    // is owned. The stock of 1234 is shortened to 1.23K.
    EXPECT_EQ(bronze.line(QStringLiteral("ingots"))->text(), "ingots 1.23K   +0.0/s");
    // Iron is neither dug nor in stock.
    EXPECT_TRUE(metal_line("Iron  ·  2 iron ore").isHidden());
    // Smelting for a while shows the smoothed rate.
    game.ore["copper"] = 50;
    game.ore["tin"] = 50;
    // Sixty steps of 0.1 make six seconds of game time, enough for bronze to be smelted and its
    // rate to rise.
    frames(60, 0.1);
    // The last timed refresh may lie some frames back, while stock and rate have moved on since.
    // Refreshing now lets the label be compared with the model's present values.
    screen->_refresh_rows();
    EXPECT_EQ(bronze.line(QStringLiteral("ingots"))->text().toStdString(),
              "ingots " + Fmt::num(static_cast<double>(game.ingots_of("bronze"))) + "   +" +
                  Fmt::rate(game.ingot_rate("bronze")) + "/s");
}

TEST_F(ForgeTabTest, StocksTickingOverAreRewrittenInTheirLinesAndShowAsDrawnAfresh) {
    game.owned["copper_mine"] = 5;
    game.owned["smelter"] = 2;
    game.ore["copper"] = 50;
    game.ore["tin"] = 50;
    Main& m = open();
    Label* copper = ore_chip(Game::ORES[0]);
    const MetalLine bronze = metal_line("Bronze  ·  3 copper + 1 tin ore");
    ASSERT_NE(copper, nullptr);
    ASSERT_TRUE(bronze.found());
    Label* ingots = bronze.line(QStringLiteral("ingots"));
    ASSERT_NE(ingots, nullptr);
    game.ingots["bronze"] = 1234;
    // Puts the 1234 ingots into the label first, so that the texts remembered in the loop are up
    // to date and the later difference comes from the growth alone.
    refresh();
    for (Label* l : {copper, ingots}) {
        const QString before = l->text();
        const int rewrites = l->line_rewrites();
        // The stocks grow as digging and smelting would grow them.
        game.ore["copper"] += 7;
        // At this size the text shows steps of 10 ingots, so adding 11 must change it: 1234 reads
        // 1.23K, and 1245 no longer does.
        game.ingots["bronze"] += 11;
        refresh();
        // Runs the event loop so that pending repaints are carried out before the counters and the
        // window's picture are read.
        QTest::qWait(20);
        EXPECT_NE(l->text(), before);
        EXPECT_GT(l->line_rewrites(), rewrites) << l->text().toStdString();
        EXPECT_EQ(l->plain_pictures(), 0) << l->text().toStdString();
        // What the window shows where the line is, after its texts were rewritten in place, is
        // what drawing the whole window afresh gives.
        const QRect at(l->mapTo(&m, QPoint()), l->size());
        // grabWindow() reads what the window has on screen, while grab() below renders the widgets
        // again. The screen is read first, so the fresh drawing cannot influence it. Both are
        // converted to one format because images of different formats do not compare equal.
        const QImage shown =
            m.screen()->grabWindow(m.winId()).toImage().convertToFormat(QImage::Format_RGB32);
        const QImage fresh = m.grab().toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(shown.copy(at), fresh.copy(at)) << l->text().toStdString();
    }
}

TEST_F(ForgeTabTest, AMetalLineSitsInTheCardAndItsStockRepaintsAsTheWholeCardDrawnAfresh) {
    game.owned["copper_mine"] = 5;
    game.owned["smelter"] = 2;
    game.ore["copper"] = 50;
    game.ore["tin"] = 50;
    game.ingots["bronze"] = 1234;
    Main& m = open();
    const MetalLine bronze = metal_line("Bronze  ·  3 copper + 1 tin ore");
    ASSERT_TRUE(bronze.isVisible());
    ASSERT_EQ(bronze.parts.size(), 4u);  // the ingot, the name, the stock and the switch
    // No widget of the line's own lies between its pieces and the card.
    QWidget* card = bronze.parts.front()->parentWidget();
    for (QWidget* part : bronze.parts)
        EXPECT_EQ(part->parentWidget(), card);
    // Brings texts and window up to date first, so that the repaint examined below is the one
    // caused by the change in stock.
    refresh();
    QTest::qWait(20);
    Label* ingots = bronze.line(QStringLiteral("ingots"));
    ASSERT_NE(ingots, nullptr);
    const QString before = ingots->text();
    // Eleven more ingots exceed the 10 that the last shown digit stands for, so 1.23K has to
    // change.
    game.ingots["bronze"] += 11;
    refresh();
    QTest::qWait(20);
    // Stops here if the text stayed the same, since the comparison of pictures would then say
    // nothing about a repaint.
    ASSERT_NE(ingots->text(), before);
    // The card, its chips and every metal line show as drawing the whole window afresh gives.
    const QRect at(card->mapTo(&m, QPoint()), card->size());
    const QImage shown =
        m.screen()->grabWindow(m.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    const QImage fresh = m.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shown.copy(at), fresh.copy(at));
}

TEST_F(ForgeTabTest, IngotsWithoutASmelterShowNoMetalLine) {
    // Seven ingots would be worth listing, which leaves the missing smelter as the reason for the
    // hidden line.
    game.ingots["copper"] = 7;
    open();
    EXPECT_TRUE(metal_line("Copper  ·  2 copper ore").isHidden());
    EXPECT_EQ(title()->text(), "Ore & ingots");
}

TEST_F(ForgeTabTest, IronFromAnExpeditionWaitsForOre) {
    game.owned["smelter"] = 1;
    game.ingots["iron"] = 3;
    game.ore["iron"] = 1.5;  // less than one ingot takes
    open();
    const MetalLine iron = metal_line("Iron  ·  2 iron ore");
    // Nothing that digs iron is set up here; ingots and a little ore in stock are enough to list
    // the metal once a smelter is owned.
    ASSERT_TRUE(iron.isVisible());
    // With 1.5 ore against the 2 that an ingot takes, the line gives the reason for standing still
    // in place of a rate.
    EXPECT_EQ(iron.line(QStringLiteral("ingots"))->text(), "ingots 3   waiting for ore");
    Button* toggle = iron.find<Button>();
    // Waiting for ore is not the same as being paused: the switch stays on, so smelting can resume
    // without a click.
    EXPECT_EQ(toggle->text(), "ON");
}

TEST_F(ForgeTabTest, TheSwitchTogglesSmeltingOffAndOn) {
    game.owned["copper_mine"] = 3;
    game.owned["smelter"] = 1;
    open();
    const MetalLine bronze = metal_line("Bronze  ·  3 copper + 1 tin ore");
    Button* toggle = bronze.find<Button>();
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(toggle->text(), "ON");
    EXPECT_EQ(toggle->normal_look()->fill.r, C_ACCENT.r);
    // The hover look has to follow the normal look through each toggle; otherwise the switch would
    // show its old state while the pointer is over it.
    EXPECT_EQ(toggle->hover_look(), toggle->normal_look());

    click(toggle);
    // A metal is off when its id is present in smelt_off, so the tests ask for the key and not for
    // a stored value.
    EXPECT_TRUE(game.smelt_off.contains("bronze"));
    expect_last_sound("clink", -8, 1.2);
    // The model's change refreshed the row at once.
    EXPECT_EQ(toggle->text(), "OFF");
    EXPECT_EQ(bronze.line(QStringLiteral("ingots"))->text(), "ingots 0   paused");
    EXPECT_EQ(toggle->normal_look()->fill.r, C_PANEL_DARK.r);
    EXPECT_EQ(toggle->hover_look(), toggle->normal_look());
    EXPECT_TRUE(bronze.isVisible());  // a paused metal stays listed
    // The switch acts on its own metal alone, even though copper ore is also an ingredient of
    // bronze.
    EXPECT_FALSE(game.smelt_off.contains("copper"));

    click(toggle);
    // Switching on removes the key; leaving it there with a false value would fail this check.
    EXPECT_FALSE(game.smelt_off.contains("bronze"));
    EXPECT_EQ(toggle->text(), "ON");
    EXPECT_EQ(toggle->normal_look()->fill.r, C_ACCENT.r);
    EXPECT_EQ(count_sound("clink"), 2);
}

TEST_F(ForgeTabTest, ASteadyRefreshRestylesNothing) {
    game.owned["copper_mine"] = 3;
    game.owned["smelter"] = 1;
    // A Prospector costs 10, so 50 gold keeps it affordable throughout. The buy look then has no
    // reason to change while time passes.
    game.gold = 50;
    open();
    Button* toggle = metal_line("Tin  ·  2 tin ore").find<Button>();
    Button* buy = buy_button_of("Prospector");
    Button* x1 = find_button(list(), "x1");
    // These are copies, not references, so a look replaced during the refreshes would show up as a
    // difference.
    const Look toggle_look = toggle->normal_look();
    const Look buy_look = buy->normal_look();
    const Look option_look = x1->normal_look();
    // Looks alone could come out equal after needless work; an unchanged cache size also shows
    // that no new style was added to it.
    const size_t cached = screen->_style_cache.size();
    for (int i = 0; i < 5; ++i)
        refresh();
    EXPECT_EQ(toggle->normal_look(), toggle_look);
    EXPECT_EQ(buy->normal_look(), buy_look);
    EXPECT_EQ(x1->normal_look(), option_look);
    EXPECT_EQ(screen->_style_cache.size(), cached);
}

TEST_F(ForgeTabTest, BuyAmountOptionsWriteTheAmountAndRefreshAtOnce) {
    game.gold = 1000;
    open();
    // MAX is stored as -1, a marker and not a count. purchase_amount() turns it into the number
    // that is actually bought.
    const std::array<std::pair<const char*, int64_t>, 4> options = {
        {{"x1", 1}, {"x10", 10}, {"x100", 100}, {"MAX", -1}}};
    // Looked up once and kept, so the checks below also prove that the row rewrites its existing
    // button.
    Button* prospector = buy_button_of("Prospector");
    for (const auto& [caption, value] : options) {
        Button* b = find_button(list(), caption);
        ASSERT_NE(b, nullptr) << caption;
        click(b);
        EXPECT_EQ(game.buy_amount, value) << caption;
        expect_last_sound("clink", -8, 1.4);
        // Selected look on this option only, for both normal and hover.
        for (const auto& [other, v] : options) {
            Button* o = find_button(list(), other);
            const Rgba want = v == value ? C_ACCENT : C_PANEL;
            EXPECT_EQ(o->normal_look()->fill.g, want.g) << caption << " " << other;
            EXPECT_EQ(o->hover_look(), o->normal_look()) << other;
        }
        // The building row shows the new amount without waiting for the timer.
        const int64_t amount = game.purchase_amount("prospector");
        // For x1, x10 and x100 the amount is shown in full even if the gold does not reach; only
        // MAX depends on the gold.
        EXPECT_EQ(prospector->text().toStdString(),
                  "BUY x" + std::to_string(amount) + "\n" +
                      Fmt::num(game.bulk_cost("prospector", amount)))
            << caption;
    }
    EXPECT_EQ(game.count("prospector"), 0);  // choosing buys nothing
}

// How many lines a button's text takes drawn at its shown font in its room, as wrapping would
// lay it out.
int drawn_lines(const Button* b) {
    // Uses the font actually drawn, which may be smaller than the one set on the button.
    const QFontMetrics fm(b->shown_font());
    const QRect room = b->text_room().toRect();
    // The huge height leaves the width as the only limit, so the text wraps where the button's
    // room would wrap it and is never cut short.
    const QRect used = fm.boundingRect(QRect(0, 0, room.width(), 100000),
                                       Qt::AlignHCenter | Qt::TextWordWrap, b->text());
    // Adding half a line before the integer division rounds to the nearest count. With a spacing
    // of 20, a height of 38 gives (38 + 10) / 20 = 2, where plain division would give 1.
    return (used.height() + fm.lineSpacing() / 2) / fm.lineSpacing();
}

TEST_F(ForgeTabTest, BuyButtonsShowTwoLinesAtEveryAmount) {
    // Enough gold for thousands of the cheaper buildings at once.
    game.gold = 1e80;
    for (const QSize window : {QSize(540, 960), QSize(1080, 2400), QSize(270, 480)}) {
        open(window.width(), window.height());
        for (const char* caption : {"x1", "x10", "x100", "MAX"}) {
            click(find_button(list(), caption));
            // The new captions need their layout finished before the button's room and shown font
            // can be measured.
            settle();
            for (const BuildingDef& b : Game::BUILDINGS) {
                Button* buy = buy_button_of(b.name.data());
                ASSERT_NE(buy, nullptr) << b.name;
                EXPECT_EQ(drawn_lines(buy), 2)
                    << caption << " " << b.name << " " << buy->text().toStdString() << " at "
                    << window.width() << "x" << window.height();
                // Long captions may shrink the font to stay on two lines, but it must not grow
                // beyond the set size.
                EXPECT_LE(buy->shown_font().pixelSize(), buy->font().pixelSize());
            }
        }
        // Guards the test's own premise: without a four-digit amount the widest captions would not
        // have been tried.
        EXPECT_GE(game.purchase_amount("prospector"), 1000) << "MAX reaches four digits";
        // Destroys this window before the next size is opened. The game lives on with MAX still
        // chosen, and the next round starts by clicking x1.
        screen.reset();
        settle();
    }
}

TEST_F(ForgeTabTest, AnAmountFromAnEditedSaveSelectsNoOption) {
    // 5 matches none of the four options, yet it must still be used as the amount to show and to
    // buy.
    game.buy_amount = 5;
    game.gold = 1000;
    open();
    for (const char* caption : {"x1", "x10", "x100", "MAX"})
        EXPECT_EQ(find_button(list(), caption)->normal_look()->fill.g, C_PANEL.g) << caption;
    Button* buy = buy_button_of("Prospector");
    EXPECT_EQ(buy->text().toStdString(), "BUY x5\n" + Fmt::num(game.bulk_cost("prospector", 5)));
    click(buy);
    EXPECT_EQ(game.count("prospector"), 5);
}

TEST_F(ForgeTabTest, BuyingThroughTheButtonPaysAndUpdatesTheRow) {
    game.gold = 100;
    open();
    Button* buy = buy_button_of("Prospector");
    QWidget* row = row_with("Prospector");
    // The first Prospector costs 10, the figure that the remaining 90 of 100 gold below rests on.
    EXPECT_EQ(buy->text(), "BUY x1\n10");
    EXPECT_EQ(line_in(row, "Owned")->text(), "Owned 0  ·  0.0 / s");
    // buy_look is an optional within an optional: the outer one tells whether a look has been set
    // at all, the inner one holds the border colour when the purchase is affordable and is empty
    // for the plain look.
    EXPECT_TRUE(buy->buy_look && *buy->buy_look);  // gold-bordered

    click(buy);
    EXPECT_EQ(game.count("prospector"), 1);
    EXPECT_DOUBLE_EQ(game.gold, 90);
    expect_last_sound("buy", 0, 1);
    // Must be read before any time passes, since the pulse returns to full size within the 200 ms
    // that follow.
    EXPECT_LT(buy->scale(), 1.0);  // pulsed
    advance_ms(200);
    EXPECT_DOUBLE_EQ(buy->scale(), 1.0);
    EXPECT_EQ(buy->text().toStdString(), "BUY x1\n" + Fmt::num(game.bulk_cost("prospector", 1)));
    EXPECT_EQ(line_in(row, "Owned")->text().toStdString(),
              "Owned 1  ·  " + Fmt::rate(game.building_income("prospector")) + " / s");
}

TEST_F(ForgeTabTest, ARefusedBuyPlaysNopeAndChangesNothing) {
    game.gold = 5;
    open();
    Button* buy = buy_button_of("Copper Mine");
    const QString text = buy->text();
    EXPECT_TRUE(buy->buy_look && !*buy->buy_look);  // the plain look
    EXPECT_EQ(buy->text_color().r, C_MUTED.r);
    // The button looks muted but stays enabled. A disabled one would swallow the click, and the
    // refusal could not be heard.
    EXPECT_TRUE(buy->isEnabled());
    int changes = 0;
    // Connected after open(), so that only signals sent from here on are counted.
    game.changed.connect([&] { ++changes; });
    click(buy);
    expect_last_sound("nope", 0, 1);
    EXPECT_EQ(game.count("copper_mine"), 0);
    EXPECT_DOUBLE_EQ(game.gold, 5);
    EXPECT_EQ(changes, 0);
    // The pulse belongs to a successful purchase, so a refusal leaves the scale alone.
    EXPECT_DOUBLE_EQ(buy->scale(), 1.0);
    refresh();
    EXPECT_EQ(buy->text(), text);
}

TEST_F(ForgeTabTest, AffordabilityFollowsTheGoldAtTheNextRefresh) {
    game.gold = 5;
    open();
    Button* buy = buy_button_of("Prospector");
    EXPECT_FALSE(*buy->buy_look);
    // Writing the field directly announces no change, so the button can only learn of the gold
    // from the timed refresh.
    game.gold = 10;
    frames(1, 0.05);  // before the timer comes round
    EXPECT_FALSE(*buy->buy_look);
    // Three more steps bring the total to 4 x 0.05 = 0.2 seconds, when the refresh falls due.
    frames(3, 0.05);
    ASSERT_TRUE(*buy->buy_look);
    EXPECT_EQ(buy->buy_look->value().r, C_GOLD.r);
    EXPECT_EQ(buy->text_color().r, C_TEXT.r);
}

TEST_F(ForgeTabTest, MaxModeShowsWhatTheGoldBuys) {
    game.buy_amount = -1;
    // A case gives the gold, the amount the button shows and whether it can be paid. 4 gold is
    // below the price of 10, yet x1 is shown as unaffordable; 203 gives x9 and 203.04 gives x10,
    // so the cost of ten lies between the two.
    struct Case {
        double gold;
        int64_t amount;
        bool affordable;
    };
    // Less than one unit still shows one; 203 gold is a little short of ten Prospectors.
    for (const Case c :
         {Case{4, 1, false}, Case{10, 1, true}, Case{203, 9, true}, Case{203.04, 10, true}}) {
        game.gold = c.gold;
        // Opens only for the first case, once its gold is set. The later ones reuse the window,
        // which tests the refresh and not a new build.
        if (!screen) open();
        refresh();
        Button* buy = buy_button_of("Prospector");
        EXPECT_EQ(buy->text().toStdString(), "BUY x" + std::to_string(c.amount) + "\n" +
                                                 Fmt::num(game.bulk_cost("prospector", c.amount)))
            << c.gold;
        EXPECT_EQ(buy->buy_look->has_value(), c.affordable) << c.gold;
    }
    // The single unit shown at 4 gold is only a price to aim for; clicking must not buy it.
    game.gold = 4;
    refresh();
    click(buy_button_of("Prospector"));
    expect_last_sound("nope", 0, 1);
    EXPECT_EQ(game.count("prospector"), 0);
}

TEST_F(ForgeTabTest, TheNextLineNamesTheThresholdUntilEveryMasteryIsBought) {
    // Twelve are owned but no milestone is recorded, so the line still names 10. The recorded
    // milestones choose the threshold, not the number owned: 60 Copper Mines with two milestones
    // are likewise shown 50.
    game.owned["prospector"] = 12;
    game.owned["copper_mine"] = 60;
    game.milestones["copper_mine"] = 2;
    game.owned["smelter"] = 1000;
    game.milestones["smelter"] = 12;
    open();
    EXPECT_EQ(line_in(row_with("Prospector"), "Next")->text(), "Next x2 at 10 owned");
    EXPECT_EQ(line_in(row_with("Copper Mine"), "Next")->text(), "Next x2 at 50 owned");
    EXPECT_NE(line_in(row_with("Smelter"), "All masteries earned"), nullptr);
    EXPECT_EQ(line_in(row_with("Deep Delve"), "Next")->text(), "Next x2 at 10 owned");
}

TEST_F(ForgeTabTest, TheFullBuyAmountIsRefusedWhenShort) {
    game.buy_amount = 100;
    // Enough for 99 but not for 100. The purchase is all or nothing, so no smaller number is
    // bought instead.
    game.gold = game.bulk_cost("prospector", 99);
    open();
    Button* buy = buy_button_of("Prospector");
    EXPECT_FALSE(*buy->buy_look);
    click(buy);
    expect_last_sound("nope", 0, 1);
    EXPECT_EQ(game.count("prospector"), 0);
}

// ---- the ingot chip -------------------------------------------------------------------------

TEST_F(ForgeTabTest, TheIngotChipIsDrawnInTheMetalsColours) {
    Main& m = open();
    const MetalDef& bronze = Game::METALS[2];
    // The chip comes back as a raw pointer and has no place in a layout here, so the test takes
    // ownership and deletes it at the end.
    std::unique_ptr<QWidget> chip(m._ingot_chip(bronze, 120));
    auto* ingot = dynamic_cast<IngotChip*>(chip.get());
    ASSERT_NE(ingot, nullptr);
    EXPECT_EQ(ingot->width(), m.units().px(120));
    EXPECT_EQ(ingot->height(), m.units().px(120));
    // The chip is only a picture, so mouse events have to pass through to whatever lies beneath
    // it.
    EXPECT_TRUE(ingot->testAttribute(Qt::WA_TransparentForMouseEvents));
    QImage img(ingot->size(), QImage::Format_ARGB32_Premultiplied);
    // Starting from full transparency makes an alpha of 0 mean that nothing was painted there,
    // which the checks beside and above the ingot depend on.
    img.fill(Qt::transparent);
    // Passing DrawChildren alone leaves out the default DrawWindowBackground flag, whose fill
    // would cover the transparent pixels.
    ingot->render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
    // Takes positions as fractions of the picture, so the checks hold at any pixel size. Both
    // fractions must stay below 1 to fall inside the image.
    const auto at = [&](double fx, double fy) {
        return img.pixelColor(static_cast<int>(fx * img.width()),
                              static_cast<int>(fy * img.height()));
    };
    const QColor body = qcolor(bronze.color);
    const QColor facet = qcolor(lightened(bronze.color, 0.35));
    const QColor edge = qcolor(darkened(bronze.color, 0.5));
    EXPECT_EQ(at(0.5, 0.6).rgb(), body.rgb());    // the body
    EXPECT_EQ(at(0.5, 0.35).rgb(), facet.rgb());  // the top facet
    EXPECT_EQ(at(0.5, 0.02).alpha(), 0);          // above the ingot
    EXPECT_EQ(at(0.08, 0.3).alpha(), 0);          // beside the narrow top
    EXPECT_EQ(at(0.02, 0.5).alpha(), 0);
    // The outline, about a pixel wide, runs along the bottom edge: across it the colour dips from
    // the body's towards the outline's, and no further.
    int darkest = 255;
    // Walks down the middle column from 70 to 80 percent of the height, a band that crosses the
    // bottom edge wherever rounding puts it.
    for (int y = static_cast<int>(0.70 * img.height()); y < static_cast<int>(0.80 * img.height());
         ++y) {
        const QColor c = img.pixelColor(img.width() / 2, y);
        // Half-covered pixels at the rim are skipped, as they blend with the empty background and
        // do not show the outline's own colour.
        if (c.alpha() == 255) darkest = std::min(darkest, c.red());
    }
    // The 40 levels prove that an outline is there at all; the allowance of 2 below takes up
    // rounding in the blended colours.
    EXPECT_LT(darkest, body.red() - 40);
    EXPECT_GE(darkest, edge.red() - 2);
}

TEST_F(ForgeTabTest, TheSmeltingCardUsesThirtyUnitChips) {
    game.owned["smelter"] = 1;
    game.owned["copper_mine"] = 1;
    Main& m = open();
    const MetalLine copper = metal_line("Copper  ·  2 copper ore");
    auto* chip = copper.find<IngotChip>();
    ASSERT_NE(chip, nullptr);
    // side() is in design units and stays 30, while the width is that figure scaled to the
    // window's pixels.
    EXPECT_EQ(chip->side(), 30);
    EXPECT_EQ(chip->width(), m.units().px(30));
}

TEST_F(ForgeTabTest, ANewWindowHeightResizesTheDrawnPieces) {
    game.owned["smelter"] = 1;
    game.owned["copper_mine"] = 1;
    Main& m = open();
    auto* chip = metal_line("Copper  ·  2 copper ore").find<IngotChip>();
    auto* dot = list()->findChild<ColorDot*>();
    // The sizes are saved as numbers because the same widgets are resized in place, and the
    // pointers will then report the new values.
    const int chip_before = chip->width();
    const int dot_before = dot->width();
    m.resize(540, 1200);
    settle();
    // units() is asked again after the resize, so the expected width follows the new scale. The
    // checks after it make sure that the scale really grew.
    EXPECT_EQ(chip->width(), m.units().px(30));
    EXPECT_GT(chip->width(), chip_before);
    EXPECT_GT(dot->width(), dot_before);
}

// ---- screenshot ------------------------------------------------------------------------------

class ForgeTabScreenshotTest : public ForgeTabTest {
  protected:
    // The base set-up runs first, and this mid-game state is then laid over it. The window is not
    // opened here, so each test opens it with everything in place.
    void SetUp() override {
        ForgeTabTest::SetUp();
        game.gold = 2.45e6;
        game.gems = 86;
        game.runestones = 3;
        game.level = 12;
        game.xp = Game::xp_for_level(12) * 0.4;
        game.owned = {{"prospector", 64},
                      {"copper_mine", 38},
                      {"smelter", 21},
                      {"iron_forge", 9},
                      {"rune_anvil", 2}};
        game.milestones = {{"prospector", 3}, {"copper_mine", 2}, {"smelter", 1}};
        game.ore = {
            {"copper", 143.2}, {"tin", 37.9}, {"iron", 12.4}, {"coal", 8.1}, {"titanium", 1.2}};
        game.ingots = {{"copper", 412}, {"tin", 96}, {"bronze", 58}, {"iron", 17}, {"steel", 4}};
        // Gives the picture a paused metal that still has ingots in stock, next to the running
        // ones.
        game.smelt_off["tin"] = true;
        game.buy_amount = 10;
    }
};

TEST_F(ForgeTabScreenshotTest, SmeltingCard) {
    open();
    // Forty steps of 0.25 make ten seconds of game time, so the smoothed rates have values to show
    // in the picture.
    frames(40, 0.25);
    shoot("forge_mid_game.png");
}

TEST_F(ForgeTabScreenshotTest, BuildingRows) {
    Main& m = open();
    frames(40, 0.25);
    settle();
    // Handling one event can post others, so several rounds are run. The scroll bar limits any
    // value to its present range, which must therefore be final before the position is set.
    for (int i = 0; i < 4; ++i)
        QCoreApplication::processEvents();
    // Scrolled so that the selector sits at the top of the list.
    QWidget* selector = find_button(list(), "x1")->parentWidget();
    // The selector's y() counts from its parent, so it serves as a scroll position because the
    // selector sits directly in the list content.
    m.list_scroll()->verticalScrollBar()->setValue(selector->y());
    shoot("forge_buildings.png");
}

}  // namespace
}  // namespace brassvale::testing

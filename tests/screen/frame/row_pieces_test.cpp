// The shared pieces: panel looks and their cache, button looks under the pointer, the buy look,
// the standard row and the press pulse.

#include <QPropertyAnimation>
#include <QScrollArea>
#include <cmath>
#include <functional>

#include "screen/support/main_fixture.h"

namespace brassvale::testing {
namespace {

// Checks the building blocks the tabs are made of, mostly by asking the screen for a piece and
// reading its look, size or scale. Looks are compared by identity: equal requests to _flat_shared
// give the same object from _style_cache, which lets a test see whether a button was restyled at
// all. Pieces made directly belong to the test, which deletes them, while those placed in the list
// go with the screen. The last test presses real buttons in the tabs and follows the refusal from
// sound to animation.
class MainPiecesTest : public MainFixture {
  protected:
    // A button of its own in a row of the list, so that the pointer can reach it.
    Button* listed_buy_button() {
        // Alone in the list, so that it sits in view whatever the tab holds.
        screen->_tab_rows[Main::FORGE] = [] {};
        // Runs the emptied row function in place of the real one. It has to happen before the new
        // row is added, so that the row ends up alone in the list.
        screen->_rebuild_list();
        RowFrame f = screen->_row_frame("b_prospector");
        Button* b = screen->_buy_button();
        // The layout hands the button to the card, and the card goes into the list, so callers
        // must not delete the button.
        f.row->addWidget(b);
        screen->_add_row(f.card);
        settle();
        look();  // a row that just came into the list takes presses once it has been seen
        return b;
    }

    void move_pointer(QWidget* w, QPoint local) {
        // Delivered through the window, which sends the enter and leave events.
        QTest::mouseMove(screen->windowHandle(), w->mapTo(screen.get(), local));
        // Lets the enter and leave events arrive before the caller reads underMouse() or the
        // current look.
        settle();
    }
};

TEST_F(MainPiecesTest, FlatSharedMakesOneLookPerSetOfArguments) {
    Main& m = open();
    const Look a = m._flat_shared(C_PANEL, 14);
    EXPECT_EQ(a, m._flat_shared(C_PANEL, 14));
    // Each of these changes an argument that is part of the cache key. One left out of the key
    // would hand a row the look of another.
    EXPECT_NE(a, m._flat_shared(C_PANEL, 16));
    EXPECT_NE(a, m._flat_shared(C_PANEL, 14, C_GOLD, 3));
    EXPECT_NE(a, m._flat_shared(C_PANEL, 14, std::nullopt, 0, 20));
    EXPECT_NE(m._flat_shared(C_PANEL, 14, C_GOLD, 3), m._flat_shared(C_PANEL, 14, C_GEM, 3));
    EXPECT_DOUBLE_EQ(a->margin_x, 14);
    EXPECT_DOUBLE_EQ(a->margin_y, 10);
    // _flat makes a fresh look every time.
    EXPECT_NE(m._flat(C_PANEL), m._flat(C_PANEL));
    // The call above shows that the comparison is by identity: two looks with the same content
    // still count as different.
    EXPECT_EQ(m._flat(C_PANEL, 14, C_GOLD, 2)->border_w, 2);
}

TEST_F(MainPiecesTest, RowsOfOneKindShareTheirLooks) {
    Main& m = open();
    RowFrame a = m._row_frame("b_prospector");
    RowFrame b = m._row_frame("b_smelter", 60);
    // Same look despite a different icon and icon size, as those are not part of the card's look.
    EXPECT_EQ(a.card->look(), b.card->look());
    EXPECT_EQ(a.card->look()->fill.a, C_PANEL.a);
    EXPECT_EQ(b.icon->width(), m.units().px(60));
    EXPECT_EQ(a.icon->image(), m._icon("b_prospector"));
    Button* x = m._buy_button();
    Button* y = m._buy_button();
    m._set_buy_style(x, true);
    m._set_buy_style(y, true);
    EXPECT_EQ(x->normal_look(), y->normal_look());
    // Counted after both buttons have had the affordable look, so only looks made from here on
    // show up in the difference.
    const size_t cached = m._style_cache.size();
    // A steady refresh makes no new looks.
    for (int i = 0; i < 10; ++i) {
        // At i = 0 the second button brings in the gem look and its hover variant, and later
        // rounds find both in the cache. The plain unaffordable look must already be there, or the
        // count at the end would grow by more than two.
        m._set_buy_style(x, i % 2 == 0);
        m._set_buy_style(y, i % 3 == 0, C_GEM);
    }
    // The first button asks for the gem looks too, and gets those the second one made.
    m._set_buy_style(x, true, C_GEM);
    EXPECT_EQ(m._style_cache.size(), cached + 2);  // the gem border, normal and under the pointer
    // Deleting a card also deletes its children, the icon among them. These rows were never added
    // to the list, so nothing else frees them.
    delete a.card;
    delete b.card;
    delete x;
    delete y;
}

TEST_F(MainPiecesTest, BuyLookFollowsAffordability) {
    Main& m = open();
    Button* b = m._buy_button();
    EXPECT_EQ(b->width(), m.units().px(136));
    EXPECT_EQ(b->height(), m.units().px(88));
    m._set_buy_style(b, true, C_GEM);
    ASSERT_TRUE(b->normal_look()->border.has_value());
    EXPECT_EQ(b->normal_look()->border->g, C_GEM.g);
    EXPECT_EQ(b->normal_look()->border_w, 3);
    EXPECT_EQ(b->normal_look()->fill.r, C_PANEL_DARK.r);
    // Lightening works in floating point, hence the tiny tolerance instead of an exact match.
    EXPECT_NEAR(b->hover_look()->fill.r, lightened(C_PANEL_DARK, 0.05).r, 1e-12);
    EXPECT_EQ(b->text_color().r, C_TEXT.r);
    m._set_buy_style(b, false, C_GEM);
    EXPECT_FALSE(b->normal_look()->border.has_value());
    // With too little to pay, the button does not light up under the pointer: both looks are the
    // same object.
    EXPECT_EQ(b->hover_look(), b->normal_look());
    EXPECT_EQ(b->text_color().r, C_MUTED.r);
    delete b;
}

TEST_F(MainPiecesTest, BuyLookIsOnlyRestyledWhenTheWantedLookChanges) {
    Main& m = open();
    Button* b = m._buy_button();
    m._set_buy_style(b, true);
    // Something else restyles the button behind the buy look's back ...
    const Look marker = m._flat(C_HOT);
    // A fresh look from _flat is in no cache, so finding it later proves that the button was left
    // alone.
    b->set_normal_look(marker);
    // ... and asking for the same look again leaves it alone,
    m._set_buy_style(b, true);
    // Gold is the default colour, so naming it asks for the same look as the call above.
    m._set_buy_style(b, true, C_GOLD);
    EXPECT_EQ(b->normal_look(), marker);
    // while a different wanted look restyles it.
    m._set_buy_style(b, true, C_GEM);
    EXPECT_NE(b->normal_look(), marker);
    // Put back before each further step, since the restyle just checked has replaced it.
    b->set_normal_look(marker);
    m._set_buy_style(b, false, C_GEM);
    EXPECT_NE(b->normal_look(), marker);
    b->set_normal_look(marker);
    // Unaffordable in any colour is the same plain look.
    m._set_buy_style(b, false, C_GOLD);
    // The colour counts only while the button is affordable: going from gem to gold with
    // affordable false changes nothing, so the marker stays.
    EXPECT_EQ(b->normal_look(), marker);
    delete b;
}

TEST_F(MainPiecesTest, ButtonLooksUnderThePointerWhilePressedAndDisabled) {
    Main& m = open();
    Button* b = listed_buy_button();
    m._style_button(b, C_PANEL);
    ASSERT_TRUE(b->isVisible());
    EXPECT_EQ(b->current_look(), b->normal_look());
    move_pointer(b, b->rect().center());
    ASSERT_TRUE(b->underMouse());
    // _style_button takes its looks from the shared cache, so asking for the same arguments gives
    // the very object the button uses.
    EXPECT_EQ(b->current_look(), m._flat_shared(lightened(C_PANEL, 0.08), 14));
    QTest::mousePress(b, Qt::LeftButton);
    // The pointer is still over the button, so the pressed look wins over the one for hovering.
    EXPECT_EQ(b->current_look(), m._flat_shared(darkened(C_PANEL, 0.15), 14));
    QTest::mouseRelease(b, Qt::LeftButton);
    // Moving onto the stage sends the leave event, without which the button would keep its hover
    // look.
    move_pointer(m.stage(), QPoint(5, 5));
    EXPECT_FALSE(b->underMouse());
    EXPECT_EQ(b->current_look(), b->normal_look());
    b->setEnabled(false);
    EXPECT_EQ(b->current_look(), m._flat_shared(C_DISABLED, 14));
    EXPECT_EQ(b->focusPolicy(), Qt::NoFocus);
}

TEST_F(MainPiecesTest, TabsLightenUnderThePointer) {
    Main& m = open();
    Button* tab = m.tab_button(Main::SMITH);
    move_pointer(tab, tab->rect().center());
    EXPECT_EQ(tab->current_look()->fill.r, lightened(C_PANEL, 0.05).r);
    EXPECT_EQ(tab->current_look(), tab->hover_look());
    // The open tab is lightened from its accent colour, not from the panel colour of the others.
    Button* current = m.tab_button(Main::FORGE);
    move_pointer(current, current->rect().center());
    EXPECT_EQ(current->current_look()->fill.g, lightened(C_ACCENT, 0.05).g);
}

TEST_F(MainPiecesTest, PulseShrinksAndSpringsBackWithAnOvershoot) {
    Main& m = open();
    Button* b = listed_buy_button();
    m._pulse(b);
    // The shrink is immediate: the button is at 0.94 before any time has passed.
    EXPECT_DOUBLE_EQ(b->scale(), 0.94);
    double peak = 0;
    for (int t = 0; t < 150; t += 10) {
        driver.advance_ms(10);
        // The overshoot lasts only part of the animation, so the highest scale is collected along
        // the way in steps of 10 ms.
        peak = std::max(peak, b->scale());
    }
    EXPECT_GT(peak, 1.0);  // back-out easing passes full size before settling
    // Brings the total to 170 ms, by which time the scale must have settled at exactly full size.
    driver.advance_ms(20);
    EXPECT_DOUBLE_EQ(b->scale(), 1.0);
    // A second pulse restarts the same animation.
    m._pulse(b);
    m._pulse(b);
    // Quick presses must not pile up animations that pull the same scale in different directions.
    EXPECT_EQ(b->findChildren<QPropertyAnimation*>().size(), 1);
}

TEST_F(MainPiecesTest, TextPiecesTakeTheirSizesColoursAndOutlines) {
    Main& m = open();
    Label* l = m._outline(m._label(QStringLiteral("Hi"), 30, C_GEM, Qt::AlignRight));
    EXPECT_EQ(l->font().pixelSize(), m.units().px(30));
    EXPECT_EQ(l->color().g, C_GEM.g);
    EXPECT_EQ(l->alignment(), Qt::AlignRight);
    EXPECT_DOUBLE_EQ(l->outline(), 5);
    // Presses pass through a label to what lies beneath, so text on a row does not swallow them.
    EXPECT_TRUE(l->testAttribute(Qt::WA_TransparentForMouseEvents));
    Label* d = m._desc(QStringLiteral("Some words"));
    EXPECT_TRUE(d->wordWrap());
    EXPECT_EQ(d->color().r, C_MUTED.r);
    QWidget* s = m._section(QStringLiteral("Contract board"), "g_contract");
    Label* title = find_label(s, "Contract board");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->color().r, C_ACCENT.r);
    EXPECT_GT(title->outline(), 0);
    EXPECT_EQ(s->findChildren<Picture*>().size(), 1);
    EXPECT_EQ(s->findChildren<Picture*>()[0]->width(), m.units().px(34));
    QWidget* bare = m._section(QStringLiteral("Plain"));
    EXPECT_TRUE(bare->findChildren<Picture*>().isEmpty());
    Bar* bar = m._bar(C_GOLD, 6);
    EXPECT_EQ(bar->height(), m.units().px(6));
    bar->set_value(140);
    EXPECT_DOUBLE_EQ(bar->value(), 100);
    // Not-a-number fails every ordering comparison, so a plain clamp to 0 and 100 would let it
    // through. The bar shows it as empty, while 140 above is cut to 100.
    bar->set_value(std::nan(""));
    EXPECT_DOUBLE_EQ(bar->value(), 0);
    QWidget* gap = m._spacer(18);
    EXPECT_EQ(gap->width(), m.units().px(18));
    for (QWidget* w : std::initializer_list<QWidget*>{l, d, s, bare, bar, gap})
        delete w;
}

// Every refused press in the lists answers on the pressed button as well as with the sound.
TEST_F(MainPiecesTest, RefusedPressesShowOnThePressedButtonInEveryTab) {
    // One refused press: set_up leaves the game unable to pay, tab is where the button lives, and
    // is_it recognises the button.
    struct Case {
        const char* why;
        int tab;
        std::function<void(Game&)> set_up;
        std::function<bool(const Button&)> is_it;
    };
    const auto text_starts = [](const char* start) {
        // Captures the bare pointer, so the text passed in has to outlive the predicate. String
        // literals do.
        return [start](const Button& b) { return b.text().startsWith(QString::fromUtf8(start)); };
    };
    const Case cases[] = {
        {"a building", Main::FORGE, [](Game& g) { g.gold = 0; }, text_starts("BUY x1\n10")},
        {"a mastery", Main::UPGRADES,
         [](Game& g) {
             // Ten prospectors make the first mastery due. Without them the tab would have no such
             // button to press.
             g.owned["prospector"] = 10;
             g.gold = 0;
         },
         [](const Button& b) { return b.objectName() == "mastery prospector"; }},
        {"a contract", Main::GUILD,
         [](Game& g) {
             auto c = std::make_shared<Contract>();
             c->client = "Thane Brokk";
             c->goods = "nails";
             c->qty = 3;
             c->cost = 1e9;
             c->time = c->max_time = 300;
             g.contracts = {c};
         },
         text_starts("DELIVER")},
        {"an artifact", Main::SMITH, [](Game& g) { g.gems = 0; }, text_starts("LEVEL UP")},
        {"a rune perk", Main::DEEPER, [](Game& g) { g.runestones = 0; }, text_starts("BUY\n")},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.why);
        // Runs before open(), so the screen is built from the prepared state. The same game serves
        // all cases, and what one sets stays for the next unless it is overwritten.
        k.set_up(game);
        Main& m = open();
        m._set_tab(k.tab);
        settle();
        Button* pressed = nullptr;
        // Takes the first match in the list, as several buttons can share a text such as LEVEL UP.
        for (Button* b : m.list_content()->findChildren<Button*>())
            if (!pressed && k.is_it(*b)) pressed = b;
        ASSERT_NE(pressed, nullptr);
        m.list_scroll()->ensureWidgetVisible(pressed, 0, 10);
        settle();
        // Drops the sounds made so far, so the last one played can only come from the press.
        sounds.plays.clear();
        click(pressed);
        ASSERT_FALSE(sounds.plays.empty());
        EXPECT_EQ(sounds.plays.back().name, "nope");
        // The refusal starts at its full strength of 1 with the press, then fades to 0 within
        // REFUSAL_MS. The 20 ms added below leave room for the last step.
        EXPECT_DOUBLE_EQ(pressed->refusal(), 1);
        advance_ms(Button::REFUSAL_MS + 20);
        EXPECT_DOUBLE_EQ(pressed->refusal(), 0);
        // The screen goes before the next case changes the game, so no open screen sees a
        // half-prepared state.
        screen.reset();
        settle();
    }
}

}  // namespace
}  // namespace brassvale::testing

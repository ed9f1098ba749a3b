// Presses on the list through the window, as the pointer delivers them: a press acts only on
// what was under the pointer long enough to be seen. A row that was bought out, skipped or
// delivered slides the next one under the pointer, and a quick second press must not act on it.

#include <QAbstractButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QWindow>

#include "screen/support/main_fixture.h"

namespace brassvale::testing {
namespace {

class PressGuardTest : public MainFixture {
  protected:
    QWindow* window() const { return screen->windowHandle(); }

    // Where a widget's point lies in the window.
    QPoint in_window(QWidget* w, QPoint at) const { return w->mapTo(screen.get(), at); }
    QPoint centre_of(QWidget* w) const { return in_window(w, w->rect().center()); }

    void press_at(QPoint at) {
        QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier, at);
        settle();
    }
    void double_click_at(QPoint at) {
        QTest::mouseDClick(window(), Qt::LeftButton, Qt::NoModifier, at);
        settle();
    }

    // The list button under a point of the window, or null.
    QAbstractButton* button_at(QPoint at) const {
        for (QWidget* w = screen->childAt(at); w; w = w->parentWidget())
            if (auto* b = qobject_cast<QAbstractButton*>(w)) return b;
        return nullptr;
    }

    Button* button_in(QWidget* root, const QString& text) const {
        return find_button(root ? root : screen->list_content(), text);
    }

    std::shared_ptr<Contract> add_contract(const char* client) {
        auto c = std::make_shared<Contract>();
        c->client = client;
        c->goods = "nails";
        c->qty = 3;
        c->cost = 10;
        c->time = c->max_time = 300;
        c->reward_gold = 50;
        c->reward_gems = 1;
        game.contracts.push_back(c);
        return c;
    }

    // Every gold upgrade at its last tier, so only masteries give UPGRADE rows.
    void max_all_globals() {
        for (const GlobalUpgradeDef& u : Game::GLOBAL_UPGRADES)
            game.global_tiers[std::string(u.id)] = u.tiers;
    }

    // The cards of the contracts on the board, by client.
    Button* card_button(const char* client, const char* text) const {
        for (Panel* card : screen->list_content()->findChildren<Panel*>()) {
            bool ours = false;
            for (Label* l : card->findChildren<Label*>())
                ours = ours || l->text().startsWith(QString::fromLatin1(client) + " wants");
            if (ours) return find_button(card, QString::fromLatin1(text));
        }
        return nullptr;
    }
};

TEST_F(PressGuardTest, QuickPressesOnAMasteryBuyOnlyThatBuildingsMasteries) {
    max_all_globals();
    game.owned["prospector"] = 25;  // masteries I and II are due, III wants 50
    game.owned["copper_mine"] = 10;
    game.gold = 1e9;
    Main& m = open();
    m._set_tab(Main::UPGRADES);
    settle();
    look();
    Button* first = nullptr;
    for (Button* b : m.list_content()->findChildren<Button*>())
        if (b->objectName() == "mastery prospector") first = b;
    ASSERT_NE(first, nullptr);
    const QPoint at = centre_of(first);
    const int scroll = m.list_scroll()->verticalScrollBar()->value();
    for (int i = 0; i < 5; ++i) {
        press_at(at);
        advance_ms(80);
    }
    EXPECT_EQ(game.milestones["prospector"], 2);
    EXPECT_EQ(game.milestones["copper_mine"], 0) << "the row that slid under the pointer";
    EXPECT_EQ(count_sound("coin"), 2);
    EXPECT_EQ(count_sound("nope"), 0) << "an ignored press is silent";
    EXPECT_EQ(m.list_scroll()->verticalScrollBar()->value(), scroll);

    // Once the player has had the moment to see it, the new row takes the press.
    look();
    press_at(at);
    EXPECT_EQ(game.milestones["copper_mine"], 1);
}

TEST_F(PressGuardTest, ADoubleClickOnSkipOrDeliverActsOnOneContract) {
    for (const char* action : {"Skip", "DELIVER"}) {
        SCOPED_TRACE(action);
        game.contracts.clear();
        auto a = add_contract("Thane Brokk");
        auto b = add_contract("Old Hild");
        game.gold = 1000;
        Main& m = open();
        m._set_tab(Main::GUILD);
        settle();
        look();
        Button* press = card_button("Thane Brokk", action);
        ASSERT_NE(press, nullptr);
        const QPoint at = centre_of(press);
        double_click_at(at);
        ASSERT_EQ(game.contracts.size(), 1u);
        EXPECT_EQ(game.contracts.front(), b) << "the card that slid up stays on the board";
        ASSERT_NE(button_at(at), nullptr);
        EXPECT_EQ(button_at(at), card_button("Old Hild", action)) << "it is under the pointer";
        EXPECT_EQ(count_sound("nope"), 0);

        // A press a moment later is the player's own, and acts.
        look();
        press_at(at);
        EXPECT_TRUE(game.contracts.empty() ||
                    std::find(game.contracts.begin(), game.contracts.end(), b) ==
                        game.contracts.end());
        screen.reset();
        settle();
    }
}

TEST_F(PressGuardTest, TheFirstPurchasePushingTheListDownIsCoveredToo) {
    game.gold = 1000;
    Main& m = open();
    look();
    // The first building, where a new player starts.
    Button* buy = nullptr;
    for (QWidget* row : m.list_content()->findChildren<Panel*>())
        if (find_label(row, "Prospector")) buy = row->findChild<Button*>();
    ASSERT_NE(buy, nullptr);
    // Near the top of its button: the ore chips that the first one brings push it below, and
    // the buy-amount choices come down under the pointer.
    const QPoint at = in_window(buy, QPoint(buy->width() / 2, 4));
    ASSERT_EQ(button_at(at), buy);
    press_at(at);
    ASSERT_EQ(game.count("prospector"), 1);
    const size_t sounds_then = sounds.plays.size();
    ASSERT_EQ(game.buy_amount, 1);
    QAbstractButton* now_there = button_at(at);
    ASSERT_NE(now_there, nullptr);
    ASSERT_EQ(now_there->text(), "MAX") << "the list moved under the pointer";

    advance_ms(100);
    press_at(at);
    EXPECT_EQ(game.buy_amount, 1) << "the quick second press chose nothing";
    EXPECT_EQ(game.count("prospector"), 1);
    EXPECT_EQ(sounds.plays.size(), sounds_then) << "ignored, and silently";

    // The choice that is now there answers once it has been seen.
    look();
    press_at(at);
    EXPECT_EQ(game.buy_amount, -1);
}

TEST_F(PressGuardTest, AButtonThatStaysPutTakesQuickPresses) {
    game.gold = 1e6;
    game.owned["copper_mine"] = 1;  // the ore chips are out from the start
    Main& m = open();
    look();
    Button* buy = nullptr;
    for (QWidget* row : m.list_content()->findChildren<Panel*>())
        if (find_label(row, "Copper Mine")) buy = row->findChild<Button*>();
    ASSERT_NE(buy, nullptr);
    const QPoint at = centre_of(buy);
    for (int i = 0; i < 4; ++i) {
        press_at(at);
        advance_ms(50);
    }
    EXPECT_EQ(game.count("copper_mine"), 5);
}

TEST_F(PressGuardTest, ScrollingByThePlayerIsNoArrival) {
    game.gold = 1e6;
    Main& m = open();
    look();
    QScrollBar* bar = m.list_scroll()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 100);
    m._refresh_rows();  // a refresh just before: the guard has a fresh look at the rows
    bar->setValue(bar->maximum());
    settle();
    Button* buy = nullptr;
    for (QWidget* row : m.list_content()->findChildren<Panel*>())
        if (find_label(row, "Rune Anvil")) buy = row->findChild<Button*>();
    ASSERT_NE(buy, nullptr);
    const QPoint at = centre_of(buy);
    ASSERT_EQ(button_at(at), buy);
    const size_t before = sounds.plays.size();
    press_at(at);
    EXPECT_GT(sounds.plays.size(), before) << "the press on the scrolled-to row counted";
}

TEST_F(PressGuardTest, ANewTabTakesPressesAtOnce) {
    max_all_globals();
    game.owned["prospector"] = 10;
    game.gold = 1e6;
    Main& m = open();
    look();
    QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier,
                      centre_of(m.tab_button(Main::UPGRADES)));
    settle();
    Button* buy = nullptr;
    for (Button* b : m.list_content()->findChildren<Button*>())
        if (b->objectName() == "mastery prospector") buy = b;
    ASSERT_NE(buy, nullptr);
    press_at(centre_of(buy));
    EXPECT_EQ(game.milestones["prospector"], 1);
}

}  // namespace
}  // namespace brassvale::testing

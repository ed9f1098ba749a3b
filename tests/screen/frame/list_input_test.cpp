// The list under the player's hands: a drag with the mouse or a finger scrolls it and presses
// nothing, and a press that does not move presses as before.

#include <QScrollArea>
#include <QScrollBar>
#include <QScroller>
#include <QWindow>

#include "screen/support/main_fixture.h"
#include "screen/tabs/map_view.h"

namespace brassvale::testing {
namespace {

class ListInputTest : public MainFixture {
  protected:
    QWindow* window() const { return screen->windowHandle(); }
    QScrollBar* bar() const { return screen->list_scroll()->verticalScrollBar(); }
    QPoint centre_of(QWidget* w) const { return w->mapTo(screen.get(), w->rect().center()); }

    Button* building_button(const char* name) const {
        for (QWidget* row : screen->list_content()->findChildren<Panel*>())
            if (find_label(row, QString::fromUtf8(name))) return row->findChild<Button*>();
        return nullptr;
    }

    // A left-button drag through the window from `from`, `dy` pixels down in even steps,
    // `step_ms` apart.
    void drag(QPoint from, int dy, int steps, int step_ms, bool release = true) {
        QTest::mousePress(window(), Qt::LeftButton, Qt::NoModifier, from);
        settle();
        for (int i = 1; i <= steps; ++i) {
            advance_ms(step_ms);
            clock_ms += step_ms;
            QTest::mouseMove(window(), from + QPoint(0, dy * i / steps));
            settle();
        }
        if (release) {
            QTest::mouseRelease(window(), Qt::LeftButton, Qt::NoModifier, from + QPoint(0, dy));
            settle();
        }
    }
};

TEST_F(ListInputTest, ADragScrollsTheListAndPressesNothing) {
    game.gold = 1e6;
    Main& m = open();
    look();
    ASSERT_GT(bar()->maximum(), 200);
    QScroller* scroller = QScroller::scroller(m.list_scroll()->viewport());
    Button* buy = building_button("Copper Mine");
    ASSERT_NE(buy, nullptr);
    const QPoint from = centre_of(buy);
    // Up by 200 pixels: the list follows the pointer.
    drag(from, -200, 20, 40, false);
    EXPECT_NEAR(bar()->value(), 200, 30);
    EXPECT_FALSE(buy->isDown()) << "the button the drag began on is let go";
    QTest::mouseRelease(window(), Qt::LeftButton, Qt::NoModifier, from + QPoint(0, -200));
    settle();
    scroller->stop();  // whatever glide the release began
    EXPECT_EQ(game.count("copper_mine"), 0) << "the drag began on a buy button";
    EXPECT_TRUE(sounds.plays.empty());
    EXPECT_FALSE(buy->isDown());

    // And back down past the top: the list stops there, without a bounce past it.
    const QPoint viewport_at = m.list_scroll()->viewport()->pos();
    drag(centre_of(m.list_scroll()->viewport()), 400, 20, 40, false);
    EXPECT_EQ(bar()->value(), 0);
    EXPECT_EQ(m.list_scroll()->viewport()->pos(), viewport_at);
    QTest::mouseRelease(window(), Qt::LeftButton, Qt::NoModifier,
                        centre_of(m.list_scroll()->viewport()) + QPoint(0, 400));
    settle();
    scroller->stop();
    EXPECT_TRUE(sounds.plays.empty());
}

// The map takes presses of its own, on its sites; a drag across the rest of it scrolls.
TEST_F(ListInputTest, ADragAcrossTheMapScrollsTheList) {
    game.level = 30;
    Main& m = open();
    m._set_tab(Main::MAP);
    settle();
    look();
    ASSERT_GT(bar()->maximum(), 60);
    MapView* map = m.list_content()->findChild<MapView*>();
    ASSERT_NE(map, nullptr);
    const QPoint from = map->mapTo(screen.get(), QPoint(map->width() - 20, map->height() - 20));
    const std::string chosen = m._map_sel;
    drag(from, -60, 10, 40, false);
    EXPECT_EQ(m._map_sel, chosen) << "no site there";
    EXPECT_NEAR(bar()->value(), 60, 20);
    QTest::mouseRelease(window(), Qt::LeftButton, Qt::NoModifier, from + QPoint(0, -60));
    settle();
    QScroller::scroller(m.list_scroll()->viewport())->stop();
}

TEST_F(ListInputTest, APressThatDoesNotMoveStillPresses) {
    game.gold = 1e6;
    Main& m = open();
    look();
    Button* buy = building_button("Copper Mine");
    ASSERT_NE(buy, nullptr);
    const int scroll = bar()->value();
    QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier, centre_of(buy));
    settle();
    EXPECT_EQ(game.count("copper_mine"), 1);
    EXPECT_EQ(bar()->value(), scroll);
    look();  // the first mine's ore chips moved the row down
    // A press held a moment and a wobble smaller than a drag count as a press too.
    QTest::mousePress(window(), Qt::LeftButton, Qt::NoModifier, centre_of(buy));
    advance_ms(300);
    QTest::mouseMove(window(), centre_of(buy) + QPoint(2, 2));
    advance_ms(100);
    QTest::mouseRelease(window(), Qt::LeftButton, Qt::NoModifier, centre_of(buy) + QPoint(2, 2));
    settle();
    EXPECT_EQ(game.count("copper_mine"), 2);
    (void)m;
}

}  // namespace
}  // namespace brassvale::testing

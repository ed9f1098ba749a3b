// The wide layout: a window clearly wider than tall shows the header and the stage on the left
// and the tabs and the list on the right, with dialogs and toasts centred over the window; a
// resize across the threshold keeps the tab, the list's place and the open dialog.

#include <QScrollArea>
#include <QScrollBar>

#include "screen/support/main_fixture.h"
#include "support/late_game.h"

namespace brassvale::testing {
namespace {

class WideLayoutTest : public MainFixture {
  protected:
    QRect in_window(const QWidget* w) const {
        return QRect(w->mapTo(screen.get(), QPoint(0, 0)), w->size());
    }
    QScrollBar* bar() const { return screen->list_scroll()->verticalScrollBar(); }

    // The list's row at the top of its viewport.
    QWidget* top_row() const {
        QWidget* list = screen->list_content();
        QWidget* w = list->childAt(list->width() / 2, bar()->value() + 1);
        while (w && w->parentWidget() != list)
            w = w->parentWidget();
        return w;
    }
    // How far the viewport's top is into that row, in units.
    double into_top_row() const { return screen->units().units(bar()->value() - top_row()->y()); }

    void resize_to(int w, int h) {
        screen->resize(w, h);
        settle();
        for (int i = 0; i < 4; ++i)
            QCoreApplication::processEvents();
    }
};

TEST_F(WideLayoutTest, AWideWindowPutsTheListBesideTheStage) {
    make_late_game(game);
    Main& m = open(1920, 1080);
    EXPECT_TRUE(m.wide_layout());
    const QRect stage = in_window(m.stage());
    const QRect tabs = in_window(m.tab_button(0));
    const QRect list = in_window(m.list_scroll());
    const LayoutUnits& u = m.units();
    // The units follow the height: 1080 px for 1200 units.
    EXPECT_DOUBLE_EQ(u.px_per_unit(), 1080.0 / 1200);
    // Side by side: the stage ends before the tab bar and the list begin.
    EXPECT_LT(stage.right(), tabs.left());
    EXPECT_LT(stage.right(), list.left());
    EXPECT_EQ(list.width(), u.px(Main::WIDE_LIST_W));
    // The right column runs from the top inset to the bottom inset, the list under the tabs.
    EXPECT_NEAR(tabs.top(), u.px(m._safe_top), 1);
    EXPECT_LT(tabs.bottom(), list.top());
    EXPECT_NEAR(list.bottom() + 1, 1080 - u.px(m._safe_bottom), 1);
    EXPECT_NEAR(list.right() + 1, 1920 - u.px(Main::SIDE_INSET), 1);
    // The stage takes the height the header leaves, down to the bottom inset.
    EXPECT_GT(stage.height(), u.px(Main::STAGE_HEIGHT) * 2);
    EXPECT_NEAR(stage.bottom() + 1, 1080 - u.px(m._safe_bottom), 1);
    EXPECT_GT(m.stage_units().px_per_unit(), u.px_per_unit());

    // A dialog and a toast are centred over the whole window.
    click(m.settings_button());
    ASSERT_TRUE(m.dialog_open());
    const QRect dialog = in_window(m.dialog_panel());
    EXPECT_NEAR(dialog.center().x(), 1920 / 2, 2);
    EXPECT_NEAR(dialog.center().y(), 1080 / 2, 2);
    m.show_toast(QStringLiteral("Press back again to exit"));
    EXPECT_NEAR(in_window(m.toast_view()).center().x(), 1920 / 2, 2);
}

TEST_F(WideLayoutTest, APortraitOrSquarishWindowKeepsOneColumn) {
    for (const QSize size : {QSize(540, 960), QSize(1000, 1000), QSize(1190, 1000)}) {
        Main& m = open(size.width(), size.height());
        EXPECT_FALSE(m.wide_layout()) << size.width();
        EXPECT_EQ(m.stage()->height(), m.units().px(Main::STAGE_HEIGHT)) << size.width();
        EXPECT_LT(in_window(m.stage()).bottom(), in_window(m.tab_button(0)).top());
        EXPECT_DOUBLE_EQ(m.stage_units().px_per_unit(), m.units().px_per_unit());
        screen.reset();
        settle();
    }
}

TEST_F(WideLayoutTest, CrossingTheThresholdKeepsTheTabTheListsPlaceAndTheDialog) {
    make_late_game(game);
    Main& m = open(540, 960);
    click(m.tab_button(Main::GUILD));
    frames(13, 1.0 / 60);
    settle();
    // Well down the list, part way into a row.
    bar()->setValue(bar()->maximum() / 2);
    QWidget* row = top_row();
    ASSERT_NE(row, nullptr);
    const double into = into_top_row();
    click(m.settings_button());
    ASSERT_TRUE(m.dialog_open());
    QWidget* dialog = m.dialog_panel()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).value(0);
    ASSERT_NE(dialog, nullptr);

    for (const QSize size : {QSize(1920, 1080), QSize(1366, 768), QSize(540, 960)}) {
        resize_to(size.width(), size.height());
        EXPECT_EQ(m.wide_layout(), size.width() > size.height()) << size.width();
        EXPECT_EQ(m._tab, Main::GUILD) << size.width();
        EXPECT_EQ(m.tab_button(Main::GUILD)->normal_look()->fill.g, C_ACCENT.g);
        EXPECT_TRUE(m.dialog_open()) << size.width();
        EXPECT_EQ(m.dialog_panel()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).value(0),
                  dialog);
        EXPECT_NEAR(in_window(m.dialog_panel()).center().x(), size.width() / 2, 2);
        EXPECT_EQ(top_row(), row) << size.width();
        EXPECT_NEAR(into_top_row(), into, 2) << size.width();
    }
}

}  // namespace
}  // namespace brassvale::testing

// The records view, reached through the settings: the graph and its spans, the best values,
// the past delves, every statistic, closing by button, dim layer or Escape, and its picture.

#include <QAccessible>
#include <QScrollBar>

#include "platform/back_key.h"
#include "screen/frame/records_graph.h"
#include "screen/support/main_fixture.h"
#include "screen/widgets/dialog_scroll.h"

namespace brassvale::testing {
namespace {

// Fills the game's records with a made-up history, opens the records view by clicks through the
// settings and checks the graph and the texts built from that history. Times are in seconds and
// count back from the fixed NOW, so the ages in the expected labels hold only while the screen's
// clock agrees with it. The history has to be in place before the view opens. Changing the span
// alters how many points the graph shows, and the choice outlives the dialog.
constexpr int64_t NOW = 1767225600;
constexpr int64_t DAY = 86400;

class RecordsViewTest : public MainFixture {
  protected:
    // Settings, then Records, by clicks.
    void open_records() {
        // The Records button exists only once the settings dialog is open, so the order of the two
        // clicks matters.
        click_in_dialog(screen->settings_button());
        click_in_dialog(find_button(screen->dialog_panel(), "Records"));
        ASSERT_NE(find_label(screen->dialog_panel(), "Records"), nullptr);
    }

    // Looked up again on each call, because closing and reopening the dialog may replace the
    // graph. It is null while no records view is open.
    RecordsGraph* graph() { return screen->dialog_panel()->findChild<RecordsGraph*>(); }

    // A month of a growing hold: a sample every 5 minutes, thinned as the game thins them,
    // income and all-time gold rising, with two delves.
    void fill_a_month() {
        double gold = 1e3;
        for (int64_t t = NOW - 40 * DAY; t <= NOW; t += 300) {
            const double age_days = static_cast<double>(NOW - t) / DAY;
            // The rate grows by 35% a day from about 50 at the start to about 8 million at NOW.
            // The sine swings it by up to 30% either way, so the graph has dips as well as growth.
            const double gps = 50 * std::pow(1.35, 40 - age_days) *
                               (1 + 0.3 * std::sin(static_cast<double>(t) / 20000.0));
            // Each sample stands for 300 seconds of income. The rate stays above zero, so all-time
            // gold rises at every step.
            gold += gps * 300;
            records::sample(game.records, t, gps, gold);
        }
        // Has to be set before the first delve, whose run is measured from it: 12 - 9 days gives
        // 3d 00h. The next run counts from the delve before it: 9d minus 2d 03h gives 6d 21h.
        game.records.run_start = NOW - 12 * DAY;
        records::note_delve(game.records, NOW - 9 * DAY, 14, 3.1e12);
        records::note_delve(game.records, NOW - 2 * DAY - 3 * 3600, 41, 8.8e14);
        game.stats["best_combo"] = 87;
        // Set after the samples and far above any of their rates, so the 2.50B in the view can
        // come only from here.
        game.records.best_gps = 2.5e9;
    }
};

TEST_F(RecordsViewTest, OpensFromTheSettingsWithTheDaySpanAndEveryPart) {
    fill_a_month();
    game.stats["taps"] = 120;
    game.stats["buildings_bought"] = 640;
    game.stats["masteries"] = 12;
    game.delves = 2;
    game.runestones_earned = 55;
    Main& m = open();
    open_records();
    QWidget* d = m.dialog_panel();
    ASSERT_NE(graph(), nullptr);
    EXPECT_EQ(graph()->span(), RecordsGraph::DAY);
    // A day holds 86400 / 300 = 288 steps, hence 289 samples with both ends. The tolerance covers
    // samples at the edge of the span.
    EXPECT_NEAR(static_cast<double>(graph()->points_shown()), 289, 2);
    EXPECT_NE(find_label(d, "Best combo: 87   Most gold per second: 2.50B"), nullptr);
    // The shorter of the two runs, 3d 00h against 6d 21h, although it is the older one.
    EXPECT_NE(find_label(d, "Fastest delve: 3d 00h"), nullptr);
    // Newest first, with how long ago, the run, the runestones and the gold of the time.
    EXPECT_NE(find_label(d, "2d 03h ago   Run 6d 21h   +41 runestones   880T gold"), nullptr);
    EXPECT_NE(find_label(d, "9d 00h ago   Run 3d 00h   +14 runestones   3.10T gold"), nullptr);
    // Perfect and Crits were never set in the stats, and a missing entry reads as 0.
    EXPECT_NE(find_label(d, "Taps: 120   Perfect: 0   Crits: 0   Best combo: 87"), nullptr);
    EXPECT_NE(find_label(d, "Buildings bought: 640   Masteries: 12"), nullptr);
    EXPECT_NE(find_label(d, "Delves: 2   Runestones earned: 55   Level: 1"), nullptr);
}

TEST_F(RecordsViewTest, TheSpanSwitchesAndIsKeptForTheNextOpening) {
    fill_a_month();
    Main& m = open();
    open_records();
    const size_t day = graph()->points_shown();
    click_in_dialog(m.dialog_panel()->findChild<Button*>("span_week"));
    EXPECT_EQ(graph()->span(), RecordsGraph::WEEK);
    const size_t week = graph()->points_shown();
    // Older samples are thinned, yet a wider span must still show more points than a narrower one.
    EXPECT_GT(week, day);
    EXPECT_EQ(m.dialog_panel()->findChild<Button*>("span_week")->normal_look()->fill.r, C_ACCENT.r);
    EXPECT_EQ(m.dialog_panel()->findChild<Button*>("span_day")->normal_look()->fill.r, C_PANEL.r);
    click_in_dialog(m.dialog_panel()->findChild<Button*>("span_month"));
    EXPECT_GT(graph()->points_shown(), week);
    click_in_dialog(find_button(m.dialog_panel(), "Close"));
    EXPECT_FALSE(m.dialog_open());
    open_records();
    // The new view starts on the span chosen last, not on the day it opened with the first time.
    EXPECT_EQ(graph()->span(), RecordsGraph::MONTH);
}

TEST_F(RecordsViewTest, EscapeClosesItLikeAnyDialog) {
    Main& m = open();
    // Turns the Escape key into a back request. The test wires it up itself, so the key press
    // takes the whole path from the window to the closing dialog.
    BackKey back([&m] { m.on_back_requested(); });
    open_records();
    QTest::keyClick(m.windowHandle(), Qt::Key_Escape);
    settle();
    EXPECT_FALSE(m.dialog_open());
    EXPECT_EQ(host.quit_calls, 0);
}

TEST_F(RecordsViewTest, TallerThanTheWindowItScrollsAndStaysInside) {
    fill_a_month();
    // Narrower than the game's own shape, so that the lines wrap.
    Main& m = open(320, 900);
    open_records();
    QWidget* d = m.dialog_panel();
    EXPECT_LE(d->geometry().bottom(), m.height());
    EXPECT_GE(d->geometry().top(), 0);
    auto* scroll = d->findChild<DialogScroll*>();
    ASSERT_NE(scroll, nullptr);
    // Proves that the content really is taller than the view. Without that, the scrolling checks
    // below would mean nothing.
    EXPECT_GT(scroll->verticalScrollBar()->maximum(), 0);
    // The close button at the end is reached by scrolling, and works.
    Button* close = find_button(d, "Close");
    scroll->ensureWidgetVisible(close);
    EXPECT_GT(scroll->verticalScrollBar()->value(), 0);
    click_in_dialog(close);
    EXPECT_FALSE(m.dialog_open());
}

TEST_F(RecordsViewTest, ANewHoldShowsAnEmptyGraphAndNoDelves) {
    Main& m = open();
    open_records();
    EXPECT_EQ(graph()->points_shown(), 0u);
    EXPECT_NE(find_label(m.dialog_panel(), "No delves yet"), nullptr);
    EXPECT_NE(find_label(m.dialog_panel(), "Fastest delve: none yet"), nullptr);
}

TEST_F(RecordsViewTest, AScreenReaderHearsTheSpansAndTheNewestValues) {
    fill_a_month();
    Main& m = open();
    open_records();
    QAccessibleInterface* week =
        QAccessible::queryAccessibleInterface(m.dialog_panel()->findChild<Button*>("span_week"));
    ASSERT_NE(week, nullptr);
    EXPECT_EQ(week->text(QAccessible::Name), "Records of the last week");
    QAccessibleInterface* g = QAccessible::queryAccessibleInterface(graph());
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(
        g->text(QAccessible::Name),
        QString::fromStdString("Records of the last day: gold per second " +
                               Fmt::rate(game.records.history.back().gps) + ", all-time gold " +
                               Fmt::num(game.records.history.back().gold)));
}

TEST_F(RecordsViewTest, Screenshot) {
    fill_a_month();
    Main& m = open();
    open_records();
    click_in_dialog(m.dialog_panel()->findChild<Button*>("span_month"));
    // Back to the top, so that the picture does not depend on where the clicks left the scroll
    // position.
    m.dialog_panel()->findChild<DialogScroll*>()->verticalScrollBar()->setValue(0);
    shoot("records_month.png");
}

}  // namespace
}  // namespace brassvale::testing

// The tab bar and the list: switching, rebuilding against refreshing, scroll positions and the
// badge dots.

#include <QScrollArea>
#include <QScrollBar>
#include <vector>

#include "screen/support/main_fixture.h"
#include "support/late_game.h"

namespace brassvale::testing {
namespace {

// Watches the list through two counters: builds goes up when a tab's row builder runs, updates
// when a row's registered updater runs. Tests swap a real builder for a counting one through
// long_tab, act by signal, frame or tab switch, and read from the counters whether the list was
// rebuilt or just refreshed. Swapping needs an open screen and shows nothing until the next
// rebuild or switch to that tab. Later tests use the game's own rows, to see that refreshing asks
// for no new layout and that rows left out before the first frame arrive after it, once and in
// order.
class MainListTest : public MainFixture {
  protected:
    // Gives a tab a list of n tall cards, each registering one updater that counts its runs.
    void long_tab(int tab, int n) {
        // The lambda holds n by value because it runs later, after long_tab has returned. Whatever
        // the tab already shows stays until the list is built again.
        screen->_tab_rows[static_cast<size_t>(tab)] = [this, n] {
            ++builds;
            for (int i = 0; i < n; ++i) {
                Panel* card =
                    screen->_info_card(QStringLiteral("Row %1\nsecond line\nthird").arg(i));
                screen->_add_row(card);
                // The updater touches the fixture and not its card, so a stale one left in the
                // list would show up as a count that is too high rather than as a crash.
                screen->_rows.push_back([this] { ++updates; });
            }
        };
    }

    QScrollBar* bar() const { return screen->list_scroll()->verticalScrollBar(); }

    // A gold-only contract that the current gold can pay.
    std::shared_ptr<Contract> deliverable_contract() {
        auto c = std::make_shared<Contract>();
        c->client = "Thane Brokk";
        c->goods = "nails";
        c->qty = 3;
        c->cost = 10;
        // Both times start equal, so the contract has its whole 300 seconds left.
        c->time = c->max_time = 300;
        c->reward_gold = 50;
        c->reward_gems = 1;
        game.contracts.push_back(c);
        // Raises the gold to at least 100, well above the cost of 10, and leaves a richer game as
        // it is.
        game.gold = std::max(game.gold, 100.0);
        return c;
    }

    // Both counters are shared by every tab that long_tab has filled and keep adding up, so a test
    // clears them just before the step it measures.
    int builds = 0;
    int updates = 0;
};

TEST_F(MainListTest, TabPressSwitchesRestylesAndRebuilds) {
    Main& m = open();
    long_tab(Main::GUILD, 3);
    click(m.tab_button(Main::GUILD));
    EXPECT_EQ(m._tab, Main::GUILD);
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(m._rows.size(), 3u);
    for (int i = 0; i < Main::TAB_COUNT; ++i) {
        // The chosen tab alone takes the accent colour; the loop also proves that the tab left
        // behind went back to the panel colour.
        const Rgba want = i == Main::GUILD ? C_ACCENT : C_PANEL;
        Button* b = m.tab_button(i);
        EXPECT_EQ(b->normal_look()->fill.r, want.r) << i;
        // The hover colour is worked out in floating point, hence a tolerance instead of equality.
        EXPECT_NEAR(b->hover_look()->fill.g, lightened(want, 0.05).g, 1e-12) << i;
    }
}

TEST_F(MainListTest, RebuildRunsEveryNewUpdaterOnceAndDropsTheOldRows) {
    Main& m = open();
    long_tab(Main::FORGE, 4);
    m._rebuild_list();
    EXPECT_EQ(updates, 4);
    // A QPointer turns null when its widget is destroyed, which lets the test tell a hidden row
    // from a deleted one.
    QPointer<QWidget> old_row = m.list_content()->findChildren<Panel*>().value(0);
    ASSERT_FALSE(old_row.isNull());
    m._rebuild_list();
    // Four runs from each of two rebuilds. Had the old updaters stayed in the list, the second
    // rebuild would have run eight and made it 12.
    EXPECT_EQ(updates, 8);
    EXPECT_EQ(m._rows.size(), 4u);
    // The old row is hidden at once but still exists here, as its deletion waits for the event
    // loop. The settle below must come after this line, or the pointer would already be null.
    EXPECT_FALSE(old_row->isVisible());
    settle();
    EXPECT_TRUE(old_row.isNull());
}

TEST_F(MainListTest, RowsRefreshFiveTimesASecond) {
    Main& m = open();
    long_tab(Main::FORGE, 2);
    m._rebuild_list();
    // Drops the two runs that the rebuild itself made.
    updates = 0;
    // Eleven frames are about 0.183 s, just short of the 0.2 s between refreshes.
    frames(11, 1.0 / 60);
    EXPECT_EQ(updates, 0);
    frames(1, 1.0 / 60);  // 0.2 s
    EXPECT_EQ(updates, 2);
    frames(60, 1.0 / 60);
    // Sixty more frames are one second, so five refreshes of two rows add 10 to the 2 before.
    EXPECT_EQ(updates, 12);
    EXPECT_EQ(builds, 1);
}

TEST_F(MainListTest, ModelChangesRebuildSomeTabsAndRefreshTheOthers) {
    Main& m = open();
    for (int tab = 0; tab < Main::TAB_COUNT; ++tab)
        long_tab(tab, 2);
    for (int tab = 0; tab < Main::TAB_COUNT; ++tab) {
        m._set_tab(tab);
        // Switching to the tab has just built it, so both counters start again before the signal.
        builds = 0;
        updates = 0;
        game.changed.fire();
        const bool rebuilt = tab == Main::UPGRADES || tab == Main::GUILD || tab == Main::MAP;
        EXPECT_EQ(builds, rebuilt ? 1 : 0) << tab;
        // Two runs in either case: a rebuild runs the new rows' updaters once, a refresh runs the
        // existing ones. The build count is what tells them apart.
        EXPECT_EQ(updates, 2) << tab;
    }
}

TEST_F(MainListTest, BoardAndQuestChangesRebuildOnlyTheGuild) {
    Main& m = open();
    long_tab(Main::GUILD, 1);
    long_tab(Main::MAP, 1);
    game.contract_changed.fire();
    game.quests_changed.fire();
    game.expedition_returned.fire("Copper Seam");
    // The screen still shows the Forge here, and the signals leave the tabs out of sight unbuilt.
    EXPECT_EQ(builds, 0);
    m._set_tab(Main::GUILD);
    builds = 0;
    game.contract_changed.fire();
    game.quests_changed.fire();
    game.expedition_returned.fire("Copper Seam");
    // Three signals make two builds, so one of them leaves the Guild's list alone. The Map, below,
    // does rebuild when an expedition returns.
    EXPECT_EQ(builds, 2);
    m._set_tab(Main::MAP);
    builds = 0;
    game.expedition_returned.fire("Copper Seam");
    EXPECT_EQ(builds, 1);
}

TEST_F(MainListTest, SwitchingTabsShowsTheNewListFromItsTop) {
    Main& m = open();
    long_tab(Main::FORGE, 40);
    // The second list is as long as the first, so a position of 0 after the switch is a real reset
    // and not the limit of a short list.
    long_tab(Main::GUILD, 40);
    m._rebuild_list();
    bar()->setValue(bar()->maximum());
    ASSERT_GT(bar()->value(), 1000);
    m._set_tab(Main::GUILD);
    EXPECT_EQ(bar()->value(), 0);
}

TEST_F(MainListTest, DeliveringAContractRebuildsTheGuildAtTheSameScrollPosition) {
    Main& m = open();
    long_tab(Main::GUILD, 40);
    auto c = deliverable_contract();
    m._set_tab(Main::GUILD);
    bar()->setValue(700);
    builds = 0;
    ASSERT_TRUE(game.fulfil(c));
    // Delivering may fire more than one signal that rebuilds the Guild, so the test asks for at
    // least one build.
    EXPECT_GE(builds, 1);
    // Checked twice: right after the rebuild, and again once pending layout events have run, since
    // a late layout could still move the bar.
    EXPECT_EQ(bar()->value(), 700);
    settle();
    EXPECT_EQ(bar()->value(), 700);
}

TEST_F(MainListTest, RestoredPositionIsLimitedToTheNewListsHeight) {
    Main& m = open();
    int rows = 40;
    // The builder reads rows by reference, so changing the number and firing the change signal is
    // enough to give this tab a shorter list.
    m._tab_rows[Main::UPGRADES] = [&] {
        for (int i = 0; i < rows; ++i)
            m._add_row(m._info_card(QStringLiteral("Row %1\nsecond\nthird").arg(i)));
    };
    m._set_tab(Main::UPGRADES);
    bar()->setValue(bar()->maximum());
    const int long_max = bar()->value();
    rows = 20;
    game.changed.fire();
    EXPECT_GT(bar()->value(), 0);
    EXPECT_LT(bar()->value(), long_max);
    // The old position lies beyond the end of 20 cards, so the bar rests at the new maximum
    // instead of jumping to the top.
    EXPECT_EQ(bar()->value(), bar()->maximum());
    rows = 1;
    game.changed.fire();
    EXPECT_EQ(bar()->value(), 0);
}

TEST_F(MainListTest, GuildDotHiddenOnTheGuildAndShownElsewhereWithinARefresh) {
    Main& m = open();
    deliverable_contract();
    m._set_tab(Main::GUILD);
    // Half a second covers two refreshes, so the dot has had its chance to appear and stays hidden
    // because the Guild is the open tab.
    frames(30, 1.0 / 60);
    BadgeDot* dot = m.tab_button(Main::GUILD)->badge();
    EXPECT_FALSE(dot->isVisible());
    m._set_tab(Main::MAP);
    frames(12, 1.0 / 60);  // 0.2 s
    EXPECT_TRUE(dot->isVisible());
    // Nothing to deliver any more: the dot goes at the next refresh.
    game.contracts.clear();
    // Clearing the contracts directly fires no signal; the dot depends on the periodic refresh to
    // notice.
    frames(12, 1.0 / 60);
    EXPECT_FALSE(dot->isVisible());
}

TEST_F(MainListTest, DotRulesPerTab) {
    Main& m = open();
    auto visible = [&](int tab) { return m.tab_button(tab)->badge()->isVisible(); };
    // The Map is open because the Guild's dot stays hidden while its own tab is shown, and the
    // last check needs that dot.
    m._set_tab(Main::MAP);
    game.gold = 0;
    game.gems = 0;
    game.skill_points = 0;
    // Called directly, so that each rule is checked without running frames up to the next refresh.
    m._update_tab_dots();
    EXPECT_FALSE(visible(Main::FORGE));
    EXPECT_FALSE(visible(Main::SMITH));
    // One Prospector is affordable.
    game.gold = game.building_cost("prospector");
    m._update_tab_dots();
    EXPECT_TRUE(visible(Main::FORGE));
    // An unspent skill point.
    game.skill_points = 1;
    m._update_tab_dots();
    EXPECT_TRUE(visible(Main::SMITH));
    // Gems for the next hammer.
    game.skill_points = 0;
    // The skill point has been taken back, so the gems alone must keep this dot lit.
    game.gems = game.next_hammer().cost;
    m._update_tab_dots();
    EXPECT_TRUE(visible(Main::SMITH));
    // A mastery due and paid for.
    game.owned["prospector"] = 10;
    game.gold = game.milestone_cost("prospector");
    m._update_tab_dots();
    EXPECT_TRUE(visible(Main::UPGRADES));
    // A quest ready to claim.
    auto q = std::make_shared<Quest>();
    q->stat = "taps";
    q->text = "Tap 5 times";
    q->n = 5;
    q->gems = 3;
    game.quests.daily = {q};
    // Five taps meet the quest's n of 5 exactly, the smallest count that completes it.
    game.stats["taps"] = 5;
    m._update_tab_dots();
    EXPECT_TRUE(visible(Main::GUILD));
}

TEST_F(MainListTest, AchievementsSectionTitleCountsAndPaysTheBonus) {
    Main& m = open();
    EXPECT_EQ(m._achievements_title(), "Achievements  0/48  (+0% income)");
    for (size_t i = 0; i < 7; ++i)
        game.achievements[std::string(Game::ACHIEVEMENTS[i].id)] = true;
    // Seven achievements at 2% each give 14%.
    EXPECT_EQ(m._achievements_title(), "Achievements  7/48  (+14% income)");
    m._set_tab(Main::GUILD);
    EXPECT_NE(find_label(m.list_content(), "Achievements  7/48  (+14% income)"), nullptr);
}

TEST_F(MainListTest, EveryTabListsItsCards) {
    Main& m = open();
    for (int tab = 0; tab < Main::TAB_COUNT; ++tab) {
        m._set_tab(tab);
        EXPECT_FALSE(m.list_content()->findChildren<Panel*>().isEmpty()) << tab;
    }
}

}  // namespace
}  // namespace brassvale::testing

namespace brassvale::testing {
namespace {

// Counts the layout requests that reach widgets inside the list.
class LayoutRequests : public QObject {
  public:
    // A filter on the application sees events bound for any widget, so one object covers the whole
    // list, rows added later included. The destructor has to take it off again.
    explicit LayoutRequests(QWidget* root) : root_(root) { qApp->installEventFilter(this); }
    ~LayoutRequests() override { qApp->removeEventFilter(this); }
    int count = 0;

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        // The widget check comes first because it is what makes the cast below valid.
        if (e->type() == QEvent::LayoutRequest && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            // isAncestorOf is false for the widget itself, so the root needs its own comparison.
            if (w == root_ || root_->isAncestorOf(w)) ++count;
        }
        // Returning false lets the event go on to its receiver, so counting does not alter the
        // layout.
        return false;
    }

  private:
    QWidget* root_;
};

using ListRefreshTest = MainFixture;

TEST_F(ListRefreshTest, RefreshingChangingStocksAndIngotsLaysNothingOutAgain) {
    make_late_game(game);
    Main& m = open();
    frames(30, 1.0 / 60);
    // Stocks in the millions: the chips and lines grow once to fit the longer numbers.
    auto raise = [this](int step) {
        for (auto& [id, amount] : game.ore)
            amount = 1.0e6 * step + 1.0e4 * step;
        for (auto& [id, n] : game.ingots)
            n = 1000 * step + 7 * step;
    };
    // Step 1 gives 1,010,000 of each ore and 1,007 of each ingot; step 6 gives 6,060,000 and
    // 6,042. The number of digits stays the same from here on.
    raise(1);
    m._refresh_rows();
    // Layout requests go up the tree one posted event at a time.
    for (int i = 0; i < 6; ++i)
        settle();
    // Created after the first growth has settled, so that the requests it caused are not counted.
    LayoutRequests requests(m.list_content());
    // Then they change on every refresh, as a late game's smelting card does, and the list
    // stays as it is laid out.
    for (int step = 2; step <= 6; ++step) {
        raise(step);
        m._refresh_rows();
        // Layout requests are posted events; without running the loop they would not reach the
        // counter.
        settle();
    }
    EXPECT_EQ(requests.count, 0);
}

}  // namespace
}  // namespace brassvale::testing

namespace brassvale::testing {
namespace {

using FirstFrameTest = MainFixture;

// Rows of the list, without its closing stretch.
int rows_in(Main& m) {
    return m.list_content()->layout()->count() - 1;
}

TEST_F(FirstFrameTest, BeforeTheFirstFrameOnlyTheRowsItShowsAreBuiltAndTheRestFollowAfterIt) {
    // The screen is made by hand because open() would show the window before the list is built.
    screen = std::make_unique<Main>(game, sfx, vibrator);
    Main& m = *screen;
    m.resize(540, 960);
    m.start();  // as the game does: built before the window is shown
    EXPECT_EQ(rows_in(m), 2 + static_cast<int>(Main::FIRST_FRAME_BUILDINGS));
    // The name is passed with its length, so no terminating zero is needed.
    const QString last =
        QString::fromUtf8(Game::BUILDINGS.back().name.data(),
                          static_cast<qsizetype>(Game::BUILDINGS.back().name.size()));
    EXPECT_EQ(find_label(m.list_content(), last), nullptr);
    m.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m));
    // The remaining rows are added from the event loop after the window is exposed, so it needs a
    // moment to run.
    QTest::qWait(20);
    settle();
    EXPECT_EQ(rows_in(m), 2 + static_cast<int>(Game::BUILDINGS.size()));
    Label* name = find_label(m.list_content(), last);
    ASSERT_NE(name, nullptr);
    // In catalogue order, refreshed like the others.
    EXPECT_TRUE(name->isVisible());
    bool owned_line = false;
    for (Label* l : name->parentWidget()->findChildren<Label*>())
        owned_line = owned_line || l->text().startsWith(QStringLiteral("Owned 0 "));
    EXPECT_TRUE(owned_line);
    // The stretch takes the last place in the layout, so the last row sits just before it, at
    // rows_in(m) - 1.
    QWidget* last_row = m.list_content()->layout()->itemAt(rows_in(m) - 1)->widget();
    EXPECT_TRUE(last_row->isAncestorOf(name));
}

// The rows' places in the list, in order.
std::vector<QRect> row_places(Main& m) {
    std::vector<QRect> places;
    for (int i = 0; i < rows_in(m); ++i)
        places.push_back(m.list_content()->layout()->itemAt(i)->widget()->geometry());
    return places;
}

TEST_F(FirstFrameTest, RowsBuiltBeforeTheWindowShowsAreLaidOutOnceWithItWhereTheyBelong) {
    // The list as a screen started in a shown window lays it out.
    Main& shown_first = open();
    QTest::qWait(20);
    settle();
    const std::vector<QRect> expected = row_places(shown_first);
    ASSERT_EQ(expected.size(), 2 + Game::BUILDINGS.size());
    // The first screen and its deferred deletions are finished off before the second is made, so
    // the two do not answer the same model together.
    screen.reset();
    flush_deletions();

    screen = std::make_unique<Main>(game, sfx, vibrator);
    Main& m = *screen;
    m.resize(540, 960);
    m.start();  // as the game does: built before the window is shown
    for (int i = 0; i < rows_in(m); ++i) {
        QWidget* row = m.list_content()->layout()->itemAt(i)->widget();
        SCOPED_TRACE(i);
        // Not laid out for a width the window does not have yet.
        EXPECT_TRUE(row->layout()->geometry().isNull());
    }
    m.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m));
    QTest::qWait(20);
    settle();
    // Comparing the vectors checks the number of rows, their order and each exact rectangle in one
    // go.
    EXPECT_EQ(row_places(m), expected);
    for (int i = 0; i < rows_in(m); ++i)
        EXPECT_TRUE(m.list_content()->layout()->itemAt(i)->widget()->isVisible()) << i;
}

TEST_F(FirstFrameTest, AListBuiltAgainBeforeTheFirstFrameGetsItsRowsOnce) {
    screen = std::make_unique<Main>(game, sfx, vibrator);
    Main& m = *screen;
    m.resize(540, 960);
    m.start();
    // Leaving and returning builds the Forge list twice before a frame has been shown. If the rest
    // of the first list were still added as well, the count below would be too high.
    m._set_tab(Main::SMITH);
    m._set_tab(Main::FORGE);
    m.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m));
    QTest::qWait(20);
    settle();
    EXPECT_EQ(rows_in(m), 2 + static_cast<int>(Game::BUILDINGS.size()));
}

}  // namespace
}  // namespace brassvale::testing

// The frame: what start builds, the header texts, the safe area and sizes that follow the
// window height.

#include <QKeyEvent>
#include <QScrollArea>
#include <functional>

#include "platform/back_key.h"

#include "screen/support/main_fixture.h"

namespace brassvale::testing {
namespace {

using MainFrameTest = MainFixture;

// Checks the window around the list: what start builds and connects, how the header and stage
// follow the model, how sizes follow the window, and how keys reach the anvil, tabs and dialogs.
// Tests change the model directly, then let a tick, a refresh or a signal carry the change to the
// screen, and look for the resulting label or state. Which of the three is used matters, since
// header numbers follow each tick, the goal line waits for the 0.2 s refresh, and the hammer
// follows the change signal at once. Handlers must also go away with the screen, because the model
// outlives it.
TEST_F(MainFrameTest, StartBuildsTheColumnOnForgeWithEveryModelSignalConnected) {
    // Something else may already listen to this signal, so the test measures the growth by one;
    // the signals below are expected to have the screen as their sole handler.
    const size_t before = game.changed.handler_count();
    Main& m = open();
    EXPECT_EQ(m._tab, Main::FORGE);
    EXPECT_FALSE(m.dialog_open());
    EXPECT_FALSE(m.toast_showing());
    ASSERT_NE(m.stage(), nullptr);
    EXPECT_EQ(m.stage()->height(), m.units().px(Main::STAGE_HEIGHT));
    EXPECT_EQ(m.tab_button(0)->height(), m.units().px(Main::TAB_HEIGHT));
    EXPECT_EQ(game.changed.handler_count(), before + 1);
    EXPECT_EQ(game.toast.handler_count(), 1u);
    EXPECT_EQ(game.achievement_unlocked.handler_count(), 1u);
    EXPECT_EQ(game.level_up.handler_count(), 1u);
    EXPECT_EQ(game.contract_changed.handler_count(), 1u);
    EXPECT_EQ(game.quests_changed.handler_count(), 1u);
    EXPECT_EQ(game.expedition_returned.handler_count(), 1u);
    EXPECT_EQ(game.tapped.handler_count(), 1u);
    EXPECT_EQ(game.perfect_strike.handler_count(), 1u);
    EXPECT_EQ(game.event_started.handler_count(), 1u);
    EXPECT_EQ(game.event_ended.handler_count(), 1u);
    // The stack from top to bottom: header, stage, tabs, list.
    const int stage_top = m.stage()->mapTo(&m, QPoint(0, 0)).y();
    const int tabs_top = m.tab_button(0)->mapTo(&m, QPoint(0, 0)).y();
    const int list_top = m.list_scroll()->mapTo(&m, QPoint(0, 0)).y();
    EXPECT_LT(stage_top, tabs_top);
    EXPECT_LT(tabs_top, list_top);
    // The list takes the rest, down to the bottom inset.
    const int list_bottom = list_top + m.list_scroll()->height();
    // The bottom inset is in layout units and has to be converted to pixels; one pixel is allowed
    // for rounding.
    EXPECT_NEAR(list_bottom, 960 - m.units().px(m._safe_bottom), 1);
}

TEST_F(MainFrameTest, TabLabelsFollowTheTabOrder) {
    Main& m = open();
    const char* labels[] = {"FORGE", "UPGRADE", "GUILD", "MAP", "SMITH", "DEEPER"};
    for (int i = 0; i < Main::TAB_COUNT; ++i)
        EXPECT_EQ(m.tab_button(i)->text(), QString::fromLatin1(labels[i]));
    // Six buttons of equal width.
    for (int i = 1; i < Main::TAB_COUNT; ++i)
        EXPECT_NEAR(m.tab_button(i)->width(), m.tab_button(0)->width(), 1);
}

TEST_F(MainFrameTest, HeaderShowsTheCurrenciesAndLevelEveryFrame) {
    Main& m = open();
    game.gold = 1234567;
    game.gems = 12345;
    game.runestones = 1500;
    game.level = 7;
    game.skill_points = 2;
    // A quarter of the level's experience, which the bar shows as 25.
    game.xp = Game::xp_for_level(7) / 4;
    m.tick(0.016);
    EXPECT_NE(find_label(&m, "1.23M"), nullptr);
    // Gems and runestones as plain whole numbers.
    EXPECT_NE(find_label(&m, "12345"), nullptr);
    EXPECT_NE(find_label(&m, "1500"), nullptr);
    EXPECT_NE(find_label(&m, "Lv 7  (+2)"), nullptr);
    EXPECT_NE(find_label(&m, "0.0 / s"), nullptr);
    game.skill_points = 0;
    m.tick(0.016);
    EXPECT_NE(find_label(&m, "Lv 7"), nullptr);
    bool found_xp = false;
    // The header may hold several bars, so the right one is found by its colour and value
    // together.
    for (Bar* b : m.findChildren<Bar*>())
        if (b->color().b == C_XP.b && std::abs(b->value() - 25) < 1e-9) found_xp = true;
    EXPECT_TRUE(found_xp);
}

// Numbers are formatted only when they change: each one changing alone, between frames that
// change nothing, still shows at once.
TEST_F(MainFrameTest, EachHeaderNumberShowsAsSoonAsItAloneChanges) {
    Main& m = open();
    game.gold = 1500;
    m.tick(0.016);
    // A second tick with nothing changed, so that the cases start from numbers the header has
    // already shown.
    m.tick(0.016);
    struct Case {
        const char* name;
        std::function<void()> change;
        const char* shows;
    };
    // The cases build on one another: the level of 3 set in the fourth is still there when the
    // fifth expects \"Lv 3  (+1)\". The last goes back to an earlier amount of gold, which must
    // count as a change too.
    const Case cases[] = {
        {"gold", [this] { game.gold = 2500; }, "2.50K"},
        {"gems", [this] { game.gems = 77; }, "77"},
        {"runestones", [this] { game.runestones = 9; }, "9"},
        {"level", [this] { game.level = 3; }, "Lv 3"},
        {"skill points", [this] { game.skill_points = 1; }, "Lv 3  (+1)"},
        {"gold back", [this] { game.gold = 1500; }, "1.50K"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        m.tick(0.016);
        EXPECT_NE(find_label(&m, QString::fromLatin1(c.shows)), nullptr);
        // A tick without a change must leave the text standing, not clear it.
        m.tick(0.016);
        EXPECT_NE(find_label(&m, QString::fromLatin1(c.shows)), nullptr);
    }
}

TEST_F(MainFrameTest, RateFollowsTheIncomePerSecond) {
    Main& m = open();
    game.owned["prospector"] = 10;
    m.tick(0.016);
    const std::string want = Fmt::rate(game.gps()) + " / s";
    EXPECT_NE(find_label(&m, QString::fromStdString(want)), nullptr) << want;
}

TEST_F(MainFrameTest, IncomeBoostTextShowsOnlyWhileTheBoostRuns) {
    Main& m = open();
    Label* boost = nullptr;
    game.income_boost_t = 12.2;
    m.tick(0.016);
    // The seconds left are rounded up, so 12.2 reads as 13s.
    boost = find_label(&m, "x2 income 13s");
    ASSERT_NE(boost, nullptr);
    EXPECT_TRUE(boost->isVisible());
    game.income_boost_t = 0;
    m.tick(0.016);
    // The label is hidden and not destroyed, so the pointer found above can still be used.
    EXPECT_FALSE(boost->isVisible());
}

TEST_F(MainFrameTest, SafeAreaInsetsFromTheDisplayInLayoutUnits) {
    struct Case {
        int window_h;
        QRect safe;
        double top, bottom;
    };
    // The window height is 1200 units, so 2400 pixels make 2 pixels a unit: insets of 88 and 68
    // pixels become 44 and 34. At 1200 pixels a unit is one pixel, and insets of 5 and 8 fall
    // below the minimum of 12.
    const Case cases[] = {
        // A 2400-pixel window whose safe area starts 88 px down and ends 68 px above the bottom.
        {2400, QRect(0, 88, 1080, 2400 - 88 - 68), 44, 34},
        // No cut-outs: the whole window is safe.
        {960, QRect(0, 0, 540, 960), 12, 12},
        // Not reported.
        {960, QRect(), 12, 12},
        // Small insets are raised to the minimum.
        {1200, QRect(0, 5, 600, 1200 - 5 - 8), 12, 12},
    };
    Main& m = open();
    for (const Case& c : cases) {
        m.resize(c.window_h / 2, c.window_h);
        m.set_safe_area(c.safe);
        // One screen goes through the cases in turn, so each also proves that the insets of the
        // case before do not linger.
        EXPECT_DOUBLE_EQ(m._safe_top, c.top) << c.window_h;
        EXPECT_DOUBLE_EQ(m._safe_bottom, c.bottom) << c.window_h;
    }
}

TEST_F(MainFrameTest, SafeAreaMovesTheColumn) {
    Main& m = open(1200, 2400);
    const int before = m.stage()->mapTo(&m, QPoint(0, 0)).y();
    m.set_safe_area(QRect(0, 88, 1200, 2400 - 88 - 68));
    settle();
    const int after = m.stage()->mapTo(&m, QPoint(0, 0)).y();
    // The top inset grew from 12 to 44 units, 2 pixels each.
    EXPECT_EQ(after - before, 64);
}

TEST_F(MainFrameTest, SizesFollowTheWindowHeight) {
    Main& m = open();
    const int stage = m.stage()->height();
    const int tab_font = m.tab_button(0)->font().pixelSize();
    m.resize(540 * 2, 960 * 2);
    settle();
    // The height is 1200 units at any size, so in a window 1920 pixels high they come to 1920.
    EXPECT_EQ(m.units().px(1200), 1920);
    EXPECT_EQ(m.stage()->height(), stage * 2);
    // Font sizes are whole pixels, so doubling may be off by one.
    EXPECT_NEAR(m.tab_button(0)->font().pixelSize(), tab_font * 2, 1);
    // A dialog built before the change follows it too.
    m._show_settings();
    settle();
    // Measured in the large window; the dialog stays open while the window shrinks to half, so it
    // has to be resized in place.
    const int dialog_w = m.dialog_panel()->width();
    m.resize(540, 960);
    settle();
    EXPECT_NEAR(m.dialog_panel()->width(), dialog_w / 2, 1);
    EXPECT_EQ(m.stage()->height(), stage);
}

TEST_F(MainFrameTest, MissingImagesLeaveEmptyPicturesThatKeepTheirSpace) {
    Main& m = open();
    Picture* p = m._tex("no_such_picture", 92);
    EXPECT_EQ(p->image(), nullptr);
    EXPECT_EQ(p->width(), m.units().px(92));
    EXPECT_EQ(p->height(), m.units().px(92));
    // The picture was not put into a layout, so the test disposes of it itself.
    delete p;
    // Every one of the 42 names loads from the embedded art.
    for (const std::string& name : Icons::names())
        EXPECT_NE(m._icon(name), nullptr) << name;
}

TEST_F(MainFrameTest, StrikesAndEventsReachTheStage) {
    Main& m = open();
    AnvilStage* stage = m.stage();
    // The tap goes to the model and not the stage, so whatever the stage shows has come through
    // the model's signals.
    game.tap();
    // The hammer swings, and the strike's gold floats on the stage.
    EXPECT_LT(stage->hammer_rotation(), AnvilStage::HAMMER_REST);
    EXPECT_FALSE(stage->floating_texts().empty());
    game.event_started.fire("hot_iron");
    EXPECT_EQ(stage->banner().title(), "HOT IRON!");
}

TEST_F(MainFrameTest, GoalLineFollowsAtTheRefreshAndTheHammerOnEveryChange) {
    Main& m = open();
    AnvilStage* stage = m.stage();
    EXPECT_EQ(stage->goal_text(), "Tap the anvil as the ring meets its rim!");
    game.stats["taps"] = 20;
    // Writing the statistic fires no signal, and 11 frames stop just short of the 0.2 s refresh,
    // so the old goal must still stand. The twelfth frame brings the new one.
    frames(11, 1.0 / 60);
    EXPECT_EQ(stage->goal_text(), "Tap the anvil as the ring meets its rim!");
    frames(1, 1.0 / 60);
    EXPECT_EQ(stage->goal_text(), QString::fromStdString(game.next_goal().text));
    EXPECT_EQ(stage->hammer_icon(), Game::HAMMERS[0].icon);
    game.hammers_owned = 2;
    game.changed.fire();
    // No frame runs between the signal and this check. Two hammers owned means the second in the
    // catalogue, at index 1.
    EXPECT_EQ(stage->hammer_icon(), Game::HAMMERS[1].icon);
}

TEST_F(MainFrameTest, ModelSignalsAfterTheScreenIsGoneDoNothing) {
    Main& m = open();
    // The toast and the dialog are left in mid-show on purpose, so the screen goes while their
    // animations are still running.
    m.show_toast(QStringLiteral("Still fading"));
    m._show_settings();
    advance_ms(100);
    screen.reset();
    // Three seconds give a timer or animation that outlived the screen time to fire and reach for
    // it.
    advance_ms(3000);
    game.changed.fire();
    game.toast.fire("Nobody listens");
    game.tapped.fire(5, false);
    game.contract_changed.fire();
    game.level_up.fire(2);
    EXPECT_TRUE(sounds.plays.empty());
}

TEST_F(MainFrameTest, AScreenThatGoesTakesItsHandlersWithIt) {
    const size_t changed = game.changed.handler_count();
    const size_t tapped = game.tapped.handler_count();
    open();
    ASSERT_EQ(game.changed.handler_count(), changed + 1);
    ASSERT_EQ(game.tapped.handler_count(), tapped + 1);
    screen.reset();
    EXPECT_EQ(game.changed.handler_count(), changed);
    EXPECT_EQ(game.tapped.handler_count(), tapped);
    // Back to none at all, as the screen was this signal's sole listener.
    EXPECT_EQ(game.expedition_returned.handler_count(), 0u);
    // A second screen on the same model answers alone.
    Main& again = open();
    game.toast.fire("Hello again");
    EXPECT_EQ(again.toast_view()->message(), "Hello again");
    EXPECT_EQ(game.toast.handler_count(), 1u);
}

TEST_F(MainFrameTest, TickBeforeStartDoesNothing) {
    Main m(game, sfx, vibrator);
    m.tick(0.1);
    // A back press before the start must not quit, which the host's call count confirms.
    m.on_back_requested();
    EXPECT_FALSE(m.started());
    EXPECT_EQ(host.quit_calls, 0);
}

// The model's chances are drawn the same way whether or not a screen watches: what the stage
// does for show (a strike's pitch, where its text floats) draws from the stage's own source.
TEST_F(MainFrameTest, AStrikeOnTheStageDrawsFromTheModelOnlyWhatATapDraws) {
    FakeHost bare_host;
    Game bare{bare_host};
    bare.start();
    int bare_draws = 0;
    // The source returns a constant and counts its calls, so both games meet the same chances and
    // differ just in how often they ask.
    bare.rng.set_source([&bare_draws] {
        ++bare_draws;
        return 0.5;
    });
    // Half-way through the rhythm is off the beat. Both games use the same phase, so both taps
    // follow the same rules.
    bare.strike_phase = 0.5;
    bare.tap();

    Main& m = open();
    int draws = 0;
    // Installed after opening, so that draws made while the screen starts are not counted.
    game.rng.set_source([&draws] {
        ++draws;
        return 0.5;
    });
    game.strike_phase = 0.5;
    const int taps = static_cast<int>(game.stats["taps"]);
    QTest::mouseClick(m.stage(), Qt::LeftButton, Qt::NoModifier, m.stage()->rect().center());
    ASSERT_EQ(game.stats["taps"], taps + 1);
    EXPECT_EQ(draws, bare_draws);
    // Guards against an empty match, where neither game drew at all.
    EXPECT_GT(draws, 0);
}

TEST_F(MainFrameTest, AfterFramesWithoutTheScreenOneRefreshBringsEverythingUpToDate) {
    Main& m = open();
    frames(3, 1.0 / 60);
    // While the window cannot be seen only the model ticks.
    game.gold = 5000;
    game.gems = 77;
    game.owned["prospector"] = 12;
    // Ten seconds of model time in which the screen gets no tick.
    for (int i = 0; i < 40; ++i)
        game.tick(0.25);
    // Read after the ticks, so the text matches whatever the gems have become by then.
    const QString gems = QString::number(game.gems);
    // Proves that the header is out of date before the refresh; otherwise the checks below would
    // show nothing.
    EXPECT_EQ(find_label(&m, gems), nullptr);
    m.refresh_all();
    settle();
    EXPECT_NE(find_label(&m, gems), nullptr);
    EXPECT_NE(find_label(&m, QString::fromStdString(Fmt::num(game.gold))), nullptr);
    bool owned_row = false;
    for (Label* l : m.list_content()->findChildren<Label*>())
        owned_row = owned_row || l->text().startsWith(QStringLiteral("Owned 12 "));
    EXPECT_TRUE(owned_row);
}

// ---- the keyboard ---------------------------------------------------------------------------

class MainKeysTest : public MainFixture {
  protected:
    // A key pressed and let go on the window, as the keyboard delivers it.
    void key(int k) {
        // Sent to the native window and not to a widget, so the key takes the usual path through
        // whichever widget has the focus.
        QTest::keyClick(screen->windowHandle(), static_cast<Qt::Key>(k));
        settle();
    }
    int64_t stat(const char* name) const {
        // Looks the name up without adding it, which operator[] would do; a missing statistic
        // counts as 0.
        const auto it = game.stats.find(name);
        return it == game.stats.end() ? 0 : it->second;
    }
};

TEST_F(MainKeysTest, SpaceAndEnterStrikeTheAnvilByTheRhythmsRules) {
    Main& m = open();
    for (int k : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) {
        SCOPED_TRACE(k);
        for (bool on_beat : {true, false}) {
            // Phase 0 is on the beat and 0.5 is off it; the assertion below confirms this before
            // the strike is judged.
            game.strike_phase = on_beat ? 0.0 : 0.5;
            ASSERT_EQ(game.is_perfect_now(), on_beat);
            const int64_t taps = stat("taps");
            const int64_t perfects = stat("perfects");
            key(k);
            EXPECT_EQ(stat("taps"), taps + 1);
            EXPECT_EQ(stat("perfects"), perfects + (on_beat ? 1 : 0));
            ASSERT_TRUE(m.stage()->last_press().has_value());
            // The stage records presses in layout units, so its pixel size is converted before
            // halving.
            const QPointF centre(m.units().units(m.stage()->width()) / 2,
                                 m.units().units(m.stage()->height()) / 2);
            EXPECT_EQ(*m.stage()->last_press(), centre) << "struck on the anvil";
        }
    }
    // A strike may sound as a crit instead of a clink, so either will do.
    EXPECT_GT(count_sound("clink") + count_sound("crit"), 0);
}

TEST_F(MainKeysTest, KeysStillStrikeAfterAPressOnTheList) {
    game.gold = 1e6;
    Main& m = open();
    Button* buy = nullptr;
    for (QWidget* row : m.list_content()->findChildren<Panel*>())
        if (find_label(row, "Prospector")) buy = row->findChild<Button*>();
    ASSERT_NE(buy, nullptr);
    // A real click through the window, so that the button can take the focus as it would in play.
    QTest::mouseClick(m.windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      buy->mapTo(&m, buy->rect().center()));
    settle();
    ASSERT_EQ(game.count("prospector"), 1);
    const int64_t taps = stat("taps");
    key(Qt::Key_Space);
    key(Qt::Key_Return);
    EXPECT_EQ(stat("taps"), taps + 2) << "whatever took the focus lets them through";
    key(Qt::Key_2);
    EXPECT_EQ(m._tab, Main::UPGRADES);
}

TEST_F(MainKeysTest, AKeyStrikeCatchesNothing) {
    Main& m = open();
    game.pending_event = "gemvein";
    game.pending_event_t = 8;
    // The event is set by hand and the stage told directly, so no signal has to be fired and the
    // test knows which sprite appears.
    m.stage()->_on_event_started("gemvein");
    // Until the drifting gem vein is over the anvil, where a press there would catch it.
    const QPointF anvil = m.stage()->_ring_center();
    auto over_anvil = [&] { return m.stage()->sprite().rect().contains(anvil); };
    // At most 800 steps of 10 ms, the 8 seconds the event is given. The assertion after the loop
    // tells arriving over the anvil from running out of steps.
    for (int i = 0; i < 800 && !over_anvil(); ++i)
        advance_ms(10);
    ASSERT_TRUE(over_anvil());
    const int64_t taps = stat("taps");
    key(Qt::Key_Space);
    EXPECT_EQ(stat("taps"), taps + 1);
    EXPECT_EQ(game.pending_event, "gemvein") << "the sprite is caught by a press on it alone";
}

TEST_F(MainKeysTest, AHeldKeyStrikesOnce) {
    open();
    const int64_t taps = stat("taps");
    QTest::keyPress(screen->windowHandle(), Qt::Key_Space);
    for (int i = 0; i < 5; ++i) {
        // The final argument marks the press as an auto-repeat, as a held key sends. Together with
        // the real press that makes six presses and one strike.
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "),
                         true);
        QApplication::sendEvent(screen.get(), &repeat);
    }
    QTest::keyRelease(screen->windowHandle(), Qt::Key_Space);
    settle();
    EXPECT_EQ(stat("taps"), taps + 1);
}

TEST_F(MainKeysTest, DigitsOneToSixChooseTheTabs) {
    Main& m = open();
    // Goes from the last tab to the first because the screen opens on the first; in this order
    // each key has to change the tab.
    for (int i = Main::TAB_COUNT - 1; i >= 0; --i) {
        key(Qt::Key_1 + i);
        EXPECT_EQ(m._tab, i);
    }
    key(Qt::Key_3);
    key(Qt::Key_7);
    key(Qt::Key_0);
    // Key 3 chose index 2, the Guild; 7 and 0 have no tab and must leave it there.
    EXPECT_EQ(m._tab, Main::GUILD);
    EXPECT_EQ(stat("taps"), 0);
}

TEST_F(MainKeysTest, InADialogEnterPressesItsMainButtonAndOtherKeysDoNothing) {
    Main& m = open();
    // The welcome back: Enter collects.
    m._show_offline(OfflineReport{100, 50, false});
    settle();
    key(Qt::Key_Space);
    key(Qt::Key_4);
    EXPECT_EQ(stat("taps"), 0) << "nothing under a dialog takes keys";
    EXPECT_EQ(m._tab, Main::FORGE);
    EXPECT_TRUE(m.dialog_open());
    key(Qt::Key_Return);
    EXPECT_FALSE(m.dialog_open());
    // The sound shows that Enter collected the gold and did not merely close the dialog.
    EXPECT_EQ(count_sound("coin"), 1);

    // The settings: Enter closes them.
    m._show_settings();
    settle();
    key(Qt::Key_Enter);
    EXPECT_FALSE(m.dialog_open());

    // A question: Enter says yes.
    int yes = 0;
    m._confirm(QStringLiteral("Sure?"), [&yes] { ++yes; });
    settle();
    key(Qt::Key_Return);
    EXPECT_EQ(yes, 1);
    EXPECT_FALSE(m.dialog_open());
    // None of the Enter presses above may also have struck the anvil behind the dialog.
    EXPECT_EQ(stat("taps"), 0);
}

TEST_F(MainKeysTest, EscapeIsTheBackKeyAndTheHintSaysSo) {
    Main& m = open();
    // Turns Escape into a back request on this screen. It is declared after the screen is opened
    // and goes at the end of the test, before the fixture lets the screen go.
    BackKey back([&m] { m.on_back_requested(); });
    m._show_settings();
    settle();
    key(Qt::Key_Escape);
    EXPECT_FALSE(m.dialog_open()) << "Escape closes a dialog";
    // The press that closed the dialog does not count as the first of the two needed to quit, so
    // no hint appears yet.
    EXPECT_FALSE(m.toast_showing());
    key(Qt::Key_Escape);
    EXPECT_TRUE(m.toast_showing());
    EXPECT_EQ(m.toast_view()->message(), QStringLiteral("Press back (Esc) again to exit"));
    EXPECT_EQ(host.quit_calls, 0);
    // The hint is still showing, so this second press quits.
    key(Qt::Key_Escape);
    EXPECT_EQ(host.quit_calls, 1);
}

}  // namespace
}  // namespace brassvale::testing

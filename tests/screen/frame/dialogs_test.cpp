// The welcome-back dialog and the settings dialog.

#include <fstream>
#include <nlohmann/json.hpp>
#include "screen/widgets/toggle_switch.h"

#include "screen/support/main_fixture.h"

namespace brassvale::testing {
namespace {

// Exercises the two dialogs the way a player meets them: mouse clicks go in, and the checks read
// the labels shown, the game's state, the sounds played and the save. A test opens the screen,
// brings up a dialog by a direct call, the settings button or a waiting report, then finds labels
// and buttons by their text inside dialog_panel(). An offline report stays in game.pending_offline
// until the screen can show it, and showing it empties that field. The panel's content changes
// from dialog to dialog, so widgets have to be looked up after the dialog they belong to is open.
class MainDialogsTest : public MainFixture {
  protected:
    // The click goes to the top-level window at the widget's centre, so Qt picks the receiver by
    // position and a widget covered by another would not get it. A null widget records a failure
    // and returns from this helper only; the calling test carries on.
    void click_through_window(QWidget* w) {
        ASSERT_NE(w, nullptr);
        QTest::mouseClick(screen->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          w->mapTo(screen.get(), w->rect().center()));
        settle();
    }

    // Switches carry their settings key as object name. The result is null if the dialog now open
    // has no such switch.
    ToggleSwitch* toggle(const char* key) {
        return screen->dialog_panel()->findChild<ToggleSwitch*>(QString::fromLatin1(key));
    }

    // Parsed anew on each call, so it reflects the last save written; malformed text throws and
    // fails the test.
    nlohmann::json saved() { return nlohmann::json::parse(host.read_save()); }

    // A hold with income that has been away for the given seconds and is back in focus.
    void come_back_after(double seconds) {
        game.owned["prospector"] = 20;
        game.save_game();
        // The clock moves between the save and the return of focus, so the game sees an absence of
        // exactly this length without the test waiting.
        host.now += seconds;
        game.on_lifecycle(Lifecycle::FocusGained);
    }
};

TEST_F(MainDialogsTest, WelcomeBackTellsTheTimeAndGold) {
    Main& m = open();
    // 2710 s is 45 × 60 + 10, hence "45m 10s"; 12345 gold is shortened to "12.3K".
    m._show_offline(OfflineReport{2710, 12345, false});
    settle();
    EXPECT_NE(find_label(m.dialog_panel(), "Welcome back!"), nullptr);
    EXPECT_NE(find_label(m.dialog_panel(), "Your dwarves kept working for 45m 10s"), nullptr);
    EXPECT_NE(find_label(m.dialog_panel(), "+12.3K gold"), nullptr);
    EXPECT_EQ(find_label(m.dialog_panel(), "Welcome back!")->color().r, C_GOLD.r);
}

TEST_F(MainDialogsTest, WelcomeBackNamesTheCapWhenTheAbsenceWasCut) {
    Main& m = open();
    // The expected text spells out "8h", so the cap is pinned first; a changed default then fails
    // here rather than as a missing label.
    ASSERT_DOUBLE_EQ(game.offline_cap_hours(), 8);
    m._show_offline(OfflineReport{20 * 3600, 100, true});
    EXPECT_NE(find_label(m.dialog_panel(),
                         "Your dwarves kept working for 20h 00m (paid for the first 8h)"),
              nullptr);
}

TEST_F(MainDialogsTest, CollectPlaysTheCoinAndClosesTheDimLayerIsSilent) {
    Main& m = open();
    m._show_offline(OfflineReport{100, 50, false});
    // Buttons are clicked by position, so the new dialog settles before the centre of one is used.
    settle();
    Button* collect = find_button(m.dialog_panel(), "Collect");
    ASSERT_NE(collect, nullptr);
    EXPECT_EQ(collect->normal_look()->fill.r, C_ACCENT.r);
    const double gold = game.gold;
    click_through_window(collect);
    EXPECT_FALSE(m.dialog_open());
    ASSERT_EQ(sounds.plays.size(), 1u);
    EXPECT_EQ(sounds.plays[0].name, "coin");
    EXPECT_FLOAT_EQ(sounds.plays[0].gain, 1.0f);
    EXPECT_FLOAT_EQ(sounds.plays[0].pitch, 1.0f);
    EXPECT_EQ(game.gold, gold);  // paid when the report was made

    m._show_offline(OfflineReport{100, 50, false});
    settle();
    // A point in the window's corner lies outside the panel and hits the dim layer. The dialog
    // closes, and the play count stays at the one coin from Collect.
    QTest::mouseClick(m.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_FALSE(m.dialog_open());
    EXPECT_EQ(sounds.plays.size(), 1u);

    // With sound off even Collect adds no play, so the count is still 1.
    game.settings["sound"] = false;
    m._show_offline(OfflineReport{100, 50, false});
    settle();
    click_through_window(find_button(m.dialog_panel(), "Collect"));
    EXPECT_EQ(sounds.plays.size(), 1u);
}

TEST_F(MainDialogsTest, StartShowsAWaitingReportAndEmptiesIt) {
    // The report is in place before the screen opens, so it is the start itself that must pick it
    // up.
    game.pending_offline = OfflineReport{2710, 999, false};
    Main& m = open();
    EXPECT_TRUE(m.dialog_open());
    EXPECT_FALSE(game.pending_offline.has_value());
    EXPECT_NE(find_label(m.dialog_panel(), "+999 gold"), nullptr);
}

TEST_F(MainDialogsTest, ReportArrivingWhileSettingsAreOpenWaitsForTheNextChange) {
    Main& m = open();
    m._show_settings();
    come_back_after(3600);
    ASSERT_TRUE(game.pending_offline.has_value());
    // Still the settings dialog.
    EXPECT_NE(find_label(m.dialog_panel(), "Settings"), nullptr);
    click_through_window(find_button(m.dialog_panel(), "Close"));
    EXPECT_FALSE(m.dialog_open());
    EXPECT_TRUE(game.pending_offline.has_value());
    // Closing the settings does not look for a waiting report; the next change signal does, and
    // only then is the field emptied.
    game.changed.fire();
    EXPECT_TRUE(m.dialog_open());
    EXPECT_NE(find_label(m.dialog_panel(), "Welcome back!"), nullptr);
    EXPECT_FALSE(game.pending_offline.has_value());
}

TEST_F(MainDialogsTest, ReportOnResumeWithoutADialogShowsAtOnce) {
    Main& m = open();
    // No change signal is fired by the test here: with no dialog in the way, regaining focus is
    // enough.
    come_back_after(2710);
    EXPECT_TRUE(m.dialog_open());
    EXPECT_NE(find_label(m.dialog_panel(), "Your dwarves kept working for 45m 10s"), nullptr);
}

TEST_F(MainDialogsTest, SettingsButtonOpensTheSettings) {
    Main& m = open();
    click_through_window(m.settings_button());
    ASSERT_TRUE(m.dialog_open());
    EXPECT_NE(find_label(m.dialog_panel(), "Settings"), nullptr);
    for (const char* text : {"Sound", "Vibration", "Keep screen on", "Brassvale v1.2"})
        EXPECT_NE(find_label(m.dialog_panel(), text), nullptr) << text;
    ASSERT_NE(toggle("sound"), nullptr);
    EXPECT_TRUE(toggle("sound")->isChecked());
    EXPECT_TRUE(toggle("vibrate")->isChecked());
    EXPECT_FALSE(toggle("keep_awake")->isChecked());
}

TEST_F(MainDialogsTest, TogglesWriteTheSettingApplyItAndSaveAtOnce) {
    std::vector<bool> keep_awake;
    // Built by hand instead of with open(), because the callback must be set before start() to
    // catch the value applied there.
    screen = std::make_unique<Main>(game, sfx, vibrator);
    screen->keep_awake_changed = [&](bool on) { keep_awake.push_back(on); };
    screen->resize(540, 960);
    screen->show();
    screen->start();
    EXPECT_EQ(keep_awake, std::vector<bool>{false});  // applied at start
    screen->_show_settings();
    settle();
    click_through_window(toggle("keep_awake"));
    EXPECT_EQ(game.settings["keep_awake"], true);
    EXPECT_EQ(keep_awake, (std::vector<bool>{false, true}));
    // The test never calls save_game(), so finding the new value in the save shows that the click
    // itself wrote it.
    EXPECT_EQ(saved()["settings"]["keep_awake"], true);
    click_through_window(toggle("sound"));
    EXPECT_EQ(game.settings["sound"], false);
    EXPECT_EQ(saved()["settings"]["sound"], false);
    click_through_window(toggle("vibrate"));
    EXPECT_EQ(game.settings["vibrate"], false);
    EXPECT_TRUE(screen->dialog_open());
}

TEST_F(MainDialogsTest, AClickedSwitchSlidesItsKnobToTheNewSide) {
    Main& m = open();
    click_through_window(m.settings_button());
    ASSERT_TRUE(m.dialog_open());
    struct Case {
        const char* key;
        double before, after;
    };
    // Knob position 0 is off and 1 is on; the cases cover both directions.
    for (const Case& c : {Case{"keep_awake", 0, 1}, Case{"sound", 1, 0}, Case{"vibrate", 1, 0}}) {
        ToggleSwitch* sw = toggle(c.key);
        ASSERT_NE(sw, nullptr) << c.key;
        EXPECT_DOUBLE_EQ(sw->knob(), c.before) << c.key;
        // Clicked directly rather than through the helper, whose settle() would come between the
        // click and the timed steps below.
        QTest::mouseClick(sw, Qt::LeftButton);
        advance_ms(60);
        // Min and max make the bounds fit either direction: for 1 to 0 the knob must still lie
        // strictly between 0 and 1 after 60 ms. By 160 ms it must have arrived.
        EXPECT_GT(sw->knob(), std::min(c.before, c.after)) << c.key;  // on its way
        EXPECT_LT(sw->knob(), std::max(c.before, c.after)) << c.key;
        advance_ms(100);
        EXPECT_DOUBLE_EQ(sw->knob(), c.after) << c.key;
    }
    // And back again with a second click.
    ToggleSwitch* sw = toggle("keep_awake");
    QTest::mouseClick(sw, Qt::LeftButton);
    advance_ms(200);
    EXPECT_FALSE(sw->isChecked());
    EXPECT_DOUBLE_EQ(sw->knob(), 0);
}

// A switch shows what the game does: a setting that is missing or not a boolean reads as its
// default, as the sound player and the stage read it.
TEST_F(MainDialogsTest, ToggleOfAMissingOrDamagedSettingShowsItsDefault) {
    // Two settings are missing and one has the wrong type, set before the screen opens. Vibration
    // and sound fall back to on, keep_awake to off.
    game.settings.erase("vibrate");
    game.settings["sound"] = "loud";
    game.settings.erase("keep_awake");
    Main& m = open();
    m._show_settings();
    EXPECT_TRUE(toggle("vibrate")->isChecked());
    EXPECT_TRUE(toggle("sound")->isChecked());
    EXPECT_FALSE(toggle("keep_awake")->isChecked());
    // And the stage vibrates, as the switch says.
    game.tap();
    EXPECT_FALSE(vibrator.requested.empty());
}

TEST_F(MainDialogsTest, StatisticsAsTheyStandWhenTheDialogOpens) {
    Main& m = open();
    // Set after the screen opens but before the dialog does, since the text is put together when
    // the dialog is shown.
    game.stats["taps"] = 120;
    game.stats["perfects"] = 7;
    game.stats["crits"] = 9;
    game.stats["best_combo"] = 31;
    game.stats["contracts"] = 2;
    game.stats["quests"] = 3;
    game.stats["expeditions"] = 4;
    game.stats["events"] = 5;
    game.stats["ingots"] = 1234567;
    // 3725 s is 1 h, 2 min and 5 s; the seconds are dropped, giving "1h 02m".
    game.play_time = 3725;
    game.all_time_gold = 5e6;
    game.gems_earned = 77;
    m._show_settings();
    QWidget* d = m.dialog_panel();
    EXPECT_NE(find_label(d, "Taps: 120   Perfect: 7   Crits: 9   Best combo: 31"), nullptr);
    EXPECT_NE(find_label(d, "Contracts: 2   Quests: 3   Expeditions: 4   Events: 5"), nullptr);
    EXPECT_NE(find_label(d, "Ingots smelted: 1.23M   Play time: 1h 02m"), nullptr);
    EXPECT_NE(find_label(d, "All-time gold: 5.00M   Gems earned: 77"), nullptr);
    // Not updated while the dialog stays open.
    game.stats["taps"] = 121;
    // Half a second of frames, in which a label that followed the game would have changed to 121.
    frames(30, 1.0 / 60);
    EXPECT_NE(find_label(d, "Taps: 120   Perfect: 7   Crits: 9   Best combo: 31"), nullptr);
}

TEST_F(MainDialogsTest, ResetAskedAndCancelledClosesEverything) {
    Main& m = open();
    game.gems = 50;
    m._show_settings();
    settle();
    Button* reset = find_button(m.dialog_panel(), "Reset all progress");
    ASSERT_NE(reset, nullptr);
    EXPECT_NEAR(reset->normal_look()->fill.r, 0.55, 1e-12);
    // The question takes the place of the settings, so the panel is searched afresh afterwards.
    // Cancel then closes the dialog altogether instead of going back to the settings.
    click_through_window(reset);
    EXPECT_NE(
        find_label(m.dialog_panel(), "Wipe everything, including runestones, gems and skills?"),
        nullptr);
    EXPECT_EQ(find_label(m.dialog_panel(), "Settings"), nullptr);
    click_through_window(find_button(m.dialog_panel(), "Cancel"));
    EXPECT_FALSE(m.dialog_open());
    EXPECT_EQ(game.gems, 50);
}

TEST_F(MainDialogsTest, ResetConfirmedWipesProgressButKeepsTheSettings) {
    Main& m = open();
    game.gems = 50;
    game.runestones = 9;
    // Both values are the opposite of their defaults, so a reset that restored default settings
    // would be caught below.
    game.settings["sound"] = false;
    game.settings["keep_awake"] = true;
    m._show_settings();
    settle();
    click_through_window(find_button(m.dialog_panel(), "Reset all progress"));
    click_through_window(find_button(m.dialog_panel(), "Yes"));
    EXPECT_FALSE(m.dialog_open());
    EXPECT_EQ(m.toast_view()->message(), "Progress reset");
    EXPECT_TRUE(m.toast_showing());
    EXPECT_EQ(game.gems, 0);
    EXPECT_EQ(game.runestones, 0);
    EXPECT_EQ(game.settings["sound"], false);
    EXPECT_EQ(game.settings["vibrate"], true);
    EXPECT_EQ(game.settings["keep_awake"], true);
    EXPECT_EQ(m._tab, Main::FORGE);
}

}  // namespace
}  // namespace brassvale::testing

/*
 * Drives a LifecycleBridge with application states, window closes and outside requests, and
 * compares the notices its callback collects, order included. Window closes hang on Qt's
 * process-wide quit-on-last-window-closed flag: the fixture turns it off, which makes the bridge
 * refuse the close and send a notice instead, and one test turns it back on to see the window
 * close normally. The last test joins the bridge to a Game on a fake host and follows a single
 * close through to the save file and the quit call.
 */
#include "platform/lifecycle.h"

#include <gtest/gtest.h>
#include <QGuiApplication>
#include <QTest>
#include <QWidget>

#include <filesystem>
#include <vector>

#include "game/game.h"
#include "support/fake_host.h"

namespace brassvale {
namespace {

using Notices = std::vector<Lifecycle>;

// Every test leaves the application quitting by itself, as Qt starts it.
class LifecycleBridgeTest : public ::testing::Test {
  protected:
    void SetUp() override { QGuiApplication::setQuitOnLastWindowClosed(false); }
    void TearDown() override { QGuiApplication::setQuitOnLastWindowClosed(true); }
};

TEST_F(LifecycleBridgeTest, ApplicationStatesBecomeTheGamesNotices) {
    struct Case {
        const char* what;
        std::vector<Qt::ApplicationState> states;  // after starting inactive
        Notices expected;
    };
    using enum Lifecycle;
    // A pause takes the place of a lost focus. In the third case active gives FocusGained, hidden
    // gives Paused with no FocusLost before it, and active again gives Resumed and then
    // FocusGained.
    const Case cases[] = {
        {"focus comes and goes",
         {Qt::ApplicationActive, Qt::ApplicationInactive},
         {FocusGained, FocusLost}},
        {"sent to the background and brought back",
         {Qt::ApplicationActive, Qt::ApplicationInactive, Qt::ApplicationSuspended,
          Qt::ApplicationInactive, Qt::ApplicationActive},
         {FocusGained, FocusLost, Paused, Resumed, FocusGained}},
        {"hidden straight from the front, back straight to the front",
         {Qt::ApplicationActive, Qt::ApplicationHidden, Qt::ApplicationActive},
         {FocusGained, Paused, Resumed, FocusGained}},
        {"hidden and then suspended is one pause",
         {Qt::ApplicationHidden, Qt::ApplicationSuspended, Qt::ApplicationInactive},
         {Paused, Resumed}},
        {"a repeated state says nothing new",
         {Qt::ApplicationActive, Qt::ApplicationActive, Qt::ApplicationInactive,
          Qt::ApplicationInactive},
         {FocusGained, FocusLost}},
    };
    for (const Case& c : cases) {
        Notices seen;
        LifecycleBridge bridge(nullptr, [&](Lifecycle e) { seen.push_back(e); });
        // Puts a fresh bridge into a known state and throws away whatever that reports, so a case
        // lists only the notices its own states cause.
        bridge.on_state_changed(Qt::ApplicationInactive);
        seen.clear();
        for (Qt::ApplicationState s : c.states)
            bridge.on_state_changed(s);
        EXPECT_EQ(seen, c.expected) << c.what;
        // Each case ends active or inactive, so a bridge still paused here has missed a resume.
        EXPECT_FALSE(bridge.paused()) << c.what;
    }
}

TEST_F(LifecycleBridgeTest, ListensToTheApplicationsOwnStateChanges) {
    // The desktop's window system only ever reports active and inactive; a handheld's also
    // hides and suspends. The application's signal is what both send.
    Notices seen;
    LifecycleBridge bridge(nullptr, [&](Lifecycle e) { seen.push_back(e); });
    // The signal is emitted by hand on this thread and the notices are checked without running the
    // event loop, so the bridge has to react within the emit.
    emit qGuiApp->applicationStateChanged(Qt::ApplicationHidden);
    emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_EQ(seen, (Notices{Lifecycle::Paused, Lifecycle::Resumed, Lifecycle::FocusGained}));
}

TEST_F(LifecycleBridgeTest, CloseRequestReachesTheGameAndTheWindowStays) {
    QWidget window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    Notices seen;
    LifecycleBridge bridge(&window, [&](Lifecycle e) { seen.push_back(e); });
    // QWidget::close() returns false when the close event was refused, which is what keeps the
    // window on screen.
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(seen, (Notices{Lifecycle::CloseRequested}));
}

TEST_F(LifecycleBridgeTest, WhileQuittingByItselfTheWindowClosesAsUsual) {
    // Undoes what SetUp did for this test; TearDown sets the same value again.
    QGuiApplication::setQuitOnLastWindowClosed(true);
    QWidget window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    Notices seen;
    LifecycleBridge bridge(&window, [&](Lifecycle e) { seen.push_back(e); });
    QWidget other;  // keeps a window open, so closing this one does not end the test program
    other.show();
    EXPECT_TRUE(window.close());
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(seen.empty());
}

TEST_F(LifecycleBridgeTest, OutsideCloseRequestIsTheSameCloseRequest) {
    Notices seen;
    LifecycleBridge bridge(nullptr, [&](Lifecycle e) { seen.push_back(e); });
    bridge.request_close();
    EXPECT_EQ(seen, (Notices{Lifecycle::CloseRequested}));
}

TEST_F(LifecycleBridgeTest, ClosingTheWindowSavesTheGameAndThenQuits) {
    testing::FakeHost host;
    Game game(host);
    game.start();  // turns quitting by itself off through the host
    ASSERT_FALSE(host.auto_quit);
    // An amount that is easy to find again in the text of the save.
    game.gold = 1234;
    QWidget window;
    LifecycleBridge bridge(&window, [&](Lifecycle e) { game.on_lifecycle(e); });
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Checked before the close, so that a file found afterwards can only have come from it.
    ASSERT_FALSE(std::filesystem::exists(host.save_file()));
    // No event loop runs between this call and the checks: saving and asking to quit must both be
    // done by the time close() returns.
    window.close();
    ASSERT_TRUE(std::filesystem::exists(host.save_file()));
    EXPECT_NE(host.read_save().find("1234"), std::string::npos);
    EXPECT_EQ(host.quit_calls, 1);
}

}  // namespace
}  // namespace brassvale

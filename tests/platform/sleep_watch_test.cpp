/*
 * Drives LifecycleBridge with hand-made sleep notices, then SleepWatch with real D-Bus signals.
 * The bridge tests call on_sleep() directly and compare the lifecycle events it passes on, once
 * with a whole Game behind it. The bus tests send signals from one connection to another on a
 * private bus and run the Qt event loop until they arrive. Two tests point DBUS_SYSTEM_BUS_ADDRESS
 * elsewhere before start(), since that is how the system bus is found.
 */
#include "platform/sleep_watch.h"

#include <gtest/gtest.h>
#include <QDBusMessage>
#include <QGuiApplication>
#include <QTest>

#include <vector>

#include "game/game.h"
#include "platform/bus_fixtures.h"
#include "platform/lifecycle.h"
#include "support/fake_host.h"

namespace brassvale {
namespace {

using Notices = std::vector<Lifecycle>;

TEST(SleepNotices, ASleepIsAPauseAndTheWakeAResume) {
    Notices seen;
    LifecycleBridge bridge(nullptr, [&](Lifecycle e) { seen.push_back(e); });
    bridge.on_sleep(true);
    EXPECT_TRUE(bridge.asleep());
    bridge.on_sleep(true);  // told twice: one pause
    bridge.on_sleep(false);
    bridge.on_sleep(false);
    EXPECT_FALSE(bridge.asleep());
    EXPECT_EQ(seen, (Notices{Lifecycle::Paused, Lifecycle::Resumed}));
}

TEST(SleepNotices, AMinimisedGameStillHearsTheWake) {
    Notices seen;
    LifecycleBridge bridge(nullptr, [&](Lifecycle e) { seen.push_back(e); });
    bridge.on_state_changed(Qt::ApplicationHidden);
    bridge.on_sleep(true);
    bridge.on_sleep(false);  // the window is still hidden, but the night is paid for now
    bridge.on_state_changed(Qt::ApplicationActive);
    // Hiding gives the first Paused and the sleep the second; the wake gives the first Resumed,
    // and becoming active the last two. So a sleep is not folded into a pause already under way.
    EXPECT_EQ(seen, (Notices{Lifecycle::Paused, Lifecycle::Paused, Lifecycle::Resumed,
                             Lifecycle::Resumed, Lifecycle::FocusGained}));
}

// The night asleep is paid as time away: the save before the sleep stamps the time, and the
// wake pays from it.
TEST(SleepNotices, TheWelcomeBackReportCoversTheNight) {
    testing::FakeHost host;
    Game game(host);
    game.start();
    game.owned["copper_mine"] = 10;
    LifecycleBridge bridge(nullptr, [&](Lifecycle e) { game.on_lifecycle(e); });
    bridge.on_sleep(true);
    EXPECT_EQ(game.last_save_unix, static_cast<int64_t>(host.now));
    // Moves the game's clock on by 28800 seconds between the two notices; the report must show
    // that same span.
    host.now += 8 * 3600;
    bridge.on_sleep(false);
    ASSERT_TRUE(game.pending_offline.has_value());
    EXPECT_EQ(game.pending_offline->seconds, 8 * 3600);
    EXPECT_GT(game.pending_offline->gold, 0);
}

class SleepOnBus : public ::testing::Test {
  protected:
    void SetUp() override {
        // A skip in SetUp also skips the test body, so the null connections below are not used.
        if (!bus_.ok()) GTEST_SKIP() << "dbus-daemon is not available";
        logind_ = std::make_unique<QDBusConnection>(bus_.connect("logind"));
        // Two connections, so that a notice travels through the bus daemon instead of staying
        // within one connection.
        game_ = std::make_unique<QDBusConnection>(bus_.connect("game"));
        ASSERT_TRUE(logind_->isConnected());
        ASSERT_TRUE(game_->isConnected());
    }
    void announce(bool sleeping) {
        QDBusMessage m =
            QDBusMessage::createSignal(SleepWatch::PATH, SleepWatch::INTERFACE, SleepWatch::SIGNAL);
        m << sleeping;
        ASSERT_TRUE(logind_->send(m));
    }

    // Declared first and so destroyed last: the bus outlives both connections to it.
    testing::PrivateBus bus_;
    std::unique_ptr<QDBusConnection> logind_;
    std::unique_ptr<QDBusConnection> game_;
};

TEST_F(SleepOnBus, LogindsNoticesArriveInOrder) {
    std::vector<bool> seen;
    SleepWatch watch(*game_, [&](bool s) { seen.push_back(s); });
    // D-Bus keeps no signals for late subscribers, so the watch must be listening before the first
    // announcement.
    ASSERT_TRUE(watch.listening());
    announce(true);
    announce(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return seen.size() == 2; }, 5000));
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

TEST_F(SleepOnBus, TheSystemBusIsJoinedOnStartWithoutWaiting) {
    const QByteArray before = qgetenv("DBUS_SYSTEM_BUS_ADDRESS");
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", bus_.address().toUtf8());
    std::vector<bool> seen;
    SleepWatch watch([&](bool s) { seen.push_back(s); });
    watch.start();
    // No event loop has run since start(), so a bus joined in the background cannot show up here
    // yet.
    EXPECT_FALSE(watch.listening());  // the bus is asked off the main thread
    ASSERT_TRUE(QTest::qWaitFor([&] { return watch.listening(); }, 10000));
    announce(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !seen.empty(); }, 5000));
    EXPECT_EQ(seen, std::vector<bool>{true});
    // An empty value and an unset variable look the same in before; both end as unset.
    if (before.isEmpty())
        qunsetenv("DBUS_SYSTEM_BUS_ADDRESS");
    else
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", before);
}

TEST(SleepWatch, WithoutASystemBusNothingHappens) {
    const QByteArray before = qgetenv("DBUS_SYSTEM_BUS_ADDRESS");
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/system_bus_socket");
    SleepWatch watch([](bool) { FAIL() << "no notice without a bus"; });
    watch.start();
    // Gives the attempt to join time to fail, and a wrong notice time to reach the callback.
    QTest::qWait(200);
    EXPECT_FALSE(watch.listening());
    if (before.isEmpty())
        qunsetenv("DBUS_SYSTEM_BUS_ADDRESS");
    else
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", before);
}

}  // namespace
}  // namespace brassvale

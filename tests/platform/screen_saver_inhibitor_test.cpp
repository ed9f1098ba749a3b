/*
 * Runs a ScreenSaverInhibitor against a fake screen saver on a private bus, and also with no bus
 * or one that never answers. A request travels from the inhibitor through the bus to the fake's
 * Inhibit, whose receipt comes back later through the event loop; switching off sends that receipt
 * to UnInhibit. Tests therefore wait on a condition with qWaitFor before they look at either side.
 * The fake records requests and releases, which shows that repeated switching adds no requests and
 * that a receipt is given back.
 */
#include "platform/screen_saver_inhibitor.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <memory>
#include <vector>

#include "platform/bus_fixtures.h"

namespace brassvale {
namespace {

// The session's screen saver as the game sees it: hands out receipts and takes them back.
class FakeScreenSaver : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")

  public:
    explicit FakeScreenSaver(QDBusConnection bus) : bus_(bus) {}

    std::vector<QString> inhibit_apps;
    std::vector<uint> released;
    bool hold_answer = false;  // keep the next answer until answer_now()

    // Answers the call kept in held_ and uses up a receipt. It needs an Inhibit call to have
    // arrived while hold_answer was set.
    void answer_now() { bus_.send(held_.createReply(QVariant::fromValue(next_cookie_++))); }

  public slots:
    uint Inhibit(const QString& app, const QString& /*reason*/) {
        inhibit_apps.push_back(app);
        if (hold_answer) {
            // After setDelayedReply QtDBus sends no reply by itself, so the 0 returned below never
            // reaches the caller. The message is kept because createReply needs it to address the
            // later answer.
            setDelayedReply(true);
            held_ = message();
            return 0;
        }
        return next_cookie_++;
    }
    void UnInhibit(uint cookie) { released.push_back(cookie); }

  private:
    QDBusConnection bus_;
    QDBusMessage held_;
    // The first receipt is 41, which the tests look for among the released ones; being other than
    // 0, it cannot be mistaken for a value that was never filled in.
    uint next_cookie_ = 41;
};

using testing::PrivateBus;
using testing::SilentBus;

// Points the session bus of this process elsewhere for as long as it lives.
class SessionBusAt {
  public:
    explicit SessionBusAt(const QString& address)
        : before_(qgetenv("DBUS_SESSION_BUS_ADDRESS")),
          had_(qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS")) {
        qputenv("DBUS_SESSION_BUS_ADDRESS", address.toUtf8());
    }
    ~SessionBusAt() {
        if (had_)
            qputenv("DBUS_SESSION_BUS_ADDRESS", before_);
        else
            qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    }

  private:
    QByteArray before_;
    bool had_;
};

TEST(ScreenSaverInhibitor, WithoutASessionBusNothingHappens) {
    // A connection object made from a name nobody has connected is simply a disconnected one.
    QDBusConnection nowhere(QStringLiteral("brassvale-test-no-bus"));
    ASSERT_FALSE(nowhere.isConnected());
    ScreenSaverInhibitor inhibitor(nowhere);
    inhibitor.set_inhibited(true);
    // The wish is remembered even though nothing could be asked; wanted() and holding() answer
    // different questions.
    EXPECT_TRUE(inhibitor.wanted());
    EXPECT_FALSE(inhibitor.holding());
    inhibitor.set_inhibited(false);
    EXPECT_FALSE(inhibitor.wanted());
}

class ScreenSaverOnBus : public ::testing::Test {
  protected:
    void SetUp() override {
        // A skip in SetUp also skips the test's body, so the tests may use the pointers below
        // without checking them.
        if (!bus_.ok()) GTEST_SKIP() << "dbus-daemon is not available";
        service_bus_ = std::make_unique<QDBusConnection>(bus_.connect("screen-saver"));
        ASSERT_TRUE(service_bus_->isConnected());
        saver_ = std::make_unique<FakeScreenSaver>(*service_bus_);
        ASSERT_TRUE(service_bus_->registerService(ScreenSaverInhibitor::SERVICE));
        ASSERT_TRUE(service_bus_->registerObject(ScreenSaverInhibitor::PATH, saver_.get(),
                                                 QDBusConnection::ExportAllSlots));
        // The game gets a connection of its own, so its calls really pass through the bus daemon
        // to the service.
        game_bus_ = std::make_unique<QDBusConnection>(bus_.connect("game"));
        ASSERT_TRUE(game_bus_->isConnected());
    }

    // Members are destroyed from the last to the first, so the bus outlives both connections and
    // the fake goes before the connection it is registered on.
    PrivateBus bus_;
    std::unique_ptr<QDBusConnection> service_bus_;
    std::unique_ptr<FakeScreenSaver> saver_;
    std::unique_ptr<QDBusConnection> game_bus_;
};

TEST_F(ScreenSaverOnBus, SwitchingOnHoldsTheScreenSaverAndSwitchingOffLetsItGo) {
    ScreenSaverInhibitor inhibitor(*game_bus_);
    inhibitor.set_inhibited(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return inhibitor.holding(); }, 5000));
    ASSERT_EQ(saver_->inhibit_apps.size(), 1u);
    EXPECT_EQ(saver_->inhibit_apps[0], QCoreApplication::applicationName().isEmpty()
                                           ? QStringLiteral("brassvale")
                                           : QCoreApplication::applicationName());
    inhibitor.set_inhibited(true);  // already on: no second request
    inhibitor.set_inhibited(false);
    // Holding ends as soon as it is switched off, before the release has reached the screen saver.
    EXPECT_FALSE(inhibitor.holding());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !saver_->released.empty(); }, 5000));
    EXPECT_EQ(saver_->released, std::vector<uint>{41});
    // Messages from one connection arrive in order, so with the release here a second request
    // would have been counted already.
    EXPECT_EQ(saver_->inhibit_apps.size(), 1u);
}

TEST_F(ScreenSaverOnBus, SwitchedOffBeforeTheAnswerCameIsReleasedWhenItComes) {
    saver_->hold_answer = true;
    ScreenSaverInhibitor inhibitor(*game_bus_);
    inhibitor.set_inhibited(true);
    // The request has to reach the fake first, or there would be no call for answer_now() to reply
    // to.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !saver_->inhibit_apps.empty(); }, 5000));
    inhibitor.set_inhibited(false);
    inhibitor.set_inhibited(true);  // back on while still waiting: still one request
    inhibitor.set_inhibited(false);
    saver_->answer_now();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !saver_->released.empty(); }, 5000));
    // The receipt that came after switching off is given back, though the inhibitor never reported
    // holding it.
    EXPECT_EQ(saver_->released, std::vector<uint>{41});
    EXPECT_EQ(saver_->inhibit_apps.size(), 1u);
    EXPECT_FALSE(inhibitor.holding());
}

TEST_F(ScreenSaverOnBus, EndingTheGameLetsTheScreenSaverGo) {
    {
        ScreenSaverInhibitor inhibitor(*game_bus_);
        inhibitor.set_inhibited(true);
        ASSERT_TRUE(QTest::qWaitFor([&] { return inhibitor.holding(); }, 5000));
    }
    // The release is sent while the inhibitor is being destroyed, but the fake sees it only once
    // the event loop runs again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !saver_->released.empty(); }, 5000));
    EXPECT_EQ(saver_->released, std::vector<uint>{41});
}

TEST_F(ScreenSaverOnBus, ABusWithoutAScreenSaverHoldsNothing) {
    // The bus still works but nobody owns the name, so the request comes back as an error.
    service_bus_->unregisterService(ScreenSaverInhibitor::SERVICE);
    ScreenSaverInhibitor inhibitor(*game_bus_);
    bool settled = false;
    // With no receipt to wait for, the signal is what tells that the request has been dealt with.
    QObject::connect(&inhibitor, &ScreenSaverInhibitor::settled, [&] { settled = true; });
    inhibitor.set_inhibited(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return settled; }, 5000));
    EXPECT_FALSE(inhibitor.holding());
    EXPECT_TRUE(inhibitor.wanted());
}

TEST_F(ScreenSaverOnBus, TheSessionBusIsOnlyAskedOnceStartedAndOnlyWhenWanted) {
    // The inhibitors below are given no connection and find the bus through this address, so it
    // must be in place before they start.
    SessionBusAt session(bus_.address());
    ScreenSaverInhibitor inhibitor;
    inhibitor.start();
    QTest::qWait(100);
    EXPECT_FALSE(inhibitor.connecting());  // keep-awake off: no bus at all

    ScreenSaverInhibitor early;
    early.set_inhibited(true);  // before the first frame
    QTest::qWait(200);
    EXPECT_FALSE(early.connecting());
    EXPECT_TRUE(saver_->inhibit_apps.empty());
    // A wish made before start() is kept and acted on now, without another set_inhibited() call.
    early.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return early.holding(); }, 10000));
    EXPECT_EQ(saver_->inhibit_apps.size(), 1u);
}

TEST(ScreenSaverInhibitor, ASessionBusThatNeverAnswersHoldsUpNothing) {
    SilentBus silent;
    ASSERT_TRUE(silent.ok());
    SessionBusAt session(silent.address());
    ScreenSaverInhibitor inhibitor;
    inhibitor.start();
    QElapsedTimer clock;
    clock.start();
    inhibitor.set_inhibited(true);
    // Connecting to this bus directly would block until its handshake timed out; the bound shows
    // that the call returned without waiting for it.
    EXPECT_LT(clock.elapsed(), 1000) << "switching keep-awake on waited for the bus";
    EXPECT_TRUE(inhibitor.connecting());
    // The event loop keeps running meanwhile, and the bus is given up on in a few seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !inhibitor.connecting(); }, 15000));
    EXPECT_FALSE(inhibitor.holding());
    EXPECT_TRUE(inhibitor.wanted());
}

}  // namespace
}  // namespace brassvale

#include "screen_saver_inhibitor_test.moc"

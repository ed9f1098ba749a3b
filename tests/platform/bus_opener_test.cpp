/*
 * Runs the bus probe and the bus opener against a private dbus-daemon, a socket that accepts
 * connections and never answers, and addresses where nothing listens. The probe tests call
 * probe_bus directly and read back an answer and an address. The opener tests call open() and then
 * let Qt process events, since the connection arrives through a callback and not as a return
 * value. Tests that need a daemon skip themselves where none can be started.
 */
#include "platform/bus_opener.h"

#include <gtest/gtest.h>
#include <QDBusConnectionInterface>
#include <QElapsedTimer>
#include <QTest>

#include <optional>

#include "platform/bus_fixtures.h"
#include "platform/bus_probe.h"

namespace brassvale {
namespace {

using namespace std::chrono_literals;
using testing::PrivateBus;
using testing::SilentBus;

TEST(BusProbe, ABusThatAnswersIsTold) {
    PrivateBus bus;
    if (!bus.ok()) GTEST_SKIP() << "dbus-daemon is not available";
    const BusProbe p = probe_bus(bus.address().toStdString(), 5000ms);
    EXPECT_EQ(p.answer, BusAnswer::answers);
    // The daemon's address carries a guid after the path; the one address is given back.
    EXPECT_EQ(p.address, bus.address().toStdString());
}

TEST(BusProbe, ASilentBusIsGivenUpOnAtTheLimit) {
    SilentBus silent;
    ASSERT_TRUE(silent.ok());
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(probe_bus(silent.address().toStdString(), 300ms).answer, BusAnswer::silent);
    // The lower bound shows that the probe really waited; it sits 50 ms under the 300 ms limit to
    // allow for timer slack.
    EXPECT_GE(clock.elapsed(), 250);
    EXPECT_LT(clock.elapsed(), 5000);
}

TEST(BusProbe, AddressesAreTriedInTurn) {
    PrivateBus bus;
    if (!bus.ok()) GTEST_SKIP() << "dbus-daemon is not available";
    // The first entry has no socket and the second is a kind the probe cannot test, yet the third
    // is still tried and its address returned. An untestable entry must not end the search.
    const std::string list =
        "unix:path=/nonexistent/bus;tcp:host=localhost,port=1;" + bus.address().toStdString();
    const BusProbe p = probe_bus(list, 5000ms);
    EXPECT_EQ(p.answer, BusAnswer::answers);
    EXPECT_EQ(p.address, bus.address().toStdString());
}

TEST(BusProbe, NothingThereOrNothingToTest) {
    EXPECT_EQ(probe_bus("", 100ms).answer, BusAnswer::absent);
    EXPECT_EQ(probe_bus("unix:path=/nonexistent/bus", 100ms).answer, BusAnswer::absent);
    EXPECT_EQ(probe_bus("unix:abstract=/brassvale/no-such-bus", 100ms).answer, BusAnswer::absent);
    // A tcp address is not probed, so it is reported as untestable rather than absent, and handed
    // back unchanged for the caller to use.
    const BusProbe tcp = probe_bus("tcp:host=localhost,port=1", 100ms);
    EXPECT_EQ(tcp.answer, BusAnswer::untestable);
    EXPECT_EQ(tcp.address, "tcp:host=localhost,port=1");
}

TEST(BusProbe, EscapedPathsAreReadAsTheirCharacters) {
    PrivateBus bus;
    if (!bus.ok()) GTEST_SKIP() << "dbus-daemon is not available";
    // The daemon gives an abstract or a path address; escaping its slashes names the same one.
    std::string escaped = bus.address().toStdString();
    // Each slash becomes three characters, so the search resumes at i + 3: "/tmp/a" turns into
    // "%2ftmp%2fa".
    for (size_t i = escaped.find('/'); i != std::string::npos; i = escaped.find('/', i + 3))
        escaped.replace(i, 1, "%2f");
    EXPECT_EQ(probe_bus(escaped, 5000ms).answer, BusAnswer::answers);
}

TEST(BusOpener, ABusThatAnswersArrivesOnTheMainThread) {
    PrivateBus bus;
    if (!bus.ok()) GTEST_SKIP() << "dbus-daemon is not available";
    BusOpener opener(bus.address());
    std::optional<QDBusConnection> got;
    Qt::HANDLE thread = nullptr;
    opener.open([&](const QDBusConnection& c) {
        got = c;
        // Recorded inside the callback, because the thread that runs it is what the test compares
        // with its own.
        thread = QThread::currentThreadId();
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return got.has_value(); }, 10000));
    EXPECT_TRUE(got->isConnected());
    EXPECT_EQ(thread, QThread::currentThreadId());
    EXPECT_TRUE(got->interface()->isServiceRegistered(QStringLiteral("org.freedesktop.DBus")));
    EXPECT_FALSE(opener.opening());
}

TEST(BusOpener, ASilentBusNeverArrivesAndHoldsNothingUp) {
    SilentBus silent;
    ASSERT_TRUE(silent.ok());
    BusOpener opener(silent.address());
    bool arrived = false;
    QElapsedTimer clock;
    clock.start();
    opener.open([&](const QDBusConnection&) { arrived = true; });
    EXPECT_LT(clock.elapsed(), 1000);
    EXPECT_TRUE(opener.opening());
    // The count belongs to the class and not to this opener, so helpers of other openers may be
    // included; hence at least one, not exactly one.
    EXPECT_GE(BusOpener::helpers_out(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !opener.opening(); }, 15000));
    // Processes events a little longer after the opener gave up, so that a late callback would
    // still be caught.
    QTest::qWait(50);
    EXPECT_FALSE(arrived);
}

TEST(BusOpener, NoAddressMeansNoBusAndNoThread) {
    BusOpener opener(QString{});
    bool arrived = false;
    opener.open([&](const QDBusConnection&) { arrived = true; });
    EXPECT_FALSE(opener.opening());
    QTest::qWait(20);
    EXPECT_FALSE(arrived);
}

TEST(BusOpener, AnOpenerGoneBeforeTheBusAnsweredGetsNothing) {
    PrivateBus bus;
    if (!bus.ok()) GTEST_SKIP() << "dbus-daemon is not available";
    bool arrived = false;
    {
        // The inner scope destroys the opener before the test processes any events, while arrived
        // outlives it and can still record a stray callback during the wait below.
        BusOpener opener(bus.address());
        opener.open([&](const QDBusConnection&) { arrived = true; });
    }
    QTest::qWait(500);
    EXPECT_FALSE(arrived);
}

}  // namespace
}  // namespace brassvale

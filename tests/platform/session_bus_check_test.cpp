/*
 * Points the session bus address at a silent bus, a working one, a dead path and nothing at all,
 * and checks what settle() returns and what it leaves in the variable. An address is either left
 * as it was or replaced by "disabled:", which makes later connections fail at once.
 * KeepSessionAddress comes first in each test, so the process's own address returns however the
 * test ends.
 */
#include "platform/session_bus_check.h"

#include <gtest/gtest.h>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include "platform/bus_fixtures.h"

namespace brassvale {
namespace {

// Restores the session bus address of this process afterwards.
class KeepSessionAddress {
  public:
    KeepSessionAddress()
        : before_(qgetenv("DBUS_SESSION_BUS_ADDRESS")),
          had_(qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS")) {}
    ~KeepSessionAddress() {
        if (had_)
            qputenv("DBUS_SESSION_BUS_ADDRESS", before_);
        else
            qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    }

  private:
    QByteArray before_;
    bool had_;
};

TEST(SessionBusCheck, ASilentBusIsSwitchedOffAfterTheLimit) {
    KeepSessionAddress keep;
    testing::SilentBus silent;
    ASSERT_TRUE(silent.ok());
    qputenv("DBUS_SESSION_BUS_ADDRESS", silent.address().toUtf8());
    QElapsedTimer clock;
    clock.start();
    SessionBusCheck check;
    EXPECT_FALSE(check.settle());
    // The lower bound shows that the bus was given its time before being given up, the upper one
    // that the wait ends.
    EXPECT_GE(clock.elapsed(), 900);
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_EQ(qgetenv("DBUS_SESSION_BUS_ADDRESS"), "disabled:");
    // Every later connection fails at once instead of waiting.
    clock.restart();
    EXPECT_FALSE(
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, "after-check").isConnected());
    EXPECT_LT(clock.elapsed(), 1000);
    // Qt keeps a named connection in its list even when connecting failed, so the name is freed
    // here.
    QDBusConnection::disconnectFromBus("after-check");
}

TEST(SessionBusCheck, ABusThatAnswersIsLeftAlone) {
    KeepSessionAddress keep;
    testing::PrivateBus bus;
    if (!bus.ok()) GTEST_SKIP() << "dbus-daemon is not available";
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus.address().toUtf8());
    SessionBusCheck check;
    EXPECT_TRUE(check.settle());
    EXPECT_EQ(qgetenv("DBUS_SESSION_BUS_ADDRESS"), bus.address().toUtf8());
}

TEST(SessionBusCheck, NoSessionBusIsNoTrouble) {
    KeepSessionAddress keep;
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus");
    QElapsedTimer clock;
    clock.start();
    SessionBusCheck check;
    EXPECT_TRUE(check.settle());
    // A path that cannot be reached fails straight away; staying under 900 ms shows that the limit
    // was not waited out.
    EXPECT_LT(clock.elapsed(), 900);
}

// With neither an address nor a bus in the runtime folder, libdbus would start a bus of its own
// for the toolkit; the check switches the session bus off instead.
TEST(SessionBusCheck, NoBusToBeFoundIsSwitchedOffRatherThanStarted) {
    KeepSessionAddress keep;
    // KeepSessionAddress covers only the bus address, so the runtime folder is saved and put back
    // here.
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    const bool had_runtime = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    QTemporaryDir empty_runtime;
    ASSERT_TRUE(empty_runtime.isValid());
    qputenv("XDG_RUNTIME_DIR", empty_runtime.path().toUtf8());
    SessionBusCheck check;
    // True although the bus is switched off: the result does not tell whether a session bus is
    // usable.
    EXPECT_TRUE(check.settle());
    EXPECT_EQ(qgetenv("DBUS_SESSION_BUS_ADDRESS"), "disabled:");
    if (had_runtime)
        qputenv("XDG_RUNTIME_DIR", runtime);
    else
        qunsetenv("XDG_RUNTIME_DIR");
}

}  // namespace
}  // namespace brassvale

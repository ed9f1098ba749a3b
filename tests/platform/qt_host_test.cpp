/*
 * Compares what QtHost reports with the environment, clock and time zone of the running process,
 * and checks that its auto-quit switch reaches Qt. All of these settings belong to the whole
 * process, so the fixture puts back the application names and the quit flag, and ScopedEnv puts
 * back a variable at the end of its scope.
 */
#include "platform/qt_host.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDateTime>
#include <QGuiApplication>
#include <QTimeZone>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>

namespace brassvale {
namespace {

// Restores an environment variable when the test is done.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        // The old value is copied before setenv, which may invalidate the pointer getenv returned.
        // had_ tells a variable that was unset from one that was set but empty.
        if (const char* old = std::getenv(name)) old_ = old, had_ = true;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (had_)
            setenv(name_, old_.c_str(), 1);
        else
            unsetenv(name_);
    }

  private:
    // Only the pointer is kept, so the name must outlive this object; string literals do.
    const char* name_;
    std::string old_;
    bool had_ = false;
};

class QtHostTest : public ::testing::Test {
  protected:
    void SetUp() override {
        app_name_ = QCoreApplication::applicationName();
        org_name_ = QCoreApplication::organizationName();
        QtHost::set_application_names();
    }
    void TearDown() override {
        QCoreApplication::setApplicationName(app_name_);
        QCoreApplication::setOrganizationName(org_name_);
        QGuiApplication::setQuitOnLastWindowClosed(true);
    }
    QString app_name_, org_name_;
    QtHost host;
};

TEST_F(QtHostTest, DataDirectoryIsOneBrassvaleFolderInTheUsersDataPlace) {
    const ScopedEnv data_home("XDG_DATA_HOME", "/tmp/brassvale-host-test-data");
    EXPECT_EQ(host.data_dir(), std::filesystem::path("/tmp/brassvale-host-test-data/brassvale"));
}

TEST_F(QtHostTest, DataDirectoryWithoutXdgIsUnderHome) {
    const ScopedEnv home("HOME", "/tmp/brassvale-host-test-home");
    // ScopedEnv can set a variable but not remove one for a while, so this one is saved, unset and
    // put back by hand.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const std::string saved = xdg ? xdg : "";
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(host.data_dir(),
              std::filesystem::path("/tmp/brassvale-host-test-home/.local/share/brassvale"));
    if (xdg) setenv("XDG_DATA_HOME", saved.c_str(), 1);
}

TEST_F(QtHostTest, UnixTimeIsTheSystemClockWithFractions) {
    const double before = QDateTime::currentMSecsSinceEpoch() / 1000.0;
    const double t = host.unix_time();
    const double after = QDateTime::currentMSecsSinceEpoch() / 1000.0;
    // The reference readings are cut to whole milliseconds, hence a millisecond of slack on both
    // sides.
    EXPECT_GE(t, before - 0.001);
    EXPECT_LE(t, after + 0.001);
    // Finer than whole seconds: two readings a few milliseconds apart differ.
    const double first = host.unix_time();
    double second = first;
    // Spins until the reading changes. A clock of whole seconds would step by 1.0 and fail the
    // check below.
    while (second == first)
        second = host.unix_time();
    EXPECT_LT(second - first, 0.5);
}

TEST_F(QtHostTest, LocalTimeIsTodaysCalendarWithSundayAsZero) {
    const QDateTime now = QDateTime::currentDateTime();
    const LocalTime t = host.local_time();
    const QDate today(t.year, t.month, t.day);
    ASSERT_TRUE(today.isValid());
    // Allow for midnight passing between the two readings.
    EXPECT_LE(std::abs(today.daysTo(now.date())), 1);
    // Qt counts Monday as 1 to Sunday as 7, so the remainder turns Sunday into 0 and leaves the
    // others. The day is taken from the host's own date, so midnight cannot upset it.
    EXPECT_EQ(t.weekday, today.dayOfWeek() % 7);
    EXPECT_GE(t.hour, 0);
    EXPECT_LT(t.hour, 24);
}

TEST_F(QtHostTest, UtcOffsetFollowsTheTimeZone) {
    // Zones given as POSIX rules need no zone database: five and a half hours ahead, and
    // three behind (the sign in such a rule is west-positive).
    const struct {
        const char* tz;
        int minutes;
    } cases[] = {{"IST-5:30", 330}, {"BRT3", -180}, {"UTC0", 0}};
    for (const auto& c : cases) {
        {
            const ScopedEnv tz("TZ", c.tz);
            // The C library rereads TZ here; "IST-5:30" then gives 5 * 60 + 30 = 330.
            tzset();
            EXPECT_EQ(host.utc_offset_minutes(), c.minutes) << c.tz;
        }
        // By now ScopedEnv has put TZ back, and the C library must be told again or the case's
        // zone would linger.
        tzset();
    }
}

TEST_F(QtHostTest, TurningAutoQuitOffKeepsTheApplicationOpenWhenTheWindowCloses) {
    host.set_auto_quit(false);
    EXPECT_FALSE(QGuiApplication::quitOnLastWindowClosed());
    host.set_auto_quit(true);
    EXPECT_TRUE(QGuiApplication::quitOnLastWindowClosed());
}

}  // namespace
}  // namespace brassvale

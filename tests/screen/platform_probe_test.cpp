// The small platform pieces: desktop vibration, the safe area and the start-up probe.
#include <gtest/gtest.h>
#include <QTest>
#include <QWidget>

#include <cstdlib>
#include <vector>

#include "platform/safe_area.h"
#include "platform/startup_probe.h"
#include "platform/vibrator.h"

namespace brassvale {
namespace {

// Checks a vibrator that records what it is asked, the rectangle a window may safely use, and a
// probe that stays away unless an environment variable asks for it. Each test builds its own
// objects, but the probe's variable belongs to the whole process.
TEST(DesktopVibrator, DoesNothingButRememberEveryRequestInOrder) {
    DesktopVibrator vibrator;
    Vibrator& any = vibrator;
    any.vibrate(18);
    any.vibrate(40);
    any.vibrate(18);
    EXPECT_EQ(vibrator.requested, (std::vector<int>{18, 40, 18}));
}

TEST(SafeArea, ADesktopWindowIsSafeAllOver) {
    QWidget window;
    window.resize(540, 960);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(safe_area_px(window), QRect(0, 0, 540, 960));
    window.resize(300, 500);
    // Asked again straight after the resize, with no wait, so the answer has to follow the
    // window's present size.
    EXPECT_EQ(safe_area_px(window), QRect(0, 0, 300, 500));
}

TEST(StartupProbe, StaysOutOfTheWayUnlessAskedFor) {
    unsetenv(StartupProbe::ENV);
    QWidget window;
    EXPECT_EQ(StartupProbe::install_if_asked(window), nullptr);
    // Being set is not enough: the value "0" counts as not asked for.
    setenv(StartupProbe::ENV, "0", 1);
    EXPECT_EQ(StartupProbe::install_if_asked(window), nullptr);
    // Removed again so that later tests in this process do not inherit it.
    unsetenv(StartupProbe::ENV);
}

TEST(StartupProbe, MeasuresFromTheStartOfThisProcess) {
    const double first = StartupProbe::ms_since_process_start();
    ASSERT_GE(first, 0);
    // The test program has not been running for an hour.
    EXPECT_LT(first, 3600e3);
    QTest::qWait(30);
    // Only 20 of the 30 ms waited are demanded, which leaves room for a coarse timer.
    EXPECT_GT(StartupProbe::ms_since_process_start(), first + 20);
}

}  // namespace
}  // namespace brassvale

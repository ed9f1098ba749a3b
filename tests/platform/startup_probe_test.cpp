// The small platform pieces: desktop vibration, the safe area and the start-up probe.
#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <cstdlib>
#include <vector>

#include "platform/after_first_frame.h"
#include "platform/safe_area.h"
#include "platform/startup_probe.h"
#include "platform/vibrator.h"

namespace brassvale {
namespace {

TEST(DesktopVibrator, DoesNothingButRememberTheLatestRequestAndHowManyCame) {
    DesktopVibrator vibrator;
    EXPECT_EQ(vibrator.last_ms, 0);
    EXPECT_EQ(vibrator.count, 0);
    Vibrator& any = vibrator;
    any.vibrate(18);
    any.vibrate(40);
    EXPECT_EQ(vibrator.last_ms, 40);
    EXPECT_EQ(vibrator.count, 2);
    // A long run keeps nothing more.
    for (int i = 0; i < 100000; ++i)
        any.vibrate(12);
    EXPECT_EQ(vibrator.last_ms, 12);
    EXPECT_EQ(vibrator.count, 100002);
}

TEST(SafeArea, ADesktopWindowReportsNoMarginsAtAnySize) {
    // The null rect is "the whole window": it stays right however the window is resized.
    QWidget window;
    window.resize(540, 960);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_TRUE(safe_area_px(window).isNull());
    window.resize(300, 500);
    EXPECT_TRUE(safe_area_px(window).isNull());
}

TEST(SafeArea, TheScreenHearsOfItOnShowingAndEveryResize) {
    QWidget window;
    window.resize(540, 960);
    int fed = 0;
    new SafeAreaFeed(window, [&](QRect r) {
        EXPECT_EQ(r, safe_area_px(window));
        ++fed;
    });
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const int after_show = fed;
    EXPECT_GE(after_show, 1);
    window.resize(600, 1200);
    QTest::qWait(1);
    EXPECT_EQ(fed, after_show + 1);
}

TEST(StartupProbe, StaysOutOfTheWayUnlessAskedFor) {
    unsetenv(StartupProbe::ENV);
    QWidget window;
    EXPECT_EQ(StartupProbe::install_if_asked(window), nullptr);
    setenv(StartupProbe::ENV, "0", 1);
    EXPECT_EQ(StartupProbe::install_if_asked(window), nullptr);
    unsetenv(StartupProbe::ENV);
}

TEST(StartupProbe, EndsTheProgramAtTheFirstFrameWithoutTheWorkQueuedForAfterIt) {
    QWidget window;
    window.resize(200, 200);
    bool after = false;
    // As the game installs them: the work for after the first frame, then the probe.
    new AfterFirstFrame(window, [&after] { after = true; });
    setenv(StartupProbe::ENV, "1", 1);
    ASSERT_NE(StartupProbe::install_if_asked(window), nullptr);
    unsetenv(StartupProbe::ENV);
    // Should the probe never end the loop, this does, and fails the test.
    QTimer::singleShot(20000, &window, [] { QCoreApplication::exit(1); });
    window.show();
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_FALSE(after);
}

TEST(StartupProbe, MeasuresFromTheStartOfThisProcess) {
    const double first = StartupProbe::ms_since_process_start();
    ASSERT_GE(first, 0);
    // The test program has not been running for an hour.
    EXPECT_LT(first, 3600e3);
    QTest::qWait(30);
    EXPECT_GT(StartupProbe::ms_since_process_start(), first + 20);
}

}  // namespace
}  // namespace brassvale

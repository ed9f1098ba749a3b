#include "platform/frame_animation_driver.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QEvent>
#include <QTest>
#include <QVariantAnimation>

#include <limits>

namespace brassvale {
namespace {

// Qt hands a newly started animation to the clock through queued calls.
void settle() {
    for (int i = 0; i < 3; ++i)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
}

// The program installs one driver for its whole run; so do these tests.
FrameAnimationDriver& frames() {
    static FrameAnimationDriver* driver = [] {
        auto* d = new FrameAnimationDriver(QCoreApplication::instance());
        d->install();
        return d;
    }();
    return *driver;
}

struct Tween {
    QVariantAnimation animation;
    Tween() {
        animation.setStartValue(0.0);
        animation.setEndValue(100.0);
        animation.setDuration(100);
    }
    double value() const { return animation.currentValue().toDouble(); }
};

TEST(FrameAnimationDriver, AnimationsMoveOnlyWithTheFrames) {
    FrameAnimationDriver& driver = frames();
    Tween tween;
    tween.animation.start();
    settle();
    ASSERT_TRUE(driver.isRunning());

    driver.on_frame(0.040);
    EXPECT_NEAR(tween.value(), 40.0, 1e-9);
    // Time passing between frames moves nothing: no timer of its own wakes the program.
    QTest::qWait(60);
    EXPECT_NEAR(tween.value(), 40.0, 1e-9);

    driver.on_frame(0.030);
    EXPECT_NEAR(tween.value(), 70.0, 1e-9);
    driver.on_frame(0.050);
    EXPECT_EQ(tween.animation.state(), QAbstractAnimation::Stopped);
    EXPECT_NEAR(tween.value(), 100.0, 1e-9);
    // With nothing left to animate, Qt stops the driver.
    settle();
    EXPECT_FALSE(driver.isRunning());
}

TEST(FrameAnimationDriver, AFrameThatIsNotTimeMovesNothing) {
    FrameAnimationDriver& driver = frames();
    Tween tween;
    tween.animation.start();
    settle();
    driver.on_frame(0.020);
    for (const double bad : {-1.0, std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::infinity()}) {
        driver.on_frame(bad);
        EXPECT_NEAR(tween.value(), 20.0, 1e-9) << bad;
    }
    tween.animation.stop();
    settle();
}

TEST(FrameAnimationDriver, AnAnimationStartedLaterRunsFromItsOwnStart) {
    FrameAnimationDriver& driver = frames();
    driver.on_frame(5.0);  // frames before any animation ran
    Tween first;
    first.animation.start();
    settle();
    driver.on_frame(0.100);
    EXPECT_EQ(first.animation.state(), QAbstractAnimation::Stopped);
    settle();

    Tween second;
    second.animation.start();
    settle();
    driver.on_frame(0.025);
    EXPECT_NEAR(second.value(), 25.0, 1e-9);
    second.animation.stop();
    settle();
}

}  // namespace
}  // namespace brassvale

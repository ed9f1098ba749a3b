#include "platform/frame_loop.h"

#include <gtest/gtest.h>
#include <QElapsedTimer>
#include <QTest>
#include <QWidget>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace brassvale {
namespace {

// A clock that reads the values it is given, one per call, and then stays on the last.
struct ScriptedClock {
    std::vector<double> readings;
    size_t next = 0;
    double operator()() {
        const double v = readings[std::min(next, readings.size() - 1)];
        ++next;
        return v;
    }
};

TEST(FrameLoop, EachFrameGetsTheSecondsSinceThePreviousOne) {
    // start() reads once; each run_frame() reads once.
    auto clock = std::make_shared<ScriptedClock>(ScriptedClock{{10.0, 10.016, 10.05, 12.55}});
    FrameLoop loop([clock] { return (*clock)(); });
    std::vector<double> deltas;
    loop.add_step([&](double d) { deltas.push_back(d); });
    loop.start();
    loop.stop();  // frames are run by hand here
    for (int i = 0; i < 3; ++i)
        loop.run_frame();
    ASSERT_EQ(deltas.size(), 3u);
    EXPECT_NEAR(deltas[0], 0.016, 1e-9);
    EXPECT_NEAR(deltas[1], 0.034, 1e-9);
    EXPECT_NEAR(deltas[2], 2.5, 1e-9);  // a long frame is passed on whole
    EXPECT_EQ(loop.frames(), 3);
}

TEST(FrameLoop, AClockThatStepsBackGivesAnEmptyFrameNotANegativeOne) {
    auto clock = std::make_shared<ScriptedClock>(ScriptedClock{{5.0, 4.0, 4.5}});
    FrameLoop loop([clock] { return (*clock)(); });
    std::vector<double> deltas;
    loop.add_step([&](double d) { deltas.push_back(d); });
    loop.start();
    loop.stop();
    loop.run_frame();
    loop.run_frame();
    EXPECT_EQ(deltas, (std::vector<double>{0.0, 0.5}));
}

TEST(FrameLoop, StepsRunInTheOrderTheyWereAddedWithTheSameDelta) {
    auto clock = std::make_shared<ScriptedClock>(ScriptedClock{{0.0, 0.25}});
    FrameLoop loop([clock] { return (*clock)(); });
    std::vector<std::string> calls;
    loop.add_step([&](double d) { calls.push_back("model " + std::to_string(d)); });
    loop.add_step([&](double d) { calls.push_back("screen " + std::to_string(d)); });
    loop.start();
    loop.stop();
    loop.run_frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"model 0.250000", "screen 0.250000"}));
}

TEST(FrameLoop, RateFollowsTheDisplayAndFallsBackTo60WhenItIsNotReported) {
    struct Case {
        double hz;
        double expected;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {{144.0, 144.0}, {59.94, 59.94},
                          {0.0, 60.0},    {-30.0, 60.0},
                          {inf, 60.0},    {std::numeric_limits<double>::quiet_NaN(), 60.0},
                          {1.0e6, 60.0}};
    for (const Case& c : cases) {
        FrameLoop loop;
        loop.set_rate(c.hz);
        EXPECT_NEAR(loop.rate(), c.expected, 1e-9) << "reported " << c.hz;
    }
}

TEST(FrameLoop, WaitUntilTheNextFrameIsWholeMillisecondsAndNeverNegative) {
    struct Case {
        double now, deadline;
        int expected;
    };
    const Case cases[] = {
        {1.0, 1.0166667, 17},
        {1.0, 1.0164, 16},
        {1.0, 1.0, 0},
        {2.0, 1.5, 0},
        {0.0, 5.0, 1000},  // a stalled clock waits at most a second
        {0.0, std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FrameLoop::wait_ms(c.now, c.deadline), c.expected)
            << c.now << " -> " << c.deadline;
}

TEST(FrameLoop, TheTimerKeepsTheBeatWhileNoWindowIsShown) {
    // The window is hidden throughout: the loop must not depend on it being painted.
    QWidget window;
    window.hide();
    FrameLoop loop;
    loop.set_rate(100);
    double ticked = 0;
    loop.add_step([&](double d) { ticked += d; });
    QElapsedTimer wall;
    wall.start();
    loop.start();
    QTest::qWait(300);
    loop.stop();
    const double elapsed = wall.nsecsElapsed() * 1e-9;
    // About 30 frames; a loaded test machine may drop some, but never runs ahead of the beat.
    EXPECT_GE(loop.frames(), 10);
    EXPECT_LE(loop.frames(), 32);
    // The deltas add up to the time that passed (less the wait until the last frame).
    EXPECT_LE(ticked, elapsed + 1e-3);
    EXPECT_GE(ticked, elapsed - 0.1);
}

TEST(FrameLoop, StoppedLoopRunsNoMoreFrames) {
    FrameLoop loop;
    loop.set_rate(200);
    loop.start();
    QTest::qWait(50);
    loop.stop();
    const long long frames = loop.frames();
    EXPECT_GT(frames, 0);
    QTest::qWait(50);
    EXPECT_EQ(loop.frames(), frames);
    EXPECT_FALSE(loop.running());
}

TEST(FrameLoop, UnseenOnlyTheStepsThatAlwaysRunAreRun) {
    auto clock = std::make_shared<ScriptedClock>(ScriptedClock{{0.0, 0.25, 0.5, 0.75}});
    FrameLoop loop([clock] { return (*clock)(); });
    std::vector<std::string> calls;
    loop.add_step([&](double) { calls.push_back("model"); });
    loop.add_step([&](double) { calls.push_back("screen"); }, FrameLoop::When::Visible);
    loop.start();
    loop.stop();
    loop.set_visible(false);
    loop.run_frame();
    loop.set_visible(true);
    loop.run_frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"model", "model", "screen"}));
    EXPECT_TRUE(loop.visible());
}

TEST(FrameLoop, UnseenTheBeatSlowsToAFewTimesASecond) {
    FrameLoop loop;
    loop.set_rate(100);
    EXPECT_NEAR(loop.beat(), 0.01, 1e-12);
    loop.set_visible(false);
    EXPECT_NEAR(loop.beat(), 1.0 / FrameLoop::HIDDEN_RATE, 1e-12);
    EXPECT_LE(FrameLoop::HIDDEN_RATE, 5.0);
    loop.set_visible(true);
    EXPECT_NEAR(loop.beat(), 0.01, 1e-12);
}

TEST(FrameLoop, AnUnseenLoopRunsAtTheSlowBeatAndCatchesUpWhenSeenAgain) {
    FrameLoop loop;
    loop.set_rate(100);
    double ticked = 0;
    int screen_frames = 0;
    loop.add_step([&](double d) { ticked += d; });
    loop.add_step([&](double) { ++screen_frames; }, FrameLoop::When::Visible);
    loop.set_visible(false);
    loop.start();
    QTest::qWait(600);
    // Two beats in 0.6 s at four a second (a loaded machine may run fewer, never more); the
    // model is still handed all the time that passed.
    EXPECT_GE(loop.frames(), 1);
    EXPECT_LE(loop.frames(), 3);
    EXPECT_GT(ticked, 0.2);
    EXPECT_EQ(screen_frames, 0);
    // Seen again, frames come at the display's rate at once, not after the slow beat's wait.
    loop.set_visible(true);
    QTest::qWait(120);
    loop.stop();
    EXPECT_GE(screen_frames, 3);
}

TEST(FrameLoop, AFixedFrameLengthReplacesTheMeasuredOne) {
    struct Case {
        double fixed;
        double expected;  // delta of a frame 0.5 s after the start
    };
    const Case cases[] = {{1.0 / 60, 1.0 / 60},
                          {0.0, 0.5},
                          {-1.0, 0.5},
                          {std::numeric_limits<double>::quiet_NaN(), 0.5},
                          {5.0, 1.0}};
    for (const Case& c : cases) {
        auto clock = std::make_shared<ScriptedClock>(ScriptedClock{{2.0, 2.5}});
        FrameLoop loop([clock] { return (*clock)(); });
        double delta = -1;
        loop.add_step([&](double d) { delta = d; });
        loop.set_fixed_delta(c.fixed);
        loop.start();
        loop.stop();
        loop.run_frame();
        EXPECT_NEAR(delta, c.expected, 1e-12) << "fixed " << c.fixed;
    }
}

}  // namespace
}  // namespace brassvale

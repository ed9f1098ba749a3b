/*
 * Arms a SaveOnExit with a task that counts its runs, then sets it off through Qt warnings or
 * run_armed(), to show that it runs once at most, on the arming thread alone and not after the
 * object is gone.
 */
#include "platform/save_on_exit.h"

#include <gtest/gtest.h>
#include <QtGlobal>

#include <thread>

namespace brassvale {
namespace {

TEST(SaveOnExit, TheToolkitsWarningOfALostDisplayRunsTheTaskOnce) {
    int runs = 0;
    SaveOnExit armed([&runs] { ++runs; });
    qWarning("Something else went wrong");
    EXPECT_EQ(runs, 0);
    qWarning("The X11 connection broke (error 1). Did the X11 server die?");
    EXPECT_EQ(runs, 1);
    qWarning("The X11 connection broke: I/O error (code 1)");
    SaveOnExit::run_armed();  // as the atexit handler would, afterwards
    EXPECT_EQ(runs, 1);
}

TEST(SaveOnExit, OnlyTheArmingThreadRunsTheTask) {
    int runs = 0;
    SaveOnExit armed([&runs] { ++runs; });
    std::thread other([] { SaveOnExit::run_armed(); });
    // Joined before the counter is read, so the plain int needs no lock.
    other.join();
    EXPECT_EQ(runs, 0);
    SaveOnExit::run_armed();
    EXPECT_EQ(runs, 1);
}

TEST(SaveOnExit, ADisarmedTaskNeverRuns) {
    int runs = 0;
    {
        SaveOnExit armed([&runs] { ++runs; });
    }
    SaveOnExit::run_armed();
    qWarning("The X11 connection broke (error 1). Did the X11 server die?");
    EXPECT_EQ(runs, 0);
}

}  // namespace
}  // namespace brassvale

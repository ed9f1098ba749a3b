/*
 * Tests how the game decides whether its window can open. display_available judges the settings
 * alone, taken from the environment or the -platform argument, while DisplayCheck also finds out
 * whether the named X server can be reached. For that the tests use a display number without a
 * local socket and an Xvfb process they start themselves. The last test fixes the message for a
 * missing display.
 */
#include "platform/display_check.h"

#include <gtest/gtest.h>
#include <xcb/xcb.h>
#include <QProcess>
#include <QStandardPaths>

#include <filesystem>
#include <string>

namespace brassvale {
namespace {

TEST(DisplayCheck, WindowOpensOnADisplayOrWhereQtDrawsWithoutOne) {
    struct Case {
        DisplayEnv env;
        bool available;
    };
    // The platform xcb appears twice with opposite answers: only the row that also names display
    // :99 is available. The vnc row shows that options after the colon do not hide the platform's
    // name.
    const Case cases[] = {
        {{":0", "", ""}, true},
        {{"", "wayland-0", ""}, true},
        {{"", "", "offscreen"}, true},
        {{"", "", "vnc:size=540x960"}, true},
        {{"", "", ""}, false},
        {{"", "", "xcb"}, false},
        {{"", "", "wayland;xcb"}, false},
        {{":99", "", "xcb"}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(display_available(c.env), c.available)
            << "DISPLAY=" << c.env.display << " WAYLAND_DISPLAY=" << c.env.wayland_display
            << " QT_QPA_PLATFORM=" << c.env.qpa_platform;
}

TEST(DisplayCheck, PlatformArgumentCountsLikeTheEnvironment) {
    char prog[] = "brassvale", flag[] = "-platform", name[] = "offscreen";
    char* argv[] = {prog, flag, name};
    EXPECT_EQ(current_display_env(3, argv).qpa_platform, "offscreen");
    char* lone[] = {prog, flag};  // no value after it: not a platform
    // A count of 1 hides the flag, so this is what the environment alone gives. Comparing with it
    // keeps the test valid whatever QT_QPA_PLATFORM it runs under.
    const std::string before = current_display_env(1, argv).qpa_platform;
    EXPECT_EQ(current_display_env(2, lone).qpa_platform, before);
}

// A display number no server answers on.
std::string stale_display() {
    for (int n = 77; n < 200; ++n) {
        // A local X server listens on a socket named after its number, so the first number without
        // one is taken, for example ":77".
        if (!std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n)))
            return ":" + std::to_string(n);
    }
    // Reached only when every number from 77 to 199 has a socket; the caller asserts against it.
    return "";
}

TEST(DisplayCheck, AStaleXDisplayIsUnreachableUnlessQtWillNotUseIt) {
    const std::string stale = stale_display();
    ASSERT_FALSE(stale.empty());
    EXPECT_FALSE(DisplayCheck({stale, "", ""}).reachable());
    EXPECT_FALSE(DisplayCheck({stale, "", "xcb"}).reachable());
    EXPECT_TRUE(DisplayCheck({stale, "", "offscreen"}).reachable());
    EXPECT_TRUE(DisplayCheck({stale, "wayland-0", ""}).reachable());  // Qt may go to Wayland
    EXPECT_TRUE(DisplayCheck({"", "", "offscreen"}).reachable());
}

TEST(DisplayCheck, ARunningXServerIsReachable) {
    const QString xvfb_program = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb_program.isEmpty()) GTEST_SKIP() << "needs Xvfb";
    QProcess xvfb;
    // With -displayfd 1 the server picks a free display number and writes it to standard output
    // once it is ready. Waiting for that output therefore also waits for the server, and "5\n"
    // becomes ":5" below.
    xvfb.start(xvfb_program, {"-displayfd", "1", "-screen", "0", "64x64x24", "-nolisten", "tcp"});
    ASSERT_TRUE(xvfb.waitForStarted(10000));
    ASSERT_TRUE(xvfb.waitForReadyRead(20000));
    const std::string display =
        ":" + QString::fromUtf8(xvfb.readAllStandardOutput()).trimmed().toStdString();
    // Held until released, so that a bare server does not reset before the next client comes.
    DisplayCheck held({display, "", "xcb"});
    EXPECT_TRUE(held.reachable());
    EXPECT_TRUE(DisplayCheck({display, "", ""}).reachable());
    // Connects before held lets go, so the server is never without a client. xcb_connect reports
    // failure through xcb_connection_has_error and not through a null pointer, hence the check
    // after the release.
    xcb_connection_t* next = xcb_connect(display.c_str(), nullptr);
    held.release();
    EXPECT_EQ(xcb_connection_has_error(next), 0);
    xcb_disconnect(next);
    xvfb.kill();
    xvfb.waitForFinished(10000);
}

TEST(DisplayCheck, MessageIsOneSentenceWithTheCommandToRunTheGame) {
    const std::string m = no_display_message("build/default/brassvale");
    EXPECT_EQ(m,
              "There is no display to open the game window on; run it under Xvfb with: "
              "xvfb-run -a -s '-screen 0 1080x1920x24' build/default/brassvale");
    EXPECT_EQ(m.find('\n'), std::string::npos);
}

}  // namespace
}  // namespace brassvale

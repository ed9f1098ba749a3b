#include "platform/display_check.h"

#include <gtest/gtest.h>

#include <string>

namespace brassvale {
namespace {

TEST(DisplayCheck, WindowOpensOnADisplayOrWhereQtDrawsWithoutOne) {
    struct Case {
        DisplayEnv env;
        bool available;
    };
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
    const std::string before = current_display_env(1, argv).qpa_platform;
    EXPECT_EQ(current_display_env(2, lone).qpa_platform, before);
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

#include "platform/display_check.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace brassvale {

DisplayEnv current_display_env(int argc, char** argv) {
    auto env = [](const char* name) {
        const char* v = std::getenv(name);
        return std::string(v ? v : "");
    };
    DisplayEnv e{env("DISPLAY"), env("WAYLAND_DISPLAY"), env("QT_QPA_PLATFORM")};
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "-platform") == 0) e.qpa_platform = argv[i + 1];
    return e;
}

bool display_available(const DisplayEnv& env) {
    if (!env.display.empty() || !env.wayland_display.empty()) return true;
    // Qt may be given a list of platforms to try ("wayland;xcb"); only the desktop ones need
    // a display server, the others draw on their own.
    const std::string& p = env.qpa_platform;
    if (p.empty()) return false;
    const bool desktop = p.rfind("xcb", 0) == 0 || p.rfind("wayland", 0) == 0;
    return !desktop;
}

DisplayCheck::DisplayCheck(const DisplayEnv& env) {
    const std::string& p = env.qpa_platform;
    const bool x_platform = p.empty() || p.rfind("xcb", 0) == 0;
    if (!x_platform || env.display.empty()) return;
    connection_ = xcb_connect(env.display.c_str(), nullptr);
    const bool reached = xcb_connection_has_error(connection_) == 0;
    if (!reached) release();
    // Left to choose, Qt may take a Wayland display instead.
    reachable_ = reached || (p.empty() && !env.wayland_display.empty());
}

DisplayCheck::~DisplayCheck() {
    release();
}

void DisplayCheck::release() {
    if (connection_ != nullptr) xcb_disconnect(connection_);
    connection_ = nullptr;
}

std::string no_display_message(const std::string& program) {
    return "There is no display to open the game window on; run it under Xvfb with: "
           "xvfb-run -a -s '-screen 0 1080x1920x24' " +
           program;
}

}  // namespace brassvale

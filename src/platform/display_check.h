#pragma once
// Whether there is anywhere to open the game's window. Without an X or Wayland display Qt's
// desktop platforms abort with a long message; the game says so in one sentence instead.

#include <string>

namespace brassvale {

struct DisplayEnv {
    std::string display;          // $DISPLAY
    std::string wayland_display;  // $WAYLAND_DISPLAY
    std::string qpa_platform;     // $QT_QPA_PLATFORM, or a -platform argument
};

// The environment of this process and its -platform argument, if any.
DisplayEnv current_display_env(int argc, char** argv);

// True when the window can open: a display is set, or Qt is told to draw without one
// (offscreen, a framebuffer, VNC).
bool display_available(const DisplayEnv& env);

// The one sentence printed when there is no display, naming the command that runs `program`
// under a virtual X server.
std::string no_display_message(const std::string& program);

}  // namespace brassvale

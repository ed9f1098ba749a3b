#pragma once
// Whether there is anywhere to open the game's window. Without an X or Wayland display, or with
// an X display that cannot be reached, Qt's desktop platforms abort with a long message; the game
// says so in one sentence instead.

#include <string>

struct xcb_connection_t;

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

// Whether the window's X display can be reached: with a stale $DISPLAY, or a server that has
// gone, the toolkit would abort with a misleading message. When it is the X platform that Qt will
// use, this connects to the X server to find out, and keeps the connection until released: a
// bare X server (Xvfb) resets when its last client leaves, and would refuse the toolkit's own
// connection while it does. Release it once the toolkit is connected.
class DisplayCheck {
  public:
    explicit DisplayCheck(const DisplayEnv& env);
    ~DisplayCheck();
    DisplayCheck(const DisplayCheck&) = delete;
    DisplayCheck& operator=(const DisplayCheck&) = delete;

    // False only for an X display that could not be reached.
    bool reachable() const { return reachable_; }
    // Lets the connection go.
    void release();

  private:
    xcb_connection_t* connection_ = nullptr;
    bool reachable_ = true;
};

// The one sentence printed when there is no display, naming the command that runs `program`
// under a virtual X server.
std::string no_display_message(const std::string& program);

}  // namespace brassvale

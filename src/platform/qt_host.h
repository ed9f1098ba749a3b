#pragma once
// The host the game runs on under Qt: the system clock, local time from Qt, the per-user data
// directory Qt names for the application, and quitting through the application's event loop.

#include "game/host.h"

namespace brassvale {

class QtHost : public Host {
  public:
    // The names that make the data directory end in ".../brassvale"; set them before the first
    // data_dir() (main() does, before anything else).
    static void set_application_names();

    double unix_time() override;
    LocalTime local_time() override;
    int utc_offset_minutes() override;
    // QStandardPaths' application data location, e.g. ~/.local/share/brassvale.
    std::filesystem::path data_dir() override;

    // The frame loop runs on while the window is hidden, so there is nothing to switch.
    void keep_ticking_when_paused() override { keeps_ticking_ = true; }
    // Off: closing the window no longer ends the program; the close request goes to the game.
    void set_auto_quit(bool on) override;
    // Ends the event loop once the current frame has finished.
    void quit() override;

    bool keeps_ticking() const { return keeps_ticking_; }

  private:
    bool keeps_ticking_ = false;
};

}  // namespace brassvale

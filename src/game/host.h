#pragma once
// What the model needs from the machine it runs on: the clock, the data directory, a writer
// that puts the save on the disk off the frame thread, and the frame loop's close handling. The
// game gets a real one; tests hand in a scripted one.

#include <filesystem>

#include "game/save_writer.h"

namespace brassvale {

struct LocalTime {
    int year = 1970;
    int month = 1;  // 1 to 12
    int day = 1;    // 1 to 31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int weekday = 4;  // 0 = Sunday
};

class Host {
  public:
    virtual ~Host() = default;

    // Wall-clock Unix time with fractions of a second.
    virtual double unix_time() = 0;
    // The local calendar date and time of day now.
    virtual LocalTime local_time() = 0;
    // Minutes that local time is ahead of UTC.
    virtual int utc_offset_minutes() = 0;
    // The per-user data directory; the save lives there. Need not exist yet.
    virtual std::filesystem::path data_dir() = 0;

    // Keep calling the model's tick while the window's frame updates are paused.
    virtual void keep_ticking_when_paused() {}
    // Whether a close request quits by itself (the game turns this off to save first).
    virtual void set_auto_quit(bool) {}
    // Ends the program once the current frame is done.
    virtual void quit() {}

    // Writes the save file on a thread of its own. One per host, so that whatever reads the
    // file can first wait for the writes under way.
    SaveWriter& save_writer() { return save_writer_; }
    const SaveWriter& save_writer() const { return save_writer_; }

  private:
    SaveWriter save_writer_;
};

// The standard-library host: system clock, the C library's local time, and
// $XDG_DATA_HOME/brassvale or ~/.local/share/brassvale.
class SystemHost : public Host {
  public:
    double unix_time() override;
    LocalTime local_time() override;
    int utc_offset_minutes() override;
    std::filesystem::path data_dir() override;
};

}  // namespace brassvale

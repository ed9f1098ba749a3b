#pragma once
// A scripted host for tests: a clock that only moves when told, a chosen local date and UTC
// offset, and a private data directory that is removed afterwards.

#include <filesystem>
#include <string>

#include "game/host.h"

namespace brassvale::testing {

class FakeHost : public Host {
  public:
    FakeHost();
    ~FakeHost() override;
    FakeHost(const FakeHost&) = delete;
    FakeHost& operator=(const FakeHost&) = delete;

    double now = 1767225600.0;  // 2026-01-01 00:00:00 UTC, a Thursday
    int offset_minutes = 0;
    std::filesystem::path dir;
    int quit_calls = 0;
    int keep_ticking_calls = 0;
    bool auto_quit = true;

    double unix_time() override { return now; }
    // Local time is derived from now and offset_minutes, so tests set one clock.
    LocalTime local_time() override;
    int utc_offset_minutes() override { return offset_minutes; }
    std::filesystem::path data_dir() override { return dir; }
    void keep_ticking_when_paused() override { ++keep_ticking_calls; }
    void set_auto_quit(bool on) override { auto_quit = on; }
    void quit() override { ++quit_calls; }

    // Unix seconds of a UTC calendar time.
    static double utc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    // The save file's path and text helpers. Each first waits for the writes under way, so that
    // a test sees on the disk what the game last saved.
    std::filesystem::path save_file() const {
        save_writer().wait();
        return dir / "brassvale.json";
    }
    void write_save(const std::string& text) const;
    std::string read_save() const;
};

}  // namespace brassvale::testing

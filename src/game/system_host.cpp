// The host built from the standard and C libraries alone.
#include <chrono>
#include <cstdlib>
#include <ctime>

#include "game/host.h"

namespace brassvale {

// The wall clock, in seconds with a fraction; it can jump when the system time is set.
double SystemHost::unix_time() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration<double>(now).count();
}

LocalTime SystemHost::local_time() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    // The C library counts years from 1900 and months from 0, so 125 and 0 become 2025 and 1.
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour,
            tm.tm_min,         tm.tm_sec,     tm.tm_wday};
}

int SystemHost::utc_offset_minutes() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    // The offset is in seconds east of UTC: 7200 gives 120, -12600 gives -210.
    return static_cast<int>(tm.tm_gmtoff / 60);
}

std::filesystem::path SystemHost::data_dir() {
    // A variable that is set but empty counts as unset.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "brassvale";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "brassvale";
    return std::filesystem::current_path() / "brassvale-data";
}

}  // namespace brassvale

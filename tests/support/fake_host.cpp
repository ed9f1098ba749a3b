/*
 * Gives tests a host with a clock they set and a private directory for the save file. Local time
 * is worked out from the now and offset_minutes fields by plain arithmetic, so the machine's time
 * zone plays no part. The two calendar helpers are inverses of each other: utc turns a date into
 * seconds for the clock, and local_time turns the clock back into a date. The directory lives
 * exactly as long as the object.
 */
#include "support/fake_host.h"

#include <unistd.h>
#include <atomic>
#include <cmath>
#include <fstream>
#include <sstream>

namespace brassvale::testing {

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date (Howard Hinnant's algorithm).
int64_t days_from_civil(int64_t y, unsigned m, unsigned d) {
    // Years run from March here, so January and February belong to the year before and a leap day
    // comes last.
    y -= m <= 2;
    // Rounds down for negative years too, which keeps yoe within 0 to 399.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    // The -3 becomes a huge unsigned number, but the sum wraps round to m - 3: March is 0,
    // February 11.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1970-01-01, era 4 gives 584388 days and doe is 135080; together they make 719468, so the
    // result is 0.
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void civil_from_days(int64_t z, int& y, int& m, int& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days first, so that dividing by 365 gives whole years.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // Undoes the March start: day 0 has yoe 369 in era 4, which is 1969, and January adds the one
    // that makes 1970.
    y = static_cast<int>(static_cast<int64_t>(yoe) + era * 400 + (m <= 2));
}

}  // namespace

FakeHost::FakeHost() {
    // Tells hosts within one process apart; the process id does so between test programs running
    // side by side.
    static std::atomic<int> serial{0};
    dir = std::filesystem::temp_directory_path() /
          ("brassvale-test-" + std::to_string(getpid()) + "-" + std::to_string(serial++));
    // An earlier process with the same id may have left its directory behind.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
}

FakeHost::~FakeHost() {
    // Errors go into this code instead of being thrown, as an exception leaving a destructor would
    // end the program.
    std::error_code ignored;
    // A test may have taken away write permission, without which the directory's contents could
    // not be removed.
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(dir, ignored);
}

LocalTime FakeHost::local_time() {
    const auto local = static_cast<int64_t>(std::floor(now)) + offset_minutes * 60;
    int64_t days = local / 86400;
    int64_t secs = local % 86400;
    // Division truncates toward zero, so times before 1970 need a borrow: -1 becomes day -1,
    // second 86399, which is 23:59:59.
    if (secs < 0) {
        secs += 86400;
        days -= 1;
    }
    LocalTime t;
    civil_from_days(days, t.year, t.month, t.day);
    t.hour = static_cast<int>(secs / 3600);
    t.minute = static_cast<int>(secs / 60 % 60);
    t.second = static_cast<int>(secs % 60);
    // Sunday is 0. Day 0 gives 11 % 7 = 4; adding 11 instead of 4 keeps negative days in range, so
    // day -1 gives 3.
    t.weekday = static_cast<int>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
    return t;
}

double FakeHost::utc(int year, int month, int day, int hour, int minute, int second) {
    return static_cast<double>(
        days_from_civil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * 86400 +
        hour * 3600 + minute * 60 + second);
}

void FakeHost::write_save(const std::string& text) const {
    std::ofstream out(save_file(), std::ios::binary | std::ios::trunc);
    out << text;
}

// A save that does not exist reads as an empty string, just like an empty one.
std::string FakeHost::read_save() const {
    std::ifstream in(save_file(), std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

}  // namespace brassvale::testing

#pragma once
// The player's records: a bounded history of the income and the all-time gold, sampled every
// few minutes of play and on each return, thinned as it ages; the past delves; and the best
// values. Plain data and free functions, so the rules can be tested without a model.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <vector>

namespace brassvale {

// One sample of the history.
struct RecordPoint {
    int64_t t = 0;    // Unix seconds
    double gps = 0;   // gold per second at the time
    double gold = 0;  // all-time gold at the time
    bool operator==(const RecordPoint&) const = default;
};

// One delve deeper, as it was made.
struct DelveRecord {
    int64_t at = 0;     // Unix seconds of the delve
    int64_t run = -1;   // seconds since the run began; -1 when that is not known
    int64_t runes = 0;  // runestones gained
    double gold = 0;    // all-time gold at the time
    bool operator==(const DelveRecord&) const = default;
};

struct Records {
    std::vector<RecordPoint> history;  // oldest first, times strictly rising
    std::vector<DelveRecord> delves;   // oldest first, the newest MAX_DELVES
    double best_gps = 0;               // the most gold per second ever seen
    int64_t fastest_delve = 0;         // seconds of the shortest known run; 0 for none
    int64_t run_start = 0;             // Unix seconds the current run began; 0 when not known
    bool operator==(const Records&) const = default;
};

namespace records {

// Seconds of play between two samples.
inline constexpr double SAMPLE_EVERY = 300;
// The most samples kept: the oldest go first once thinning alone cannot keep within it.
inline constexpr size_t MAX_POINTS = 2000;
inline constexpr size_t MAX_DELVES = 100;

// How finely the history is kept, by age: the last day keeps a sample per five minutes, the
// week one per half hour, the month one per two hours, anything older one per day. Each slot
// is a whole number of the finer ones, so slots merge as they age and never split.
struct Tier {
    int64_t age;   // for samples up to this many seconds old
    int64_t slot;  // seconds of the slot that keeps one sample
};
inline constexpr Tier TIERS[] = {
    {86400, 300},
    {7 * 86400, 1800},
    {31 * 86400, 7200},
};
inline constexpr int64_t OLD_SLOT = 86400;

// The slot for a sample this many seconds old.
int64_t slot_for_age(int64_t age);

// Adds a sample at Unix time now (ignored when now is not after 0). Samples stamped at or
// after now (a clock set back) go first. The history is thinned afterwards, and the best income
// follows the sample.
void sample(Records& r, int64_t now, double gps, double gold);

// Keeps the newest sample of each slot (slots as the samples' ages at now ask), then drops the
// oldest beyond MAX_POINTS. The newest sample always stays.
void thin(std::vector<RecordPoint>& history, int64_t now);

// Notes a delve of runes runestones at Unix time now, with the all-time gold then, and starts
// the next run's clock.
void note_delve(Records& r, int64_t now, int64_t runes, double gold);

// The save's "records" object.
nlohmann::json to_json(const Records& r);
// Records from the save's "records" value. A part that is damaged (the wrong type, a sample
// out of order, a value that is not a finite number at or above 0) is dropped whole, the other
// parts kept; nullptr or anything but an object gives empty records.
Records from_json(const nlohmann::json* v);

}  // namespace records
}  // namespace brassvale

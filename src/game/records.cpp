// The player's records: sampling and thinning the history, noting delves, the save's "records"
// object, and where the model feeds them.
#include "game/records.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "game/convert.h"
#include "game/game.h"
#include "game/save_json.h"

namespace brassvale {

using nlohmann::json;

namespace records {
namespace {

// Thinning relies on this: samples that share a fine slot still share the coarser one they age
// into. The ratios are 1800/300 = 6, 7200/1800 = 4 and 86400/7200 = 12.
static_assert(TIERS[1].slot % TIERS[0].slot == 0 && TIERS[2].slot % TIERS[1].slot == 0 &&
                  OLD_SLOT % TIERS[2].slot == 0,
              "each slot is a whole number of the finer ones");

// Six significant digits are more than a graph can show, and keep the save's samples short.
double six_digits(double v) {
    if (!std::isfinite(v) || v == 0) return save_json::finite(v);
    char text[32];
    // One digit before the point and five after: 1234567 becomes "1.23457e+06" and reads back as
    // 1234570.
    std::snprintf(text, sizeof text, "%.5e", v);
    return saturate_finite(std::strtod(text, nullptr));
}

// A finite number at or above 0.
std::optional<double> as_amount(const json& v) {
    const std::optional<double> d = save_json::as_real(v);
    if (!d || *d < 0) return std::nullopt;
    return d;
}

std::optional<int64_t> as_count(const json& v, int64_t least = 0) {
    const std::optional<int64_t> n = save_json::as_int(v);
    if (!n || *n < least) return std::nullopt;
    return n;
}

// One bad entry refuses the whole history, and from_json then uses an empty one. The checks run
// before the cut to MAX_POINTS, so a bad entry among the oldest counts too.
std::optional<std::vector<RecordPoint>> history_from_json(const json& v) {
    if (!v.is_array()) return std::nullopt;
    std::vector<RecordPoint> history;
    for (const json& e : v) {
        if (!e.is_array() || e.size() != 3) return std::nullopt;
        const auto t = as_count(e[0], 1);
        const auto gps = as_amount(e[1]);
        const auto gold = as_amount(e[2]);
        if (!t || !gps || !gold) return std::nullopt;
        if (!history.empty() && *t <= history.back().t) return std::nullopt;
        history.push_back({*t, *gps, *gold});
    }
    if (history.size() > MAX_POINTS)
        history.erase(history.begin(), history.end() - static_cast<std::ptrdiff_t>(MAX_POINTS));
    return history;
}

std::optional<std::vector<DelveRecord>> delves_from_json(const json& v) {
    if (!v.is_array()) return std::nullopt;
    std::vector<DelveRecord> delves;
    for (const json& e : v) {
        if (!e.is_array() || e.size() != 4) return std::nullopt;
        const auto at = as_count(e[0]);
        // -1 marks a run of unknown length, so it must pass here.
        const auto run = as_count(e[1], -1);
        const auto runes = as_count(e[2]);
        const auto gold = as_amount(e[3]);
        if (!at || !run || !runes || !gold) return std::nullopt;
        delves.push_back({*at, *run, *runes, *gold});
    }
    if (delves.size() > MAX_DELVES)
        delves.erase(delves.begin(), delves.end() - static_cast<std::ptrdiff_t>(MAX_DELVES));
    return delves;
}

}  // namespace

// TIERS goes from young to old, so the first match is the finest slot. Limits are inclusive: an
// age of 86400 gives 300, 86401 gives 1800. A negative age lands in the first tier.
int64_t slot_for_age(int64_t age) {
    for (const Tier& tier : TIERS) {
        if (age <= tier.age) return tier.slot;
    }
    return OLD_SLOT;
}

void thin(std::vector<RecordPoint>& history, int64_t now) {
    // A sample stays when the next one lies in a later slot of its own size.
    size_t kept = 0;
    for (size_t i = 0; i < history.size(); ++i) {
        const bool newest = i + 1 == history.size();
        if (!newest) {
            const int64_t slot = slot_for_age(now - history[i].t);
            // Looking one sample ahead is enough because times rise: if a later sample shares the
            // slot, the next one does. At two days old the slot is 1800, so of times 3600 and
            // 5000, both in slot 2, the first goes.
            if (history[i].t / slot == history[i + 1].t / slot) continue;
        }
        // Compacts in place: kept never passes i, so history[i + 1] is still unmoved when the test
        // above reads it.
        history[kept++] = history[i];
    }
    history.resize(kept);
    if (history.size() > MAX_POINTS)
        history.erase(history.begin(), history.end() - static_cast<std::ptrdiff_t>(MAX_POINTS));
}

void sample(Records& r, int64_t now, double gps, double gold) {
    if (now <= 0) return;
    auto& h = r.history;
    // Times rise, so the first match starts a tail to cut. A sample stamped exactly now is
    // replaced, which keeps times strictly rising after the push.
    h.erase(std::find_if(h.begin(), h.end(), [now](const RecordPoint& p) { return p.t >= now; }),
            h.end());
    h.push_back({now, six_digits(std::max(gps, 0.0)), six_digits(std::max(gold, 0.0))});
    thin(h, now);
    r.best_gps = std::max(r.best_gps, save_json::finite(gps));
}

void note_delve(Records& r, int64_t now, int64_t runes, double gold) {
    // Worked out before run_start is overwritten below. A start of 1000 and a now of 4600 give
    // 3600; an unknown start, or one later than now, gives -1.
    const int64_t run = r.run_start > 0 && now >= r.run_start ? now - r.run_start : -1;
    r.delves.push_back({std::max<int64_t>(now, 0), run, std::max<int64_t>(runes, 0),
                        std::max(save_json::finite(gold), 0.0)});
    if (r.delves.size() > MAX_DELVES) r.delves.erase(r.delves.begin());
    // A run of 0 seconds stays out, because 0 in fastest_delve means none.
    if (run > 0 && (r.fastest_delve == 0 || run < r.fastest_delve)) r.fastest_delve = run;
    r.run_start = std::max<int64_t>(now, 0);
}

// Entries are bare arrays, so the order of their values must match what history_from_json and
// delves_from_json expect.
json to_json(const Records& r) {
    json history = json::array();
    for (const RecordPoint& p : r.history)
        history.push_back(json::array({p.t, save_json::finite(p.gps), save_json::finite(p.gold)}));
    json delves = json::array();
    for (const DelveRecord& d : r.delves)
        delves.push_back(json::array({d.at, d.run, d.runes, save_json::finite(d.gold)}));
    return {{"history", std::move(history)},
            {"delves", std::move(delves)},
            {"best_gps", save_json::finite(r.best_gps)},
            {"fastest_delve", r.fastest_delve},
            {"run_start", r.run_start}};
}

Records from_json(const json* v) {
    Records r;
    if (v == nullptr || !v->is_object()) return r;
    if (const json* h = save_json::member(*v, "history")) {
        r.history = history_from_json(*h).value_or(std::vector<RecordPoint>{});
    }
    if (const json* d = save_json::member(*v, "delves")) {
        r.delves = delves_from_json(*d).value_or(std::vector<DelveRecord>{});
    }
    if (const json* b = save_json::member(*v, "best_gps")) r.best_gps = as_amount(*b).value_or(0);
    // Taken as stored, not worked out from delves, which may no longer hold the run that set it.
    if (const json* f = save_json::member(*v, "fastest_delve"))
        r.fastest_delve = as_count(*f).value_or(0);
    if (const json* s = save_json::member(*v, "run_start")) r.run_start = as_count(*s).value_or(0);
    return r;
}

}  // namespace records

void Game::_tick_records(double delta, double gps_now) {
    // Checked on each call, so a peak between two samples still counts.
    if (gps_now > records.best_gps) records.best_gps = saturate_finite(gps_now);
    _records_t += delta;
    if (_records_t < records::SAMPLE_EVERY) return;
    // Time beyond SAMPLE_EVERY is not carried over, so one long delta yields one sample.
    _records_t = 0;
    _sample_records();
}

void Game::_sample_records() {
    const int64_t now = trunc_to_int(host_.unix_time());
    // A run whose start is not known yet began, at the latest, a play time ago; before the
    // first delve that is a fair start.
    if (records.run_start == 0 && delves == 0) {
        // The floor is 1 because 0 would mean unknown. A now of 1000000 after 7200 seconds of play
        // gives 992800.
        records.run_start = std::max<int64_t>(now - trunc_to_int(play_time), 1);
    }
    records::sample(records, now, gps(), all_time_gold);
}

// Sampling comes first because it may fill in the run_start that note_delve measures from.
void Game::_record_delve(int64_t gain) {
    _sample_records();
    records::note_delve(records, trunc_to_int(host_.unix_time()), gain, all_time_gold);
}

}  // namespace brassvale

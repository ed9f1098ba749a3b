// Statistics read by name, the achievement check, and the daily and weekly quests.
#include <algorithm>
#include <cstdio>
#include <limits>

#include "fmt/fmt.h"
#include "game/convert.h"
#include "game/game.h"

namespace brassvale {

namespace {

constexpr int64_t DAY = 86400;

// Floor division: dates before 1970 still fall on the right day.
int64_t floor_div(int64_t a, int64_t b) {
    const int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// The calendar date of a day count since 1970-01-01 (Howard Hinnant's days-to-civil).
std::string date_of_day(int64_t z) {
    z += 719468;
    const int64_t era = floor_div(z, 146097);
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t d = doy - (153 * mp + 2) / 5 + 1;
    const int64_t m = mp < 10 ? mp + 3 : mp - 9;
    const int64_t y = yoe + era * 400 + (m <= 2 ? 1 : 0);
    char text[80];
    std::snprintf(text, sizeof text, "%04lld-%02lld-%02lld", static_cast<long long>(y),
                  static_cast<long long>(m), static_cast<long long>(d));
    return text;
}

std::string fill_target(std::string_view format, int64_t n) {
    std::string text(format);
    const auto at = text.find("%s");
    if (at != std::string::npos) text.replace(at, 2, Fmt::num(static_cast<double>(n)));
    return text;
}

bool listed(const QuestList& list, const std::shared_ptr<Quest>& q) {
    return std::find(list.begin(), list.end(), q) != list.end();
}

}  // namespace

double Game::stat_value(std::string_view stat) const {
    if (stat == "all_time_gold") return all_time_gold;
    if (stat == "buildings") return static_cast<double>(total_buildings());
    if (stat == "building_types") {
        const auto types = std::count_if(BUILDINGS.begin(), BUILDINGS.end(),
                                         [&](const BuildingDef& b) { return count(b.id) > 0; });
        return static_cast<double>(types);
    }
    if (stat == "gems_earned") return static_cast<double>(gems_earned);
    if (stat == "hammers") return static_cast<double>(hammers_owned);
    if (stat == "artifact_levels") {
        // Summed as reals: a damaged save cannot overflow the count.
        double sum = 0;
        for (const auto& [id, lv] : artifact_levels)
            sum += static_cast<double>(lv);
        return sum;
    }
    if (stat == "level") return static_cast<double>(level);
    if (stat == "delves") return static_cast<double>(delves);
    const auto it = find_id(stats, stat);
    return it == stats.end() ? 0.0 : static_cast<double>(it->second);
}

void Game::_check_achievements() {
    // One pass in table order: an unlock's gems can already satisfy a later gem row.
    for (const AchievementDef& a : ACHIEVEMENTS) {
        if (find_id(achievements, a.id) != achievements.end()) continue;
        if (stat_value(a.stat) < a.n) continue;
        achievements.emplace(std::string(a.id), true);
        add_gems(5);
        achievement_unlocked.fire(std::string(a.name));
    }
}

std::string Game::_today_key() {
    const LocalTime t = host_.local_time();
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", t.year, t.month, t.day);
    return text;
}

std::string Game::_week_key() {
    // The local date of this week's Monday: shift to local time, then walk back to Monday.
    const int64_t offset = static_cast<int64_t>(host_.utc_offset_minutes()) * 60;
    const int64_t local = add_saturated(trunc_to_int(host_.unix_time()), offset);
    const int64_t day = floor_div(local, DAY);
    const int64_t weekday = ((day + 4) % 7 + 7) % 7;  // 1970-01-01 was a Thursday; 0 = Sunday
    return date_of_day(day - (weekday + 6) % 7);
}

QuestList Game::_roll_quests(bool weekly) {
    auto deck = QUEST_TEMPLATES;
    rng.shuffle(deck);
    // The first three of the shuffled deck, so the three quests count different statistics.
    QuestList drawn;
    drawn.reserve(3);
    for (size_t i = 0; i < 3; ++i) {
        const QuestTemplate& t = deck[i];
        auto q = std::make_shared<Quest>();
        q->stat = std::string(t.stat);
        q->n = rng.randi_range(t.lo, t.hi) * (weekly ? WEEKLY_X : 1);
        q->text = fill_target(t.text, q->n);
        q->base = trunc_to_int(stat_value(t.stat));
        q->gems = weekly ? 25 : rng.randi_range(4, 8);
        q->runes = weekly ? 1 : 0;
        drawn.push_back(std::move(q));
    }
    return drawn;
}

void Game::refresh_quests() {
    bool drawn = false;
    std::string today = _today_key();
    if (quests.daily_key != today) {
        quests.daily_key = std::move(today);
        quests.daily = _roll_quests(false);
        drawn = true;
    }
    std::string week = _week_key();
    if (quests.weekly_key != week) {
        quests.weekly_key = std::move(week);
        quests.weekly = _roll_quests(true);
        drawn = true;
    }
    if (drawn) quests_changed.fire();
}

int64_t Game::quest_progress(const Quest& q) const {
    const int64_t now = trunc_to_int(stat_value(q.stat));
    if (q.n <= 0 || now <= q.base) return 0;
    // The difference of two saved counts can exceed the integer range; compare it unsigned.
    const uint64_t gained = static_cast<uint64_t>(now) - static_cast<uint64_t>(q.base);
    return gained >= static_cast<uint64_t>(q.n) ? q.n : static_cast<int64_t>(gained);
}

bool Game::quest_done(const Quest& q) const {
    return !q.claimed && quest_progress(q) >= q.n;
}

bool Game::claim_quest(const std::shared_ptr<Quest>& q) {
    const std::shared_ptr<Quest> keep = q;
    if (!keep || !(listed(quests.daily, keep) || listed(quests.weekly, keep))) return false;
    if (!quest_done(*keep)) return false;
    keep->claimed = true;
    add_gems(keep->gems);
    // Straight to the purse: runestones_earned stays, so the next delve's gain is not lowered.
    if (keep->runes > 0) runestones = add_saturated(runestones, keep->runes);
    add_xp(keep->runes > 0 ? 150 : 50);
    add_stat("quests", 1);
    quests_changed.fire();
    changed.fire();
    _check_achievements();
    return true;
}

int64_t Game::quests_ready() const {
    int64_t ready = 0;
    for (const QuestList* list : {&quests.daily, &quests.weekly})
        for (const auto& q : *list)
            if (q && quest_done(*q)) ++ready;
    return ready;
}

}  // namespace brassvale

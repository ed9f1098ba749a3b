// Daily and weekly quests: the date keys, the draw, progress from the base, and claiming.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/game.h"
#include "support/draws.h"
#include "support/fake_host.h"
#include "support/signal_log.h"
#include "support/started_game.h"

namespace brassvale {
namespace {

using testing::Draws;
using testing::FakeHost;
using testing::SignalLog;
using Lines = std::vector<std::string>;

// Shuffle draws that leave the templates in table order: at step i, j = floor(0.99 x (i + 1)) = i.
constexpr std::initializer_list<double> KEEP_ORDER = {0.99, 0.99, 0.99, 0.99, 0.99, 0.99, 0.99};

// Fixture for tests that need a game already started. It works through the inherited host, draws,
// log and game: host sets the clock, draws scripts the chance values, and log lists the signals in
// the order they fired.
class QuestsTest : public testing::StartedGame {
  protected:
    // Builds a quest that belongs to no list yet. A test has to put it in game.quests.daily or
    // weekly before claim_quest will accept it. The list then shares the same object, so a claim
    // shows in the test's own pointer.
    std::shared_ptr<Quest> quest(std::string stat, int64_t n, int64_t base, int64_t gems,
                                 int64_t runes) {
        auto q = std::make_shared<Quest>();
        q->stat = std::move(stat);
        q->text = "a quest";
        q->n = n;
        q->base = base;
        q->gems = gems;
        q->runes = runes;
        return q;
    }
};

// One row of the week table. The time is a double so that a row can sit a fraction of a second
// before midnight, and the offset is in minutes, positive east of UTC.
struct WeekCase {
    const char* what;
    double utc;
    int offset_minutes;
    const char* key;
};

// The offset is applied before the weekday is taken. Sunday 2026-01-04 23:30 UTC plus 60 minutes
// is Monday 00:30, so the key is 2026-01-05; without the offset it would be 2025-12-29.
TEST_F(QuestsTest, WeekKeyIsTheLocalMonday) {
    const std::vector<WeekCase> cases = {
        {"a Sunday, back six days into the old year", FakeHost::utc(2026, 1, 4, 12), 0,
         "2025-12-29"},
        {"a Monday, its own date", FakeHost::utc(2026, 1, 5, 0, 0, 0), 0, "2026-01-05"},
        {"a Thursday across the year boundary", FakeHost::utc(2026, 1, 1, 9), 0, "2025-12-29"},
        {"the last half second of a Sunday", FakeHost::utc(2026, 1, 5) - 0.5, 0, "2025-12-29"},
        {"Sunday in UTC, already Monday an hour east", FakeHost::utc(2026, 1, 4, 23, 30), 60,
         "2026-01-05"},
        {"Monday in UTC, still Sunday five hours west", FakeHost::utc(2026, 1, 5, 3), -300,
         "2025-12-29"},
        {"a Sunday in a leap year", FakeHost::utc(2024, 3, 3, 18), 0, "2024-02-26"},
        {"the leap day", FakeHost::utc(2024, 2, 29, 8), 0, "2024-02-26"},
        {"a Saturday across a month end", FakeHost::utc(2025, 11, 1, 20), 0, "2025-10-27"},
        {"before 1970", FakeHost::utc(1969, 12, 31, 12), 0, "1969-12-29"},
        {"half past midnight on a Monday in India", FakeHost::utc(2026, 1, 4, 19), 330,
         "2026-01-05"},
    };
    for (const WeekCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row sets both the clock and the offset, so nothing carries over from the row
        // before.
        host.now = c.utc;
        host.offset_minutes = c.offset_minutes;
        EXPECT_EQ(game._week_key(), c.key);
    }
}

TEST_F(QuestsTest, TodayKeyIsTheLocalDate) {
    host.now = FakeHost::utc(2026, 1, 1, 0, 30);
    EXPECT_EQ(game._today_key(), "2026-01-01");
    // 00:30 less an hour is 23:30 on the day before, which here also changes the month and the
    // year.
    host.offset_minutes = -60;
    EXPECT_EQ(game._today_key(), "2025-12-31");
    // 22:59:59 plus an hour is 23:59:59, the last second that still belongs to the 9th.
    host.now = FakeHost::utc(2026, 3, 9, 22, 59, 59);
    host.offset_minutes = 60;
    EXPECT_EQ(game._today_key(), "2026-03-09");
}

TEST_F(QuestsTest, DailyDrawTakesTheFirstThreeShuffledTemplates) {
    // A count other than zero, set before the draw, shows that the base is copied from the
    // statistic at that moment; a base left at its default would not be 12.
    game.stats["perfects"] = 12;
    draws.push(KEEP_ORDER);
    // The values are taken in pairs, target first. For gems, 0.99 gives 4 + floor(0.99 x 5) = 8,
    // 0.0 gives 4 and 0.5 gives 6.
    draws.push({0.0, 0.99, 0.99, 0.0, 0.5, 0.5});  // target and gems of each quest
    const QuestList daily = game._roll_quests(false);
    // An assertion that stops the test, since the lines below index three quests.
    ASSERT_EQ(daily.size(), 3u);
    EXPECT_EQ(daily[0]->stat, "taps");
    EXPECT_EQ(daily[0]->n, 400);
    EXPECT_EQ(daily[0]->text, "Strike the anvil 400 times");
    EXPECT_EQ(daily[0]->gems, 8);
    EXPECT_EQ(daily[1]->stat, "perfects");
    EXPECT_EQ(daily[1]->n, 90);
    EXPECT_EQ(daily[1]->base, 12);
    EXPECT_EQ(daily[1]->text, "Land 90 perfect strikes");
    EXPECT_EQ(daily[1]->gems, 4);
    EXPECT_EQ(daily[2]->stat, "crits");
    EXPECT_EQ(daily[2]->n, 35);
    EXPECT_EQ(daily[2]->gems, 6);
    for (const auto& q : daily) {
        EXPECT_EQ(q->runes, 0);
        EXPECT_FALSE(q->claimed);
    }
    // An empty script proves the number of draws: seven for the shuffle and two for each quest.
    // One draw more or less would shift every value after it.
    EXPECT_EQ(draws.left(), 0u);
}

TEST_F(QuestsTest, ShuffleDecidesTheTemplates) {
    // Every swap with the front: the deck comes out as perfects, crits, contracts, ..., taps.
    draws.push({0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0});
    // With every j = 0, the first step sends taps to the back and each later one drops the current
    // front just before it, so the deck turns by one place. These six draws then give each quest
    // its lowest target, 2 for contracts.
    draws.push({0.0, 0.0, 0.0, 0.0, 0.0, 0.0});
    const QuestList daily = game._roll_quests(false);
    EXPECT_EQ(daily[0]->stat, "perfects");
    EXPECT_EQ(daily[1]->stat, "crits");
    EXPECT_EQ(daily[2]->stat, "contracts");
    EXPECT_EQ(daily[2]->text, "Deliver 2 contracts");
}

// The weekly target is the daily one times six: taps at its lowest is 400 x 6 = 2400. The text
// shortens that to 2.40K while n keeps the exact count.
TEST_F(QuestsTest, WeeklyDrawIsSixTimesWithFixedPay) {
    draws.push(KEEP_ORDER);
    draws.push({0.0, 0.0, 0.99});  // targets only: weekly gems are fixed
    const QuestList weekly = game._roll_quests(true);
    EXPECT_EQ(weekly[0]->n, 2400);
    EXPECT_EQ(weekly[0]->text, "Strike the anvil 2.40K times");
    EXPECT_EQ(weekly[1]->n, 240);
    EXPECT_EQ(weekly[2]->n, 300);
    for (const auto& q : weekly) {
        EXPECT_EQ(q->gems, 25);
        EXPECT_EQ(q->runes, 1);
    }
    EXPECT_EQ(draws.left(), 0u);
}

// Uses no fixture, because the statistics and the handler must be in place before start() makes
// the draw. Both lists are drawn but the signal fires once.
TEST(QuestStart, FirstStartDrawsAllSixWithTheStatisticsThen) {
    FakeHost host;
    Game game(host);
    game.stats["taps"] = 70;
    game.stats["ingots"] = 3;
    int drawn = 0;
    game.quests_changed.connect([&] { ++drawn; });
    game.start();
    EXPECT_EQ(drawn, 1);
    EXPECT_EQ(game.quests.daily_key, "2026-01-01");
    EXPECT_EQ(game.quests.weekly_key, "2025-12-29");
    for (const QuestList* list : {&game.quests.daily, &game.quests.weekly}) {
        ASSERT_EQ(list->size(), 3u);
        std::set<std::string> stats;
        for (const auto& q : *list) {
            stats.insert(q->stat);
            // The base equals the statistic at the draw, so earlier play earns nothing towards a
            // new quest.
            EXPECT_EQ(q->base, game.stats[q->stat]);
            EXPECT_EQ(game.quest_progress(*q), 0);
        }
        EXPECT_EQ(stats.size(), 3u);  // three different statistics
    }
}

TEST_F(QuestsTest, RefreshRedrawsOnlyWhatMovedOn) {
    // The lists hold shared pointers, so comparing them compares identity: a redraw counts as
    // different even if it picks the same templates. These copies also keep the old quests alive,
    // so a new one cannot take an old address.
    const QuestList daily = game.quests.daily;
    const QuestList weekly = game.quests.weekly;
    // A fresh Random goes back to its default source, since no draws are scripted for the
    // refreshes below.
    game.rng = Random();

    game.refresh_quests();  // same day
    EXPECT_EQ(game.quests.daily, daily);
    EXPECT_TRUE(log.lines.empty());

    host.now += 86400;  // Friday: a new day, the same week
    game.refresh_quests();
    EXPECT_NE(game.quests.daily, daily);
    EXPECT_EQ(game.quests.daily_key, "2026-01-02");
    EXPECT_EQ(game.quests.weekly, weekly);
    EXPECT_EQ(log.lines, Lines{"quests_changed"});

    log.lines.clear();
    // On a Monday the day key and the week key are the same date, so both lists are redrawn in one
    // call.
    host.now = FakeHost::utc(2026, 1, 5, 0, 0, 5);  // Monday
    game.refresh_quests();
    EXPECT_NE(game.quests.weekly, weekly);
    EXPECT_EQ(game.quests.weekly_key, "2026-01-05");
    EXPECT_EQ(game.quests.daily_key, "2026-01-05");
    EXPECT_EQ(log.lines, Lines{"quests_changed"});  // once for both
}

// Progress is the statistic less the base, held between 0 and n: 5499 - 5000 = 499, while 90000 -
// 5000 = 85000 is cut to 500.
TEST_F(QuestsTest, ProgressCountsFromTheBaseAndStaysInRange) {
    game.stats["taps"] = 5000;
    const auto q = quest("taps", 500, 5000, 5, 0);
    EXPECT_EQ(game.quest_progress(*q), 0);
    EXPECT_FALSE(game.quest_done(*q));
    game.stats["taps"] = 5499;
    EXPECT_EQ(game.quest_progress(*q), 499);
    EXPECT_FALSE(game.quest_done(*q));
    game.stats["taps"] = 5500;
    EXPECT_TRUE(game.quest_done(*q));
    game.stats["taps"] = 90000;
    EXPECT_EQ(game.quest_progress(*q), 500);
    game.stats["taps"] = 10;  // below the base, as after a damaged save
    EXPECT_EQ(game.quest_progress(*q), 0);
}

// The largest count less the smallest base does not fit in 64 bits, and signed overflow is
// undefined, so the difference has to saturate before it is cut to n. A statistic that does not
// exist counts as 0.
TEST_F(QuestsTest, ProgressSaturatesAtExtremeCounts) {
    game.stats["taps"] = std::numeric_limits<int64_t>::max();
    const auto q = quest("taps", 500, std::numeric_limits<int64_t>::min(), 5, 0);
    EXPECT_EQ(game.quest_progress(*q), 500);
    const auto missing = quest("no_such_stat", 3, 0, 5, 0);
    EXPECT_EQ(game.quest_progress(*missing), 0);
}

TEST_F(QuestsTest, DailyClaimPaysGemsAndXp) {
    const auto q = quest("taps", 10, 0, 6, 0);
    game.quests.daily = {q};
    game.stats["taps"] = 10;
    const int64_t runestones = game.runestones;
    EXPECT_EQ(game.quests_ready(), 1);
    EXPECT_TRUE(game.claim_quest(q));
    EXPECT_TRUE(q->claimed);
    EXPECT_EQ(game.gems, 6);
    // A daily claim gives 50 XP, short of the 60 that the first level takes, so no level_up
    // appears in the log.
    EXPECT_DOUBLE_EQ(game.xp, 50);
    EXPECT_EQ(game.runestones, runestones);
    EXPECT_EQ(game.stats["quests"], 1);
    EXPECT_EQ(log.lines, (Lines{"quests_changed", "changed"}));
    EXPECT_EQ(game.quests_ready(), 0);

    log.lines.clear();
    EXPECT_FALSE(game.claim_quest(q));  // the second claim
    EXPECT_EQ(game.gems, 6);
    EXPECT_EQ(game.stats["quests"], 1);
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(QuestsTest, WeeklyClaimPaysARunestoneStraightToThePurse) {
    const auto q = quest("buildings_bought", 12, 0, 25, 1);
    game.quests.weekly = {q};
    game.stats["buildings_bought"] = 12;
    // The purse and the earned total start from different values, so a runestone added to the
    // wrong one would show.
    game.runestones = 2;
    game.runestones_earned = 9;
    EXPECT_TRUE(game.claim_quest(q));
    EXPECT_EQ(game.gems, 25);
    EXPECT_EQ(game.runestones, 3);
    EXPECT_EQ(game.runestones_earned, 9);
    EXPECT_EQ(game.level, 2);  // 150 XP: 60 for the first level, 90 left
    EXPECT_DOUBLE_EQ(game.xp, 90);
    // The XP is paid before the claim is announced, so the level-up and its own "changed" come
    // first.
    EXPECT_EQ(log.lines, (Lines{"level_up:2", "changed", "quests_changed", "changed"}));
}

TEST_F(QuestsTest, TenthClaimUnlocksItsAchievement) {
    const auto q = quest("taps", 1, 0, 4, 0);
    game.quests.daily = {q};
    game.stats["taps"] = 1;
    // Nine claims are already counted. The claim raises the count to 10 and the achievement is
    // checked within the same call, after the other signals.
    game.stats["quests"] = 9;
    EXPECT_TRUE(game.claim_quest(q));
    EXPECT_TRUE(game.achievements.count("quest_10"));
    EXPECT_EQ(log.lines.back(), "achievement:Notice Board Regular");
}

TEST_F(QuestsTest, RefusedClaimsChangeNothing) {
    game.stats["taps"] = 100;
    const auto unfinished = quest("taps", 500, 0, 5, 0);
    const auto elsewhere = quest("taps", 10, 0, 5, 0);  // done, but on no list
    game.quests.daily = {unfinished};
    // Finished by its numbers, but taken off the list below. The pointer keeps it alive, as a
    // screen still showing last week's quest might.
    const auto replaced = game.quests.weekly[0];
    replaced->stat = "taps";
    replaced->n = 10;
    replaced->base = 0;
    game.quests.weekly = {quest("crits", 5, 0, 25, 1)};  // a new week dropped it
    // The last entry is a null pointer, which must be refused like the others.
    for (const auto& q : {unfinished, elsewhere, replaced, std::shared_ptr<Quest>()}) {
        EXPECT_FALSE(game.claim_quest(q));
    }
    EXPECT_EQ(game.gems, 0);
    EXPECT_DOUBLE_EQ(game.xp, 0);
    EXPECT_EQ(game.stats["quests"], 0);
    EXPECT_FALSE(elsewhere->claimed);
    EXPECT_FALSE(replaced->claimed);
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(QuestsTest, ReadyCountsDailyAndWeekly) {
    game.stats["taps"] = 50;
    const auto claimed = quest("taps", 10, 0, 4, 0);
    claimed->claimed = true;
    game.quests.daily = {quest("taps", 10, 0, 4, 0), claimed, quest("taps", 60, 0, 4, 0)};
    game.quests.weekly = {quest("taps", 50, 0, 25, 1), quest("crits", 1, 0, 25, 1)};
    // Ready are the first daily (50 of 10) and the first weekly (50 of 50, so reaching n is
    // enough). The claimed one, the one at 50 of 60 and the crits quest at 0 of 1 do not count.
    EXPECT_EQ(game.quests_ready(), 2);
}

}  // namespace
}  // namespace brassvale

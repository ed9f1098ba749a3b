// Forge events: the roll on the cooldown, the catch windows, and what a caught vein or caravan
// pays.
#include <gtest/gtest.h>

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

// Tests the event timer and the payouts by stepping _tick_events() directly, with random numbers
// queued in draws. A roll takes two draws, first the next cooldown and then the kind, so they must
// be queued in that order before the step that rolls. Hot iron starts at once, while a vein or
// caravan waits in pending_event until catch_event() pays it or its time runs out. Signals collect
// in log, which tests clear between steps to look at one step alone.
class EventsTest : public testing::StartedGame {
  protected:
    // Runs the event step in equal frames until it rolls; returns the seconds that took.
    double seconds_until_roll(double frame) {
        double t = 0;
        // A roll shows either as a pending event or as hot iron, so both must be clear before the
        // call or it returns 0. The bound of 1000 stops the loop if no roll comes. Frames of 0.25
        // and 0.5 add up exactly in binary, which lets callers compare the time exactly.
        while (game.pending_event.empty() && game.hot_iron_t <= 0 && t < 1000) {
            game._tick_events(frame);
            t += frame;
        }
        return t;
    }
};

TEST_F(EventsTest, FirstEventAfterFortySecondsWithoutTheForgeBell) {
    draws.push({0.0, 0.5});  // next cooldown 35, then a gem vein
    EXPECT_DOUBLE_EQ(seconds_until_roll(0.25), 40.0);
    EXPECT_EQ(game.pending_event, "gemvein");
    EXPECT_DOUBLE_EQ(game.event_cooldown, 35.0);
    EXPECT_EQ(draws.left(), 0u);
}

TEST_F(EventsTest, ForgeBellTenRunsTheCooldownAtOnePointEight) {
    game.artifact_levels["forge_bell"] = 10;
    draws.push({0.0, 0.5});
    // 40 / 1.8 = 22.2 s: still waiting after 22 s, rolled in the frame that ends at 22.5 s.
    EXPECT_DOUBLE_EQ(seconds_until_roll(0.5), 22.5);
    EXPECT_EQ(game.pending_event, "gemvein");
    // The bell's ten levels double the catch window from 9 to 18 seconds, although they speed the
    // cooldown up by only 1.8.
    EXPECT_DOUBLE_EQ(game.pending_event_t, 18.0);
}

struct RollCase {
    double roll;
    std::string kind;
};

TEST_F(EventsTest, RollPicksTheKind) {
    // The bounds are 0.4 and 0.75, and a roll equal to a bound belongs to the later kind. The rows
    // sit on both sides of each.
    const std::vector<RollCase> cases = {
        {0.0, "hot_iron"},  {0.399, "hot_iron"}, {0.4, "gemvein"},
        {0.749, "gemvein"}, {0.75, "caravan"},   {0.999, "caravan"},
    };
    for (const RollCase& c : cases) {
        SCOPED_TRACE(c.roll);
        // One game serves all rows, so the last result is cleared by hand. An event still pending
        // would hold the cooldown, and the next row would not roll.
        game.pending_event.clear();
        game.hot_iron_t = 0;
        game.stats["events"] = 0;
        game.event_cooldown = 0.1;
        log.lines.clear();
        draws.push({0.5, c.roll});
        game._tick_events(0.2);
        // The step overshoots the old cooldown by 0.1, but the new one is the full 55: the excess
        // is not carried over.
        EXPECT_DOUBLE_EQ(game.event_cooldown, 55.0);
        EXPECT_EQ(log.lines, Lines{"event_started:" + c.kind});
        if (c.kind == "hot_iron") {
            // The full 8 seconds remain although the step lasted 0.2, so a new event does not lose
            // time in the step that starts it.
            EXPECT_DOUBLE_EQ(game.hot_iron_t, 8.0);
            EXPECT_TRUE(game.pending_event.empty());
            EXPECT_EQ(game.stats["events"], 1);  // counted without any tap
        } else {
            EXPECT_EQ(game.pending_event, c.kind);
            EXPECT_DOUBLE_EQ(game.pending_event_t, 9.0);
            EXPECT_DOUBLE_EQ(game.hot_iron_t, 0.0);
            EXPECT_EQ(game.stats["events"], 0);  // counts only once caught
        }
    }
}

TEST_F(EventsTest, HotIronEndsAndARollDuringItRestartsIt) {
    game.skill_levels["white_heat"] = 1;  // 10 s
    game.event_cooldown = 0.1;
    draws.push({0.0, 0.1});
    game._tick_events(0.5);
    EXPECT_DOUBLE_EQ(game.hot_iron_t, 10.0);

    // Hot iron does not hold the cooldown as a pending event does, so a second roll can land
    // during it. About 2.5 seconds are left by then; adding would give 12.5 instead of 10.
    game.hot_iron_t = 3.0;
    game.event_cooldown = 0.1;
    draws.push({0.0, 0.1});
    log.lines.clear();
    game._tick_events(0.5);
    EXPECT_DOUBLE_EQ(game.hot_iron_t, 10.0);  // replaced, not added
    EXPECT_EQ(game.stats["events"], 2);
    EXPECT_EQ(log.lines, Lines{"event_started:hot_iron"});  // no end for the first

    log.lines.clear();
    // The draw of 0.0 set the cooldown to 35, so the 10.5 seconds stepped from here cannot reach
    // another roll and need no further draws.
    game._tick_events(9.5);
    EXPECT_TRUE(log.lines.empty());
    game._tick_events(0.5);  // exactly 0 left
    EXPECT_EQ(log.lines, Lines{"event_ended:hot_iron"});
    game._tick_events(0.5);
    EXPECT_EQ(log.lines, Lines{"event_ended:hot_iron"});  // once
}

TEST_F(EventsTest, UncaughtVeinEndsAndHoldsTheCooldownThatStep) {
    game.pending_event = "gemvein";
    game.pending_event_t = 1.0;
    game.event_cooldown = 10.0;
    // The first step leaves 0.4 of the window and the second runs it out. The cooldown stays at 10
    // through both and moves again in the third.
    game._tick_events(0.6);
    EXPECT_DOUBLE_EQ(game.event_cooldown, 10.0);
    EXPECT_TRUE(log.lines.empty());
    game._tick_events(0.6);
    EXPECT_TRUE(game.pending_event.empty());
    EXPECT_EQ(log.lines, Lines{"event_ended:gemvein"});
    EXPECT_DOUBLE_EQ(game.event_cooldown, 10.0);  // not in the step it ran out
    EXPECT_EQ(game.stats["events"], 0);
    game._tick_events(0.5);
    EXPECT_DOUBLE_EQ(game.event_cooldown, 9.5);
}

TEST_F(EventsTest, CatchWithNothingPendingIsRefused) {
    const int64_t gems = game.gems;
    const double xp = game.xp;
    EXPECT_EQ(game.catch_event(), "");
    EXPECT_EQ(game.gems, gems);
    EXPECT_DOUBLE_EQ(game.xp, xp);
    EXPECT_EQ(game.stats["events"], 0);
    EXPECT_TRUE(log.lines.empty());
    // The refusal comes before the random draw, so a stray tap does not shift the numbers later
    // events get.
    EXPECT_EQ(draws.taken(), 0);
}

struct VeinCase {
    int64_t lucky_pick;  // 10 levels make gem_mult exactly 2
    double draw;
    int64_t gems;
};

TEST_F(EventsTest, CaughtGemVeinPaysTwoToFiveGemsTimesGemMult) {
    // The base is 2 + floor(draw x 4), so 0.5 gives 4 and 0.9999 gives 5. The multiplier applies
    // afterwards: 5 x 2 = 10.
    const std::vector<VeinCase> cases = {
        {0, 0.0, 2}, {0, 0.5, 4}, {0, 0.9999, 5}, {10, 0.0, 4}, {10, 0.9999, 10},
    };
    game.achievements["artifact_10"] = true;  // ten Lucky Pick levels would unlock it
    for (const VeinCase& c : cases) {
        SCOPED_TRACE(c.draw);
        game.artifact_levels["lucky_pick"] = c.lucky_pick;
        game.gems = 0;
        // Each catch gives 30 XP. Left to add up, two of them would make 60, enough for level 2,
        // and put a level-up in the log.
        game.xp = 0;
        game.pending_event = "gemvein";
        game.pending_event_t = 4.0;
        log.lines.clear();
        draws.push({c.draw});
        EXPECT_EQ(game.catch_event(), "+" + std::to_string(c.gems) + " gems");
        EXPECT_EQ(game.gems, c.gems);
        EXPECT_TRUE(game.pending_event.empty());
        // The empty pending_event marks the catch as done; the timer must not be read as a sign
        // that something is still waiting.
        EXPECT_DOUBLE_EQ(game.pending_event_t, 4.0);  // left as it was
        EXPECT_DOUBLE_EQ(game.xp, 30.0);
        EXPECT_EQ(log.lines, Lines{"event_ended:gemvein"});
    }
    // The loop does not reset this stat, so it counts one for each row.
    EXPECT_EQ(game.stats["events"], static_cast<int64_t>(cases.size()));
    EXPECT_EQ(draws.left(), 0u);
}

TEST_F(EventsTest, SecondCatchInARowIsRefused) {
    game.pending_event = "gemvein";
    draws.push({0.0});
    EXPECT_EQ(game.catch_event(), "+2 gems");
    log.lines.clear();
    // The first catch cleared pending_event, so a quick double tap is paid once.
    EXPECT_EQ(game.catch_event(), "");
    EXPECT_EQ(game.gems, 2);
    EXPECT_EQ(game.stats["events"], 1);
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(EventsTest, CaravanWithoutIncomePaysThirtyTaps) {
    game.pending_event = "caravan";
    draws.push({0.2});
    // A new hold taps for 2 gold: thirty taps beat two minutes of no income.
    EXPECT_EQ(game.catch_event(), "+60 gold");
    EXPECT_DOUBLE_EQ(game.gold, 60.0);
    EXPECT_DOUBLE_EQ(game.income_boost_t, 0.0);
    EXPECT_EQ(log.lines, Lines{"event_ended:caravan"});
}

TEST_F(EventsTest, CaravanWithIncomePaysTwoMinutes) {
    game.owned["copper_mine"] = 10;  // 10 gold a second
    game.pending_event = "caravan";
    // Draws below 0.5 pay gold and the rest start the boost. The gold is the larger of 120 seconds
    // of income and 30 taps: 10 x 120 = 1200 against about 63 here.
    draws.push({0.49});
    EXPECT_EQ(game.catch_event(), "+1.20K gold");
    EXPECT_DOUBLE_EQ(game.gold, 1200.0);
    EXPECT_DOUBLE_EQ(game.all_time_gold, 1200.0);
}

TEST_F(EventsTest, CaravanBoostStartsBeforeTheCaravanEnds) {
    game.artifact_levels["forge_bell"] = 10;
    game.achievements["artifact_10"] = true;  // the bell's levels would unlock it on the catch
    game.event_cooldown = 1000;               // no roll while the boost runs down
    game.pending_event = "caravan";
    draws.push({0.5});
    EXPECT_EQ(game.catch_event(), "x2 income for 120s");
    // Ten bell levels double the boost from 60 to 120 seconds, as they do the catch window.
    EXPECT_DOUBLE_EQ(game.income_boost_t, 120.0);
    EXPECT_EQ(log.lines, (Lines{"event_started:boost", "event_ended:caravan"}));
    EXPECT_DOUBLE_EQ(game.gold, 0.0);

    log.lines.clear();
    // 119 seconds leave exactly 1, so the next step lands on 0 and must already end the boost.
    game._tick_events(119.0);
    EXPECT_TRUE(log.lines.empty());
    game._tick_events(1.0);
    EXPECT_EQ(log.lines, Lines{"event_ended:boost"});
}

TEST_F(EventsTest, SecondBoostRestartsAtFullLength) {
    // The remaining 5 seconds are replaced, not added to: the result is 60 and not 65.
    game.income_boost_t = 5.0;
    game.pending_event = "caravan";
    draws.push({0.9});
    EXPECT_EQ(game.catch_event(), "x2 income for 60s");
    EXPECT_DOUBLE_EQ(game.income_boost_t, 60.0);
}

TEST_F(EventsTest, CatchRunsTheAchievementCheck) {
    // The catch must be counted before the check runs, as it makes this the tenth. The gems are 2
    // from the vein and 5 from the achievement.
    game.stats["events"] = 9;
    game.pending_event = "gemvein";
    draws.push({0.0});
    game.catch_event();
    EXPECT_TRUE(game.achievements.count("event_10"));
    EXPECT_EQ(log.lines, (Lines{"event_ended:gemvein", "achievement:Quick Hands"}));
    EXPECT_EQ(game.gems, 2 + 5);
}

TEST_F(EventsTest, HugeIncomeKeepsTheCaravanGoldFinite) {
    game.owned["deep_delve"] = 1;
    game.milestones["deep_delve"] = 1020;  // far past the largest double once multiplied
    game.pending_event = "caravan";
    draws.push({0.0});
    game.catch_event();
    // An infinite purse could not recover: spending leaves it infinite, and infinity minus
    // infinity is NaN. The last check rules out staying finite by dropping the payout.
    EXPECT_TRUE(std::isfinite(game.gold));
    EXPECT_TRUE(std::isfinite(game.all_time_gold));
    EXPECT_GT(game.gold, 1e300);
}

}  // namespace
}  // namespace brassvale

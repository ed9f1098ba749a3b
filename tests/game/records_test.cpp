// The player's records: the history sampled in play and on each return and thinned as it ages,
// the delves noted with their runs, the best values, and the save's "records" object with its
// damaged parts dropped while the save loads.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "game/game.h"
#include "game/records.h"
#include "support/fake_host.h"

namespace brassvale {
namespace {

using nlohmann::json;
using testing::FakeHost;

constexpr int64_t DAY = 86400;
// Midnight UTC on 2026-01-01, where the host's clock starts. It is a multiple of a whole day, so
// slots of five minutes, half an hour, two hours and a day all begin here.
constexpr int64_t T0 = 1767225600;

// Every sample lies in a slot of its own, as its age asks, and the times rise.
void expect_thinned(const std::vector<RecordPoint>& h, int64_t now) {
    // Written as i + 1 < size so that an empty history skips the loop; size() - 1 would wrap round
    // to a huge number.
    for (size_t i = 0; i + 1 < h.size(); ++i) {
        ASSERT_LT(h[i].t, h[i + 1].t) << i;
        // The older sample of the pair sets the slot length, and dividing a time by it gives the
        // slot's number. In half-hour slots, samples 1800 and 3300 seconds after T0 would share a
        // slot and fail.
        const int64_t slot = records::slot_for_age(now - h[i].t);
        EXPECT_NE(h[i].t / slot, h[i + 1].t / slot) << "samples " << i << " and " << i + 1;
    }
}

size_t count_younger_than(const std::vector<RecordPoint>& h, int64_t now, int64_t age) {
    // The comparison adds 1 or 0, and a sample of exactly the given age is counted.
    size_t n = 0;
    for (const RecordPoint& p : h)
        n += now - p.t <= age;
    return n;
}

TEST(RecordsHistory, FiveMinuteSamplesThinAsTheyAge) {
    Records r;
    int64_t now = T0;
    // 40 days hold 11520 samples, the last with i = 11519. Income is i and gold is 10 x i, so the
    // values tell which sample was kept.
    for (int64_t i = 0; i < 40 * DAY / 300; ++i) {
        now = T0 + i * 300;
        records::sample(r, now, static_cast<double>(i), static_cast<double>(i) * 10);
    }
    expect_thinned(r.history, now);
    // A sample per five minutes in the last day, per half hour in the week, per two hours in
    // the month, per day before.
    EXPECT_NEAR(static_cast<double>(count_younger_than(r.history, now, DAY)), 288, 2);
    // The tolerances are there because the slots are fixed in time while the age limits move with
    // now, so a slot at a limit may fall on either side.
    EXPECT_NEAR(static_cast<double>(count_younger_than(r.history, now, 7 * DAY)), 288 + 6 * 48, 4);
    EXPECT_NEAR(static_cast<double>(count_younger_than(r.history, now, 31 * DAY)),
                288 + 6 * 48 + 24 * 12, 6);
    EXPECT_NEAR(static_cast<double>(r.history.size()), 288 + 6 * 48 + 24 * 12 + 9, 8);
    // The newest sample is the one just taken, exactly.
    EXPECT_EQ(r.history.back(), (RecordPoint{now, 11519, 115190}));
    EXPECT_EQ(r.best_gps, 11519);
}

TEST(RecordsHistory, YearsOfPlayStayWithinTheBoundKeepingTheNewest) {
    Records r;
    int64_t now = T0;
    // A sample an hour for six years: the daily slots alone would pass the bound.
    for (int64_t i = 0; i < 6 * 365 * 24; ++i) {
        now = T0 + i * 3600;
        records::sample(r, now, 1, 1);
    }
    // Six years are about 2190 daily slots. The history is cut to exactly MAX_POINTS from its old
    // end, which leaves the newest samples and their spacing as they were.
    EXPECT_EQ(r.history.size(), records::MAX_POINTS);
    EXPECT_EQ(r.history.back().t, now);
    expect_thinned(r.history, now);
}

// Slots are fixed in time, not measured from the last sample. If a sample replaced any that was
// less than five minutes older, returns a minute apart would replace each other for ever and leave
// a single one. Here 3600 / 300 = 12, so slots 0 to 12 make 13.
TEST(RecordsHistory, ShortReturnsEveryMinuteStillBuildAHistory) {
    Records r;
    for (int64_t i = 0; i <= 60; ++i)
        records::sample(r, T0 + i * 60, 5, static_cast<double>(i));
    // One per five-minute slot: the newest of each slot stays.
    EXPECT_EQ(r.history.size(), 13u);
    EXPECT_EQ(r.history.back().t, T0 + 3600);
    expect_thinned(r.history, T0 + 3600);
}

TEST(RecordsHistory, AClockSetBackDropsTheSamplesFromItsFuture) {
    Records r;
    for (int64_t i = 0; i < 5; ++i)
        records::sample(r, T0 + i * 600, 1, 1);
    // The samples are at 0, 600, 1200, 1800 and 2400 seconds. One at 1000 drops the last three,
    // which would otherwise break the rising order, and leaves 0, 600 and 1000.
    records::sample(r, T0 + 1000, 2, 2);
    ASSERT_EQ(r.history.size(), 3u);
    EXPECT_EQ(r.history[1].t, T0 + 600);
    EXPECT_EQ(r.history[2], (RecordPoint{T0 + 1000, 2, 2}));
    records::sample(r, 0, 3, 3);  // a clock that reads nothing at all
    // A time of zero is ignored. Taken as a real time, it would make the whole history lie in the
    // future and be dropped.
    EXPECT_EQ(r.history.size(), 3u);
}

TEST(RecordsHistory, SamplesKeepSixSignificantDigits) {
    Records r;
    records::sample(r, T0, 1234567.891, 98765432109876.5);
    EXPECT_EQ(r.history[0].gps, 1234570);
    EXPECT_EQ(r.history[0].gold, 98765400000000);
    EXPECT_EQ(r.best_gps, 1234567.891);  // the best is kept exactly
}

// Each run is measured from the delve before it: 7200, then 3600, then 5400 seconds. The slower
// third run leaves the fastest at 3600, and its end becomes the start of the next.
TEST(RecordsDelves, ADelveNotesItsRunAndStartsTheNext) {
    Records r;
    r.run_start = T0;
    records::note_delve(r, T0 + 7200, 12, 5e9);
    records::note_delve(r, T0 + 7200 + 3600, 3, 6e9);
    records::note_delve(r, T0 + 7200 + 3600 + 5400, 4, 7e9);
    ASSERT_EQ(r.delves.size(), 3u);
    EXPECT_EQ(r.delves[0], (DelveRecord{T0 + 7200, 7200, 12, 5e9}));
    EXPECT_EQ(r.delves[1], (DelveRecord{T0 + 10800, 3600, 3, 6e9}));
    EXPECT_EQ(r.fastest_delve, 3600);
    EXPECT_EQ(r.run_start, T0 + 16200);
}

TEST(RecordsDelves, ARunOfUnknownStartIsNotedAsUnknownAndNeverFastest) {
    Records r;
    // The run start of a new Records is 0, which stands for unknown. The run is then noted as -1,
    // and the fastest stays 0, meaning none yet.
    records::note_delve(r, T0, 5, 1e9);
    EXPECT_EQ(r.delves[0].run, -1);
    EXPECT_EQ(r.fastest_delve, 0);
    EXPECT_EQ(r.run_start, T0);
    for (size_t i = 0; i < records::MAX_DELVES + 5; ++i)
        records::note_delve(r, T0 + 100 + static_cast<int64_t>(i), 1, 1);
    // Past the limit the oldest delves go. The start is known after the first delve, so the loop's
    // runs last 100 seconds and then 1 second each, which makes the fastest 1.
    EXPECT_EQ(r.delves.size(), records::MAX_DELVES);
    EXPECT_EQ(r.delves.back().at, T0 + 100 + static_cast<int64_t>(records::MAX_DELVES) + 4);
    EXPECT_EQ(r.fastest_delve, 1);
}

// The fake host holds the save and outlives each game, so a second Game on the same host stands
// for a relaunch. It is declared before the game because members are built in that order and the
// game takes it.
class RecordsGameTest : public ::testing::Test {
  protected:
    FakeHost host;
    Game game{host};

    // Does not save the running game first; a test that wants its state carried over calls
    // save_game() beforehand.
    std::unique_ptr<Game> relaunch() {
        auto next = std::make_unique<Game>(host);
        next->start();
        return next;
    }
    std::unique_ptr<Game> load_json(const json& doc) {
        host.write_save(doc.dump());
        return relaunch();
    }
};

TEST_F(RecordsGameTest, PlaySamplesEveryFewMinutesAndNotesTheBestIncome) {
    game.start();
    game.owned["prospector"] = 10;
    ASSERT_GT(game.gps(), 0);
    // 2990 ticks of 0.1 make 299 seconds, a full second short of the sample at 300, so rounding in
    // the sum cannot reach it early. The tick of 1.5 below then passes it.
    for (int i = 0; i < 2990; ++i)
        game.tick(0.1);
    EXPECT_TRUE(game.records.history.empty());
    // Every frame's income counts; it only rose as achievements came in.
    const double gps = game.gps();
    EXPECT_EQ(game.records.best_gps, gps);
    // Ticks advance the play time but not the host's clock, and it is the clock that stamps the
    // sample.
    host.now += 300;
    game.tick(1.5);
    ASSERT_EQ(game.records.history.size(), 1u);
    EXPECT_EQ(game.records.history[0].t, T0 + 300);
    // Samples are rounded to six significant digits, so they match only within a small share of
    // the value.
    EXPECT_NEAR(game.records.history[0].gps, gps, gps * 1e-5);
    EXPECT_NEAR(game.records.history[0].gold, game.all_time_gold, game.all_time_gold * 1e-5);
    // The run began a play time before the first sample.
    EXPECT_EQ(game.records.run_start, T0);
}

TEST_F(RecordsGameTest, EachWelcomeBackIsSampledAfterThePay) {
    game.start();
    game.owned["prospector"] = 10;
    // The save marks when the absence began; the hour added to the clock is what the return pays
    // for.
    game.save_game();
    host.now += 3600;
    game.on_lifecycle(Lifecycle::FocusGained);
    ASSERT_TRUE(game.pending_offline);
    ASSERT_EQ(game.records.history.size(), 1u);
    EXPECT_EQ(game.records.history[0].t, T0 + 3600);
    // The sampled gold matches the total that already includes the offline pay; a sample taken
    // before it would be lower.
    EXPECT_NEAR(game.records.history[0].gold, game.all_time_gold, game.all_time_gold * 1e-5);

    // On launch too.
    game.save_game();
    host.now += 7200;
    const auto next = relaunch();
    ASSERT_EQ(next->records.history.size(), 2u);
    EXPECT_EQ(next->records.history[1].t, T0 + 3600 + 7200);
}

TEST_F(RecordsGameTest, ADelveIsRecordedWithItsRunAndTheGoldOfTheTime) {
    game.start();
    game.records.run_start = T0;
    game.all_time_gold = 4 * Game::RUNE_GOLD;
    host.now = T0 + 5400;
    game.prestige();
    ASSERT_EQ(game.records.delves.size(), 1u);
    EXPECT_EQ(game.records.delves[0], (DelveRecord{T0 + 5400, 5400, 2, 4 * Game::RUNE_GOLD}));
    EXPECT_EQ(game.records.fastest_delve, 5400);
    EXPECT_EQ(game.records.run_start, T0 + 5400);
    // The delve was sampled before the run was reset, and saved.
    ASSERT_FALSE(game.records.history.empty());
    // The sample has to come before the reset, or the history would show the income of the new,
    // empty run.
    EXPECT_EQ(game.records.history.back().t, T0 + 5400);
    // A delve is saved as a plain array in the order of its fields, with the run's length in
    // seconds second.
    EXPECT_EQ(json::parse(host.read_save())["records"]["delves"][0],
              json::parse("[1767231000, 5400, 2, 240000000.0]"));
}

TEST_F(RecordsGameTest, AFullResetWipesTheRecords) {
    game.start();
    records::sample(game.records, T0 - 600, 5, 5);
    records::note_delve(game.records, T0 - 300, 2, 9);
    game.reset_all();
    EXPECT_TRUE(game.records.history.empty());
    EXPECT_TRUE(game.records.delves.empty());
    EXPECT_EQ(game.records.best_gps, 0);
    // The clock has not moved from T0, so the new run starts now. Unlike a blank Records, whose
    // start is 0, it has a known start.
    EXPECT_EQ(game.records.run_start, T0);
}

TEST_F(RecordsGameTest, RecordsSurviveARelaunchWhole) {
    game.start();
    // The times are 400 seconds apart and in the past, so no two share a five-minute slot and all
    // 50 stay.
    for (int64_t i = 0; i < 50; ++i)
        records::sample(game.records, T0 - 20000 + i * 400, 1.5 * static_cast<double>(i),
                        1e12 + static_cast<double>(i));
    records::note_delve(game.records, T0 - 100, 7, 3e11);
    // Higher than any sample, the last being 1.5 x 49 = 73.5, so it must come from the save and
    // not from the history.
    game.records.best_gps = 123.456;
    game.save_game();
    const auto next = relaunch();
    // The clock stands still between save and relaunch, so no welcome back adds a sample and the
    // two can be equal.
    EXPECT_EQ(next->records, game.records);
}

TEST_F(RecordsGameTest, AnOldSaveWithoutRecordsLoadsWithAnEmptyHistory) {
    // The "delves" here is a plain count at the top level, apart from the list inside "records".
    const auto next = load_json({{"v", 3}, {"gold", 500.0}, {"delves", 2}, {"saved_at", T0}});
    EXPECT_EQ(next->gold, 500);
    // Equality covers the run start too: it stays 0 rather than being set to the time of loading.
    EXPECT_EQ(next->records, Records{});
    // The run's start is not known: its delve is noted without a length.
    next->all_time_gold = 100 * Game::RUNE_GOLD;
    host.now += 100;
    next->prestige();
    ASSERT_EQ(next->records.delves.size(), 1u);
    EXPECT_EQ(next->records.delves[0].run, -1);
}

// The history and the delves are checked apart, and each is kept or dropped as a whole: one bad
// entry loses its list but neither the other list nor the gold. A run of -1 is valid as unknown,
// so -2 is the first value refused.
TEST_F(RecordsGameTest, ADamagedPartIsDroppedAndTheSaveStillLoads) {
    const json good_history = json::parse("[[1767220000, 1.5, 100.0], [1767221000, 2.0, 900.0]]");
    const json good_delves = json::parse("[[1767200000, 3600, 4, 5e9]]");
    struct Case {
        const char* what;
        json records;
        bool history_kept;
        bool delves_kept;
    };
    const Case cases[] = {
        {"whole records not an object", json::array({1, 2}), false, false},
        {"history not an array", {{"history", "lots"}, {"delves", good_delves}}, false, true},
        {"samples out of order",
         {{"history", json::parse("[[1767221000, 1, 1], [1767220000, 1, 1]]")},
          {"delves", good_delves}},
         false,
         true},
        {"sample of two numbers",
         {{"history", json::parse("[[1767220000, 1]]")}, {"delves", good_delves}},
         false,
         true},
        {"negative income",
         {{"history", json::parse("[[1767220000, -1, 1]]")}, {"delves", good_delves}},
         false,
         true},
        {"text for gold",
         {{"history", json::parse("[[1767220000, 1, \"9\"]]")}, {"delves", good_delves}},
         false,
         true},
        {"time zero",
         {{"history", json::parse("[[0, 1, 1]]")}, {"delves", good_delves}},
         false,
         true},
        {"delve of unknown shape",
         {{"history", good_history}, {"delves", json::parse("[{\"at\": 5}]")}},
         true,
         false},
        {"delve with a run below unknown",
         {{"history", good_history}, {"delves", json::parse("[[1767200000, -2, 4, 5e9]]")}},
         true,
         false},
        {"both good", {{"history", good_history}, {"delves", good_delves}}, true, true},
    };
    for (const Case& c : cases) {
        const auto next = load_json({{"v", 3}, {"gold", 77.0}, {"records", c.records}});
        SCOPED_TRACE(c.what);
        EXPECT_EQ(next->gold, 77);
        // The good history holds two samples and the good delves one, so these are the sizes when
        // a part is kept.
        EXPECT_EQ(next->records.history.size(), c.history_kept ? 2u : 0u);
        EXPECT_EQ(next->records.delves.size(), c.delves_kept ? 1u : 0u);
        // What was kept is written back and loads the same.
        next->save_game();
        EXPECT_EQ(relaunch()->records, next->records);
    }
}

TEST_F(RecordsGameTest, AnOverlongHistoryKeepsItsNewestSamples) {
    json history = json::array();
    // The gold is the index, so 2499 at the end proves that the cut took the oldest. Loading only
    // cuts to length: at these ages, 17 to 35 days, thinning would leave far fewer samples than
    // MAX_POINTS.
    for (int64_t i = 0; i < 2500; ++i)
        history.push_back(json::array({T0 - 3000000 + i * 600, 1.0, static_cast<double>(i)}));
    const auto next = load_json({{"v", 3}, {"records", {{"history", history}}}});
    ASSERT_EQ(next->records.history.size(), records::MAX_POINTS);
    EXPECT_EQ(next->records.history.back().gold, 2499);
}

}  // namespace
}  // namespace brassvale

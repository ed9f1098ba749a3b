// The save file: every key written and read back, the repairs of older files, unreadable files
// set aside, and a replacement that never leaves a torn or temporary file behind.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <tuple>
#include <vector>

#include "game/game.h"
#include "game/save_file.h"
#include "support/fake_host.h"
#include "support/late_game.h"
#include "support/signal_log.h"

namespace brassvale {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing::FakeHost;
using testing::SignalLog;

// JSON has no spelling for infinity, so this is the number the tests expect back where an infinite
// real was saved.
constexpr double MAX_REAL = std::numeric_limits<double>::max();
// The value expected back when a number in the file is too large for a 64-bit counter.
constexpr int64_t MAX_INT = std::numeric_limits<int64_t>::max();

// Ties references to the fields, so two records compare by value in one expectation. The tuple
// copies nothing and must not outlive the record. A field missing from the list would go
// uncompared, so a new saved field has to be added here too.
auto fields(const Contract& c) {
    return std::tie(c.client, c.goods, c.qty, c.cost, c.metal, c.ingots, c.time, c.max_time,
                    c.reward_gold, c.reward_gems);
}
auto fields(const Quest& q) {
    return std::tie(q.stat, q.text, q.n, q.base, q.gems, q.runes, q.claimed);
}
auto fields(const ExpeditionRun& x) {
    return std::tie(x.id, x.end, x.gold, x.back);
}

// Two models hold separate objects behind their pointers, so comparing the vectors directly would
// compare addresses and fail. This goes through the pointers and compares the tied fields in
// order.
template <typename T>
void expect_same_records(const std::vector<std::shared_ptr<T>>& a,
                         const std::vector<std::shared_ptr<T>>& b) {
    // Leaves this helper on unequal lengths, which keeps b[i] in range below. The calling test
    // itself carries on.
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i)
        EXPECT_EQ(fields(*a[i]), fields(*b[i])) << "record " << i;
}

// Names of the direct entries of a folder, directories included, without their paths.
std::vector<std::string> files_in(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        names.push_back(e.path().filename());
    // A directory iterator gives no fixed order. Sorting lets the tests compare against a literal
    // list and lets set_aside_files() put the greatest name last.
    std::sort(names.begin(), names.end());
    return names;
}

// Keeps the sorted order of files_in(), so back() is the latest file as long as the seconds in the
// names have equally many digits. A name with a further suffix sorts after the plain one:
// "...-1004" comes before "...-1004-1".
std::vector<std::string> set_aside_files(const fs::path& dir) {
    std::vector<std::string> names;
    for (const std::string& name : files_in(dir)) {
        if (name.starts_with("brassvale.json.unreadable-")) names.push_back(name);
    }
    return names;
}

// Gives each test a fake host with its own data directory and a model that is built but not
// started. A test either starts and saves `game` and looks at the result through saved() or
// relaunch(), or puts a text on the disk with load_text() or load_json() and examines the model
// that comes up from it.
class SaveTest : public ::testing::Test {
  protected:
    // Declared before `game`, which is built from it: members are constructed in this order and
    // destroyed in reverse.
    FakeHost host;
    Game game{host};

    // A second model started on the same data directory: what the next launch sees.
    std::unique_ptr<Game> relaunch() {
        // Built on the same host while `game` still exists, so a test can compare the two models
        // side by side.
        auto next = std::make_unique<Game>(host);
        next->start();
        return next;
    }

    // Starts a model on a save of exactly this text.
    std::unique_ptr<Game> load_text(const std::string& text) {
        host.write_save(text);
        return relaunch();
    }

    std::unique_ptr<Game> load_json(const json& doc) { return load_text(doc.dump()); }

    // Parsing throws on text that is not JSON, so a broken save fails the test here and not in a
    // later comparison.
    json saved() const { return json::parse(host.read_save()); }
};

TEST_F(SaveTest, EverySavedFieldSurvivesARoundTrip) {
    game.start();
    // Must come before the edits below, which overwrite single values and index into the contracts
    // and expeditions that have to exist by then.
    testing::make_late_game(game);
    game.owned["retired_tower"] = 4;  // ids the catalogue no longer lists stay
    game.stats["old_counter"] = 17;
    // This has no exact binary form, and the maps are compared for equality, so the file must
    // carry enough digits to give back the very same double.
    game.ore["coal"] = 123.456789;
    game.smelt_off["tin"] = true;
    game.expeditions[1]->back = true;
    game.contracts[0]->time = 321.125;
    // A negative amount has to come back unchanged, unlike a level below 1, which loading raises
    // to 1.
    game.buy_amount = -1;
    game.settings["sound"] = false;
    game.settings["theme"] = "dark";
    game.quests.daily[1]->claimed = true;
    game.save_game();

    // The test does not move the clock between the save and this launch, so gold and the
    // statistics are compared exactly, with no allowance for time away.
    const auto next = relaunch();
    const Game& b = *next;
    EXPECT_EQ(b.gold, game.gold);
    EXPECT_EQ(b.lifetime_gold, game.lifetime_gold);
    EXPECT_EQ(b.all_time_gold, game.all_time_gold);
    EXPECT_EQ(b.owned, game.owned);
    EXPECT_EQ(b.milestones, game.milestones);
    EXPECT_EQ(b.global_tiers, game.global_tiers);
    EXPECT_EQ(b.runestones, game.runestones);
    EXPECT_EQ(b.runestones_earned, game.runestones_earned);
    EXPECT_EQ(b.rune_levels, game.rune_levels);
    EXPECT_EQ(b.gems, game.gems);
    EXPECT_EQ(b.gems_earned, game.gems_earned);
    EXPECT_EQ(b.hammers_owned, game.hammers_owned);
    EXPECT_EQ(b.artifact_levels, game.artifact_levels);
    EXPECT_EQ(b.xp, game.xp);
    EXPECT_EQ(b.level, game.level);
    EXPECT_EQ(b.skill_points, game.skill_points);
    EXPECT_EQ(b.skill_levels, game.skill_levels);
    EXPECT_EQ(b.achievements, game.achievements);
    EXPECT_EQ(b.stats, game.stats);
    expect_same_records(b.contracts, game.contracts);
    EXPECT_EQ(b.ore, game.ore);
    EXPECT_EQ(b.ingots, game.ingots);
    EXPECT_EQ(b.smelt_off, game.smelt_off);
    EXPECT_EQ(b.quests.daily_key, game.quests.daily_key);
    EXPECT_EQ(b.quests.weekly_key, game.quests.weekly_key);
    expect_same_records(b.quests.daily, game.quests.daily);
    expect_same_records(b.quests.weekly, game.quests.weekly);
    expect_same_records(b.expeditions, game.expeditions);
    EXPECT_EQ(b.delves, game.delves);
    EXPECT_EQ(b.play_time, game.play_time);
    EXPECT_EQ(b.buy_amount, game.buy_amount);
    EXPECT_EQ(b.settings, game.settings);
    EXPECT_EQ(b.last_save_unix, game.last_save_unix);
}

TEST_F(SaveTest, WritesEveryKeyOfTheFormatAndNoOther) {
    // The fraction shows that the stamp is cut and not rounded: .75 would round up to 1767225601,
    // while 1767225600 is expected below.
    host.now = 1767225600.75;
    game.start();
    game.save_game();
    const json doc = saved();
    const std::vector<std::pair<std::string, json::value_t>> keys = {
        {"v", json::value_t::number_integer},
        {"gold", json::value_t::number_float},
        {"lifetime_gold", json::value_t::number_float},
        {"all_time_gold", json::value_t::number_float},
        {"owned", json::value_t::object},
        {"milestones", json::value_t::object},
        {"global_tiers", json::value_t::object},
        {"runestones", json::value_t::number_integer},
        {"runestones_earned", json::value_t::number_integer},
        {"rune_levels", json::value_t::object},
        {"gems", json::value_t::number_integer},
        {"gems_earned", json::value_t::number_integer},
        {"hammers_owned", json::value_t::number_integer},
        {"artifact_levels", json::value_t::object},
        {"xp", json::value_t::number_float},
        {"level", json::value_t::number_integer},
        {"skill_points", json::value_t::number_integer},
        {"skill_levels", json::value_t::object},
        {"achievements", json::value_t::object},
        {"stats", json::value_t::object},
        {"contracts", json::value_t::array},
        {"ore", json::value_t::object},
        {"ingots", json::value_t::object},
        {"smelt_off", json::value_t::object},
        {"quests", json::value_t::object},
        {"expeditions", json::value_t::array},
        {"delves", json::value_t::number_integer},
        {"play_time", json::value_t::number_float},
        {"buy_amount", json::value_t::number_integer},
        {"settings", json::value_t::object},
        {"saved_at", json::value_t::number_integer},
        {"records", json::value_t::object},
    };
    // Equal counts here, together with the check below that each listed key is present, prove that
    // the file holds no key beyond the list.
    EXPECT_EQ(doc.size(), keys.size());
    for (const auto& [key, type] : keys) {
        ASSERT_TRUE(doc.contains(key)) << key;
        // Integers and reals are both JSON numbers; whole reals may be spelled either way.
        const bool number =
            type == json::value_t::number_integer || type == json::value_t::number_float;
        if (number) {
            EXPECT_TRUE(doc[key].is_number()) << key;
        } else {
            EXPECT_EQ(doc[key].type(), type) << key;
        }
    }
    EXPECT_EQ(doc["v"], 3);
    EXPECT_EQ(doc["saved_at"], 1767225600);
    EXPECT_EQ(game.last_save_unix, 1767225600);
    // A new game already writes as many entries as there are buildings, though nothing has been
    // bought yet.
    EXPECT_EQ(doc["owned"].size(), Game::BUILDINGS.size());
    EXPECT_EQ(doc["quests"]["daily"].size(), 3u);
}

TEST_F(SaveTest, RecordsAreWrittenWithTheirKeys) {
    game.start();
    testing::make_late_game(game);
    // Marks the first run only. The second stays unannounced, which gives the test one record with
    // the "back" key and one without.
    game.expeditions[0]->back = true;
    game.save_game();
    const json doc = saved();
    const json& c = doc["contracts"][1];
    for (const char* key : {"client", "goods", "qty", "cost", "metal", "ingots", "time", "max_time",
                            "reward_gold", "reward_gems"}) {
        EXPECT_TRUE(c.contains(key)) << key;
    }
    EXPECT_EQ(c["metal"], "steel");
    const json& q = doc["quests"]["weekly"][0];
    for (const char* key : {"stat", "text", "n", "base", "gems", "runes", "claimed"}) {
        EXPECT_TRUE(q.contains(key)) << key;
    }
    EXPECT_EQ(doc["expeditions"][0]["back"], true);
    // "back" is absent until the return has been announced.
    EXPECT_FALSE(doc["expeditions"][1].contains("back"));
    EXPECT_EQ(doc["expeditions"][1]["id"], "halls");
}

TEST_F(SaveTest, LoadEmitsChangedOnceAndNoFileEmitsNothing) {
    // Attached before start(), so that a signal sent while starting would be caught.
    SignalLog empty_log(game);
    game.start();
    EXPECT_EQ(std::count(empty_log.lines.begin(), empty_log.lines.end(), "changed"), 0);
    EXPECT_EQ(game.last_save_unix, 0);

    game.save_game();
    Game next(host);
    SignalLog log(next);
    // Calls load_game() directly instead of start(), so the log holds just what loading itself
    // emits. Comparing the whole log also rules out a second "changed" or another signal.
    next.load_game();
    EXPECT_EQ(log.lines, std::vector<std::string>{"changed"});
}

TEST_F(SaveTest, VersionOneTapsOverrideTheStatistics) {
    struct Case {
        json version;  // null: absent
        json taps;     // null: absent
        int64_t expected;
    };
    const std::vector<Case> cases = {
        {nullptr, 250, 250},   {1, 250, 250}, {1.9, 250, 250},
        {nullptr, nullptr, 0}, {3, 250, 900}, {2, 250, 900},
    };
    for (const Case& c : cases) {
        json doc = {{"stats", {{"taps", 900}, {"crits", 4}}}};
        // A null in the table means that the key is left out of the document altogether, which is
        // a different input from a key holding null.
        if (!c.version.is_null()) doc["v"] = c.version;
        if (!c.taps.is_null()) doc["taps"] = c.taps;
        const auto g = load_json(doc);
        EXPECT_EQ(g->stats.at("taps"), c.expected) << doc.dump();
        EXPECT_EQ(g->stats.at("crits"), 4);
    }
}

TEST_F(SaveTest, SingleContractIsAppendedAfterTheBoard) {
    json board = json::array();
    for (const char* client : {"A", "B", "C"}) {
        board.push_back({{"client", client},
                         {"cost", 10},
                         {"time", 500},
                         {"max_time", 600},
                         {"metal", ""},
                         {"ingots", 0}});
    }
    // Holds both forms at once, the list under "contracts" and a lone record under "contract". The
    // lone one must land behind the three of the list without replacing any of them.
    const json doc = {{"v", 3},
                      {"contracts", board},
                      {"contract", {{"client", "D"}, {"cost", 20}, {"time", 400}}}};
    const auto g = load_json(doc);
    ASSERT_EQ(g->contracts.size(), 4u);
    EXPECT_EQ(g->contracts[0]->client, "A");
    EXPECT_EQ(g->contracts[3]->client, "D");
    EXPECT_DOUBLE_EQ(g->contract_cooldown, 5.0);  // a loaded board keeps the run's 5 s
    // Four on the board: no new contract arrives until fewer than three remain.
    for (int i = 0; i < 60 * 20; ++i)
        g->tick(1.0 / 60);
    // 1200 frames of 1/60 s make 20 s, well past the 5 s cooldown, so the full board is what holds
    // a new contract back. The smallest time on the board is 400, far from used up, so none drops
    // off either.
    EXPECT_EQ(g->contracts.size(), 4u);
}

// A contract needs a numeric cost and time, and whatever lacks either is dropped. Other gaps are
// filled: a missing max_time becomes 480, and a contract without a metal loses its ingots, so 9
// reads as 0. Of the eight entries in the list, three remain.
TEST_F(SaveTest, ContractRepairsAndDrops) {
    const json doc = {
        {"v", 3},
        {"contracts",
         {
             {{"client", "no max_time"},
              {"cost", 10},
              {"time", 100},
              {"metal", "tin"},
              {"ingots", 7}},
             {{"client", "no metal"},
              {"cost", 10},
              {"time", 100},
              {"max_time", 300},
              {"ingots", 9}},
             {{"client", "metal without ingots"}, {"cost", 10}, {"time", 100}, {"metal", "iron"}},
             {{"client", "no cost"}, {"time", 100}},
             {{"client", "no time"}, {"cost", 10}},
             {{"client", "cost as text"}, {"cost", "ten"}, {"time", 100}},
             "not a contract",
             42,
         }},
        {"contract", {{"client", "single without cost"}, {"time", 100}}},
    };
    const auto g = load_json(doc);
    // The lone "contract" has no cost and must go by the same rule as the list, or this would be
    // four. The assertion also guards the indexing below.
    ASSERT_EQ(g->contracts.size(), 3u);
    EXPECT_EQ(g->contracts[0]->client, "no max_time");
    EXPECT_DOUBLE_EQ(g->contracts[0]->max_time, 480);
    EXPECT_EQ(g->contracts[0]->metal, "tin");
    EXPECT_EQ(g->contracts[0]->ingots, 7);
    EXPECT_EQ(g->contracts[1]->metal, "");
    EXPECT_EQ(g->contracts[1]->ingots, 0);
    EXPECT_DOUBLE_EQ(g->contracts[1]->max_time, 300);
    EXPECT_EQ(g->contracts[2]->metal, "iron");
    EXPECT_EQ(g->contracts[2]->ingots, 0);
}

// Being listed is what counts, not the value: bronze with false and adamant with null both read as
// switched off. Ids that are no smeltable metal, here gold and coal, are dropped, and a value that
// is not an object gives an empty map.
TEST_F(SaveTest, SmeltOffKeepsOnlyMetals) {
    struct Case {
        json smelt_off;
        IdMap<bool> expected;
    };
    const std::vector<Case> cases = {
        {{{"bronze", false}, {"gold", true}}, {{"bronze", true}}},
        {{{"copper", 1}, {"coal", true}, {"adamant", nullptr}},
         {{"copper", true}, {"adamant", true}}},
        {json::array({"bronze"}), {}},
        {"bronze", {}},
    };
    for (const Case& c : cases) {
        const auto g = load_json({{"v", 3}, {"smelt_off", c.smelt_off}});
        EXPECT_EQ(g->smelt_off, c.expected) << c.smelt_off.dump();
    }
}

// A run is kept when its id is a text the catalogue knows and it has an end time. Of the eight
// entries two pass. The bare text "root" is dropped although it is a known id, because it is not a
// record.
TEST_F(SaveTest, ExpeditionsThatNameNoneAreDropped) {
    const json doc = {{"v", 3},
                      {"expeditions",
                       {
                           {{"id", "halls"}, {"end", 100}, {"gold", 5}},
                           {{"id", "atlantis"}, {"end", 100}},
                           {{"id", ""}, {"end", 100}},
                           {{"end", 100}},
                           {{"id", 7}, {"end", 100}},
                           {{"id", "seam"}},
                           "root",
                           {{"id", "root"}, {"end", 200.9}, {"back", true}},
                       }}};
    const auto g = load_json(doc);
    ASSERT_EQ(g->expeditions.size(), 2u);
    EXPECT_EQ(g->expeditions[0]->id, "halls");
    EXPECT_DOUBLE_EQ(g->expeditions[0]->gold, 5);
    // A missing "back" reads as false, which matches how saving leaves the key out until the
    // return has been announced.
    EXPECT_FALSE(g->expeditions[0]->back);
    EXPECT_EQ(g->expeditions[1]->id, "root");
    // Fractions of the end time are cut off: 200.9 becomes 200.
    EXPECT_EQ(g->expeditions[1]->end, 200);
    EXPECT_TRUE(g->expeditions[1]->back);

    // One pair in double braces builds a JSON object, so "expeditions" is an object here and no
    // run is taken from it.
    const auto not_a_list = load_json({{"v", 3}, {"expeditions", {{"id", "halls"}}}});
    EXPECT_TRUE(not_a_list->expeditions.empty());
}

// Each case loads one document and runs its own check on the model. They share one set of rules:
// reals are cut toward zero for whole-number fields, values out of range are held at the limit,
// and a wrong type gives the default of that key.
TEST_F(SaveTest, ScalarReadRules) {
    struct Case {
        json doc;
        std::function<void(const Game&)> check;
    };
    const std::vector<Case> cases = {
        {{{"hammers_owned", 0}, {"level", -3}, {"buy_amount", 7}},
         [](const Game& g) {
             // Hammers and level have a lower bound of 1, so 0 and -3 are both raised to it. The
             // buy amount is taken as it stands.
             EXPECT_EQ(g.hammers_owned, 1);
             EXPECT_EQ(g.level, 1);
             EXPECT_EQ(g.buy_amount, 7);
         }},
        {{{"gems", 12.9}, {"runestones", -12.9}, {"skill_points", 1e30}, {"delves", -1e30}},
         [](const Game& g) {
             EXPECT_EQ(g.gems, 12);
             // Cut toward zero. Rounding down would give -13.
             EXPECT_EQ(g.runestones, -12);
             // 1e30 is far beyond 64 bits, and converting it directly is undefined in C++. The
             // load has to compare with the limits first, and the same holds for -1e30 below.
             EXPECT_EQ(g.skill_points, MAX_INT);
             EXPECT_EQ(g.delves, std::numeric_limits<int64_t>::min());
         }},
        {json::parse(R"({"gems_earned": 18446744073709551615, "gold": 9007199254740993})"),
         [](const Game& g) {
             // The largest unsigned 64-bit number. Reinterpreted as signed it would be -1, so it
             // has to be held at the signed maximum.
             EXPECT_EQ(g.gems_earned, MAX_INT);
             // 9007199254740993 is 2^53 + 1, which a double cannot hold. It lies halfway between
             // two doubles and rounds to the even one, 2^53.
             EXPECT_EQ(g.gold, 9007199254740992.0);
         }},
        {{{"gold", 12.5}, {"xp", 3}, {"play_time", 99.25}},
         [](const Game& g) {
             EXPECT_EQ(g.gold, 12.5);
             EXPECT_EQ(g.xp, 3);
             EXPECT_EQ(g.play_time, 99.25);
         }},
        // Values of the wrong type read as the key's default.
        {{{"gold", "lots"},
          {"level", "ten"},
          {"hammers_owned", true},
          {"buy_amount", nullptr},
          {"gems", json::array({5})},
          {"xp", {{"a", 1}}},
          {"saved_at", "yesterday"}},
         [](const Game& g) {
             EXPECT_EQ(g.gold, 0);
             EXPECT_EQ(g.level, 1);
             // A boolean is not taken as a number, so true falls back to the default. That the
             // default is 1 too means this line checks only that loading copes with it.
             EXPECT_EQ(g.hammers_owned, 1);
             EXPECT_EQ(g.buy_amount, 1);
             EXPECT_EQ(g.gems, 0);
             EXPECT_EQ(g.xp, 0);
             EXPECT_EQ(g.last_save_unix, 0);
         }},
    };
    for (const Case& c : cases) {
        const auto g = load_json(c.doc);
        // Adds the document to each failure message of the check, since the checks themselves do
        // not name their case.
        SCOPED_TRACE(c.doc.dump());
        c.check(*g);
    }
}

// Two kinds of map are read here. The owned counts, milestones, global tiers and statistics start
// from a full blank map and the file is laid over it, so an unusable entry leaves 0. The others
// hold just the usable entries of the file, so an unusable one is absent. Ids unknown to the
// catalogue are kept in both kinds.
TEST_F(SaveTest, MapReadRules) {
    const json doc = {
        {"v", 3},
        {"owned", {{"prospector", 12.7}, {"smelter", "many"}, {"retired_tower", 3}}},
        {"milestones", {{"prospector", 1}}},
        {"global_tiers", json::array({1, 2})},
        {"rune_levels", {{"veins", 4}, {"junk", false}}},
        {"artifact_levels", {{"hourglass", 2.5}}},
        {"skill_levels", "none"},
        {"stats", {{"taps", 40}, {"crits", "x"}, {"old_counter", 9}}},
        {"ore", {{"copper", 1.25}, {"tin", "heavy"}}},
        {"ingots", {{"bronze", 5.9}, {"unobtainium", 2}}},
    };
    const auto g = load_json(doc);
    EXPECT_EQ(g->count("prospector"), 12);
    EXPECT_EQ(g->count("smelter"), 0);
    EXPECT_EQ(g->owned.at("retired_tower"), 3);
    // The blank map already lists each building, and the one extra entry is the retired id.
    // "smelter" adds none, as its place exists with 0.
    EXPECT_EQ(g->owned.size(), Game::BUILDINGS.size() + 1);
    EXPECT_EQ(g->milestones.at("prospector"), 1);
    EXPECT_EQ(g->milestones.size(), Game::BUILDINGS.size());
    // An array in place of the object is ignored as a whole, which leaves the blank map at its
    // full size.
    EXPECT_EQ(g->global_tiers.size(), Game::GLOBAL_UPGRADES.size());
    // No entry with 0 is made for "junk": its value is not a number, so the key is left out
    // entirely.
    EXPECT_EQ(g->rune_levels, (IdMap<int64_t>{{"veins", 4}}));
    EXPECT_EQ(g->artifact_levels, (IdMap<int64_t>{{"hourglass", 2}}));
    EXPECT_TRUE(g->skill_levels.empty());
    EXPECT_EQ(g->stats.at("taps"), 40);
    EXPECT_EQ(g->stats.at("crits"), 0);
    EXPECT_EQ(g->stats.at("old_counter"), 9);
    EXPECT_EQ(g->stats.size(), Game::blank_stats().size() + 1);
    EXPECT_EQ(g->ore, (IdMap<double>{{"copper", 1.25}}));
    EXPECT_EQ(g->ingots, (IdMap<int64_t>{{"bronze", 5}, {"unobtainium", 2}}));

    // Unknown ids are written back.
    g->save_game();
    const json back = saved();
    EXPECT_EQ(back["owned"]["retired_tower"], 3);
    EXPECT_EQ(back["stats"]["old_counter"], 9);
    EXPECT_EQ(back["ingots"]["unobtainium"], 2);
}

TEST_F(SaveTest, LoadIntDictTruncatesAndDropsTheRest) {
    const json source = {{"a", {{"x", 2.9}, {"y", -2.9}, {"z", "3"}}}, {"b", 5}};
    // Cut toward zero in both directions, so -2.9 gives -2. The text "3" is dropped and not
    // converted, although it reads like a number.
    EXPECT_EQ(Game::_load_int_dict(source, "a"), (IdMap<int64_t>{{"x", 2}, {"y", -2}}));
    EXPECT_TRUE(Game::_load_int_dict(source, "b").empty());
    EXPECT_TRUE(Game::_load_int_dict(source, "missing").empty());
    // The source itself may be something other than an object. That gives an empty map as well,
    // not an exception.
    EXPECT_TRUE(Game::_load_int_dict(json::array(), "a").empty());
}

// Both forms give the same map. In an object the key alone counts, so "tap_100" with false is
// still an achievement earned. In an array the texts count, and the number and the null are
// skipped.
TEST_F(SaveTest, AchievementsFromAnObjectOrAnArray) {
    const std::vector<json> forms = {
        {{"tap_100", false}},
        json::array({"tap_100"}),
    };
    for (const json& form : forms) {
        const auto g = load_json({{"v", 3}, {"achievements", form}});
        EXPECT_EQ(g->achievements, (IdMap<bool>{{"tap_100", true}})) << form.dump();
    }
    const auto mixed = load_json({{"achievements", json::array({"crit_10", 5, nullptr})}});
    EXPECT_EQ(mixed->achievements, (IdMap<bool>{{"crit_10", true}}));
}

TEST_F(SaveTest, SettingsMergeOverTheDefaultsAndKeepUnknownKeys) {
    const auto g = load_json({{"v", 3}, {"settings", {{"sound", false}, {"theme", "dark"}}}});
    EXPECT_EQ(g->settings["sound"], false);
    EXPECT_EQ(g->settings["vibrate"], true);
    EXPECT_EQ(g->settings["keep_awake"], false);
    g->save_game();
    EXPECT_EQ(saved()["settings"]["theme"], "dark");

    // A switch stored as something other than a boolean keeps its default.
    const auto odd = load_json({{"settings", {{"sound", "off"}, {"keep_awake", 1}}}});
    // Compares the whole map, so besides the two switches keeping their defaults, no odd value may
    // be left behind under another key.
    EXPECT_EQ(odd->settings, Game::default_settings());
}

// A quest needs a text "stat" and a number "n", and other missing fields become empty, 0 or false.
// Of the four daily quests the third has no stat and the fourth a text for n, so two remain.
TEST_F(SaveTest, QuestsAreTakenWholeAndBrokenQuestsDropped) {
    const json doc = {
        {"v", 3},
        {"quests",
         {{"daily_key", "2026-01-01"},
          {"daily",
           {{{"stat", "taps"},
             {"text", "Strike"},
             {"n", 500.0},
             {"base", 10},
             {"gems", 5},
             {"runes", 0},
             {"claimed", true}},
            {{"stat", "crits"}, {"n", 20}},
            {{"text", "no stat"}, {"n", 20}},
            {{"stat", "taps"}, {"n", "many"}}}},
          {"weekly_key", 20260101},
          {"weekly", "none"}}},
    };
    const auto g = load_json(doc);
    EXPECT_EQ(g->quests.daily_key, "2026-01-01");
    // Stays at two after start(), although a fresh draw gives three: dropped quests are not
    // replaced while the list keeps its key.
    ASSERT_EQ(g->quests.daily.size(), 2u);
    // The tuple on the right refers to a temporary Quest, which lives until the end of this
    // statement. Storing the tuple in a variable first would leave it with dangling references.
    EXPECT_EQ(fields(*g->quests.daily[0]), fields(Quest{"taps", "Strike", 500, 10, 5, 0, true}));
    EXPECT_EQ(fields(*g->quests.daily[1]), fields(Quest{"crits", "", 20, 0, 0, 0, false}));
    // The weekly key was no text, so this week's quests were drawn anew at start.
    EXPECT_EQ(g->quests.weekly_key, g->_week_key());
    EXPECT_EQ(g->quests.weekly.size(), 3u);
}

TEST_F(SaveTest, FileWithoutSavedAtPaysNothingAndTheFirstSaveStampsIt) {
    // The ten mines would have something to pay out if time had passed. With no "saved_at" the
    // last save reads as 0, and counting from there would make the whole clock value time away.
    const auto g = load_json({{"v", 3}, {"gold", 50}, {"owned", {{"copper_mine", 10}}}});
    EXPECT_DOUBLE_EQ(g->gold, 50);
    EXPECT_FALSE(g->pending_offline.has_value());
    EXPECT_EQ(g->last_save_unix, 0);
    // The half second checks that the stamp is written in whole seconds, cut and not rounded.
    host.now += 42.5;
    g->save_game();
    EXPECT_EQ(saved()["saved_at"], static_cast<int64_t>(host.now));
}

// The JSON library writes infinities and NaN as null, and a value of the wrong type reads back as
// 0, so an infinite fortune would be lost. Infinities therefore go out as the largest finite
// double with their sign, and NaN as 0.
TEST_F(SaveTest, InfiniteRealsAreStoredAsTheLargestFinite) {
    game.start();
    game.gold = std::numeric_limits<double>::infinity();
    game.all_time_gold = std::numeric_limits<double>::infinity();
    game.xp = -std::numeric_limits<double>::infinity();
    game.play_time = std::numeric_limits<double>::quiet_NaN();
    game.ore["copper"] = std::numeric_limits<double>::infinity();
    game.save_game();
    const json doc = saved();
    EXPECT_TRUE(doc["gold"].is_number());
    const auto g = relaunch();
    EXPECT_EQ(g->gold, MAX_REAL);
    EXPECT_EQ(g->all_time_gold, MAX_REAL);
    EXPECT_EQ(g->xp, -MAX_REAL);
    EXPECT_EQ(g->play_time, 0);
    EXPECT_EQ(g->ore_of("copper"), MAX_REAL);
    // The largest double must also get past the reader, which sets a file aside for a number such
    // as 1e400.
    EXPECT_EQ(set_aside_files(host.dir).size(), 0u);
}

// ---- unreadable files ------------------------------------------------------------------------

std::string nested(int levels) {
    // Arrays inside one another, the innermost empty: nested(3) is "[[[]]]".
    return std::string(static_cast<size_t>(levels), '[') +
           std::string(static_cast<size_t>(levels), ']');
}

// The part before the zero byte is a complete save by itself, so a reader that stops at the zero
// would accept it. The array also has the closing zero of the literal, which is why its use below
// takes one byte off sizeof.
constexpr char WITH_NUL[] = "{\"gold\": 5}\0garbage";

TEST_F(SaveTest, UnreadableFilesAreSetAsideAndTheGameStartsNew) {
    const std::vector<std::string> texts = {
        "{\"gold\": 5",                                    // cut off
        "[{\"gold\": 5}]",                                 // an array
        "\"just text\"",                                   // not an object
        "",                                                // empty
        "{\"gold\": 1e400}",                               // beyond the double range
        "{\"settings\": {\"deep\": " + nested(63) + "}}",  // 65 levels
        "{\"settings\": {\"deep\": " + nested(100000) + "}}",
        std::string(WITH_NUL, sizeof WITH_NUL - 1),
        "{\"gold\": 5} {}",
        "{\"gold\": \"\xff\xfe\"}",  // not UTF-8
    };
    for (size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(i);
        // Gives each text its own second, and so its own file name. Within one second the second
        // file would get a suffix and the name expected below would not match.
        host.now += 1;
        const auto g = load_text(texts[i]);
        EXPECT_DOUBLE_EQ(g->gold, 0);
        // The file was moved and not copied, and starting the new game has not written another in
        // its place.
        EXPECT_FALSE(fs::exists(host.save_file()));
        const auto aside = set_aside_files(host.dir);
        // back() on an empty vector is undefined, so the test stops here if nothing was set aside.
        ASSERT_FALSE(aside.empty());
        EXPECT_EQ(aside.back(),
                  "brassvale.json.unreadable-" + std::to_string(static_cast<int64_t>(host.now)));
        // Binary mode and the raw stream iterator keep each byte, whitespace and the zero
        // included, so the comparison covers the exact content.
        std::ifstream in(host.dir / aside.back(), std::ios::binary);
        const std::string kept((std::istreambuf_iterator<char>(in)), {});
        // Comparing inside EXPECT_TRUE yields a plain bool, so a failure on the 100000-level text
        // does not print both copies.
        EXPECT_TRUE(kept == texts[i]) << "the set-aside file differs";
    }
}

TEST_F(SaveTest, NestingUpToSixtyFourLevelsLoadsAndIsWrittenBack) {
    // The document and "settings" make two levels; 62 arrays make 64.
    const auto g = load_text("{\"settings\": {\"deep\": " + nested(62) + "}}");
    EXPECT_TRUE(set_aside_files(host.dir).empty());
    ASSERT_TRUE(g->settings.contains("deep"));
    g->save_game();
    const auto again = relaunch();
    // The copy written back lies at the limit of 64 levels too. One more level added by saving
    // would make this launch set it aside.
    EXPECT_EQ(again->settings["deep"], g->settings["deep"]);
}

TEST_F(SaveTest, OnlyTheNewestUnreadableFilesAreKept) {
    for (int i = 0; i < 5; ++i) {
        // The names use this clock, so the five files are numbered 1000 to 1004. Three are kept,
        // which means 1000 and 1001 are removed as later ones arrive.
        host.now = 1000 + i;
        load_text("broken " + std::to_string(i));
    }
    EXPECT_EQ(set_aside_files(host.dir),
              (std::vector<std::string>{"brassvale.json.unreadable-1002",
                                        "brassvale.json.unreadable-1003",
                                        "brassvale.json.unreadable-1004"}));
    // Two in the same second both survive.
    load_text("broken again");
    // The clock still stands at 1004, so that name is taken and the new file gets "-1". The
    // suffixed name is the longer one and sorts last.
    EXPECT_EQ(set_aside_files(host.dir).back(), "brassvale.json.unreadable-1004-1");
}

TEST_F(SaveTest, TheSetAsideFileIsNeverOverwrittenBySaving) {
    host.write_save("{ progress worth keeping");
    SignalLog log(game);
    // Finds the text unreadable and moves it away, which frees the name for the save below.
    game.start();
    EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(), "changed"), 0);
    EXPECT_FALSE(game.pending_offline.has_value());
    game.gold = 77;
    game.save_game();
    EXPECT_EQ(saved()["gold"], 77.0);
    const auto aside = set_aside_files(host.dir);
    // Exactly one file, so saving has neither removed the set-aside text nor added a second. Its
    // content is compared below.
    ASSERT_EQ(aside.size(), 1u);
    std::ifstream in(host.dir / aside[0]);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), "{ progress worth keeping");
}

TEST_F(SaveTest, ADirectoryInPlaceOfTheSaveIsSetAside) {
    // The inner folder makes the directory non-empty. A plain remove of it would fail, so it has
    // to be moved as a whole.
    fs::create_directories(host.save_file() / "inner");
    game.start();
    EXPECT_EQ(set_aside_files(host.dir).size(), 1u);
    game.save_game();
    EXPECT_TRUE(fs::is_regular_file(host.save_file()));
}

// A folder of the test's own that can be made read-only or full for real: a small memory file
// system mounted over it in a mount namespace of this process (which needs root), or else, for
// read-only, its permissions.
class TroubledFolder {
  public:
    explicit TroubledFolder(fs::path dir) : dir_(std::move(dir)) {
        // Each step runs only if the one before succeeded, and any failure leaves mounted_ false.
        // Making "/" private comes before the mount, because otherwise it could spread to the
        // namespace this one was copied from. On Linux the new namespace reaches the calling
        // thread and the threads it starts later. The new file system is empty and hides what the
        // folder held before.
        mounted_ = geteuid() == 0 && unshare(CLONE_NEWNS) == 0 &&
                   mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                   mount("tmpfs", dir_.c_str(), "tmpfs", 0, "size=256k") == 0;
    }
    ~TroubledFolder() {
        // Detaching takes the mount out of the tree at once, even if a file in it is still open,
        // where a plain unmount would fail as busy.
        if (mounted_) umount2(dir_.c_str(), MNT_DETACH);
    }
    // False when this process can do neither.
    bool can_make_read_only() const { return mounted_ || geteuid() != 0; }
    // Permissions cannot limit space, so there is no second way to fill the folder as there is for
    // read-only.
    bool can_fill() const { return mounted_; }

    void make_read_only(bool on) {
        if (mounted_) {
            // A remount changes the flags of the existing file system and keeps its files. Without
            // MS_REMOUNT this would be a new mount, not a change to the old one.
            const unsigned long flags = MS_REMOUNT | (on ? MS_RDONLY : 0);
            // On failure this leaves only this method and not the test, and the message shows the
            // system error.
            ASSERT_EQ(mount(nullptr, dir_.c_str(), nullptr, flags, "size=256k"), 0) << errno;
        } else {
            // This way works for an ordinary user; root passes over permission bits. Read and
            // execute stay on, so the folder can still be listed and its files read, while
            // creating, renaming and deleting in it fail.
            fs::permissions(
                dir_, on ? fs::perms::owner_read | fs::perms::owner_exec : fs::perms::owner_all);
        }
    }
    // Fills the folder to the last byte, or frees that space again.
    void fill(bool on) {
        const fs::path filler = dir_ / "filler";
        if (!on) {
            fs::remove(filler);
            return;
        }
        std::ofstream out(filler, std::ios::binary);
        const std::string block(4096, 'x');
        // The stream buffers, so without the flush a full disk would show up late. Once a flush
        // fails, the stream stays in its failed state and the next write ends the loop. The 256
        // KiB file system has room for at most 64 of these 4096-byte blocks.
        while (out.write(block.data(), static_cast<std::streamsize>(block.size())))
            out.flush();
    }

  private:
    fs::path dir_;
    bool mounted_ = false;
};

// ---- writing ---------------------------------------------------------------------------------

TEST_F(SaveTest, SavingLeavesOnlyTheSaveFile) {
    game.start();
    game.save_game();
    game.save_game();
    // Waits until pending writes are done. Listing the folder earlier could catch a temporary file
    // on its way to becoming the save.
    game.finish_saving();
    EXPECT_EQ(files_in(host.dir), std::vector<std::string>{"brassvale.json"});
}

TEST_F(SaveTest, SavingCreatesAMissingDataDirectory) {
    // Removes the folder itself and not just the save, so saving has to create the directory
    // before it can write into it.
    fs::remove_all(host.dir);
    game.save_game();
    EXPECT_TRUE(fs::is_regular_file(host.save_file()));
}

TEST_F(SaveTest, AFailedWriteKeepsTheOldFileAndIsRetriedNextSave) {
    game.start();
    game.gold = 1;
    game.save_game();
    const std::string before = host.read_save();

    // Something in the way of the temporary file: even root cannot open a directory to write.
    const fs::path obstacle = save_file::temporary_for(host.save_file());
    // With something inside, the obstacle cannot be cleared by a plain remove either, so the save
    // has to fail.
    fs::create_directories(obstacle / "inner");
    game.gold = 2;
    host.now += 10;
    game.save_game();
    EXPECT_EQ(host.read_save(), before);
    EXPECT_EQ(game.last_save_unix, static_cast<int64_t>(host.now));  // the stamp still moves

    fs::remove_all(obstacle);
    // Nothing is done here but to save again: a failed write must leave no state behind that
    // blocks the next one.
    game.save_game();
    EXPECT_EQ(saved()["gold"], 2.0);
    EXPECT_EQ(files_in(host.dir), std::vector<std::string>{"brassvale.json"});
}

TEST_F(SaveTest, AReadOnlyDirectoryKeepsTheOldFile) {
    // Made before start() and the first save, because a mount hides what the folder held until
    // then.
    TroubledFolder folder(host.dir);
    if (!folder.can_make_read_only()) GTEST_SKIP() << "root without a mount namespace";
    game.start();
    game.save_game();
    const std::string before = host.read_save();
    folder.make_read_only(true);
    game.gold = 9;
    game.save_game();
    // The failing write has to be over before the folder becomes writable again. Otherwise it
    // could still succeed and replace the old file.
    game.finish_saving();
    folder.make_read_only(false);
    EXPECT_EQ(host.read_save(), before);
    EXPECT_EQ(files_in(host.dir), std::vector<std::string>{"brassvale.json"});
}

// ---- writing off the frame thread --------------------------------------------------------------

TEST_F(SaveTest, QuickSavesEndWithTheNewestOnTheDisk) {
    game.start();
    // Saves without waiting in between, so new ones may be asked for while an earlier one is still
    // being written. Not every one of the 50 need reach the disk, but the last has to be what
    // remains.
    for (int i = 1; i <= 50; ++i) {
        game.gold = i;
        game.save_game();
    }
    game.finish_saving();
    EXPECT_EQ(saved()["gold"], 50.0);
    EXPECT_EQ(game.save_fault, SaveFault::none);
}

TEST_F(SaveTest, TheTemporaryFileIsThisProcesssOwn) {
    const fs::path tmp = save_file::temporary_for(host.save_file());
    // The temporary file lies beside the save, because a rename replaces a file in one step only
    // within one file system.
    EXPECT_EQ(tmp.parent_path(), host.dir);
    // The process number in the name keeps two running games from writing into the same temporary
    // file.
    EXPECT_EQ(tmp.filename().string(), "brassvale.json.tmp-" + std::to_string(getpid()));
}

// Two processes saving over each other at full speed: every text the file ever holds is one
// whole save, never a mix of the two.
TEST_F(SaveTest, OverlappingSavesOfTwoProcessesNeverTearTheFile) {
    const fs::path path = host.save_file();
    // Each text is a single letter repeated, so any mixture or shortened text differs from both.
    // The length makes a write take long enough to be caught halfway.
    const std::string texts[2] = {std::string(300000, 'a'), std::string(300000, 'b')};
    // The file must exist before the children start, or the first read below could find none and
    // count that as torn.
    ASSERT_TRUE(save_file::write_atomically(path, texts[0]));
    pid_t children[2];
    for (int k = 0; k < 2; ++k) {
        children[k] = fork();
        ASSERT_GE(children[k], 0);
        if (children[k] == 0) {
            for (int i = 0; i < 60; ++i)
                save_file::write_atomically(path, texts[k]);
            // Ends the child without running exit handlers or flushing buffers copied from the
            // parent, and without returning into the test framework.
            _exit(0);
        }
    }
    int torn = 0;
    for (int running = 2; running > 0;) {
        const std::string now = save_file::read_all(path).text;
        if (now != texts[0] && now != texts[1]) ++torn;
        // Counted anew each round: waitpid gives 0 while a child is still running, its number once
        // when it has ended, and -1 after that. Only the 0 counts as running, so a child already
        // collected is not counted again and the loop ends when both are done.
        running = 0;
        for (pid_t child : children)
            running += waitpid(child, nullptr, WNOHANG) == 0;
    }
    EXPECT_EQ(torn, 0);
    // Read after both children have ended, to check the final state as well as the ones seen on
    // the way.
    const std::string last = save_file::read_all(path).text;
    EXPECT_TRUE(last == texts[0] || last == texts[1]);
}

TEST_F(SaveTest, StaleTemporaryFilesAreRemovedAtStartAndLiveOnesKept) {
    const pid_t ended = fork();
    ASSERT_GE(ended, 0);
    if (ended == 0) _exit(0);
    // Collecting the child matters: until then its number still belongs to an ended but listed
    // process and could pass for a live one.
    ASSERT_EQ(waitpid(ended, nullptr, 0), ended);
    const pid_t parent = getppid();  // alive: it is running this test
    // Five names: one without a number, this process's own, one of an ended process, one of a live
    // process and one whose ending is no number. The first three go. This process has not saved
    // yet, so a file with its number can only be a leftover.
    for (const std::string& name :
         {std::string("brassvale.json.tmp"), "brassvale.json.tmp-" + std::to_string(getpid()),
          "brassvale.json.tmp-" + std::to_string(ended),
          "brassvale.json.tmp-" + std::to_string(parent), std::string("brassvale.json.tmp-x")}) {
        std::ofstream(host.dir / name) << "half a save";
    }
    game.start();
    // The two that stay are the live process's file and the one that names no process. Digits sort
    // before letters, which gives this order.
    EXPECT_EQ(files_in(host.dir),
              (std::vector<std::string>{"brassvale.json.tmp-" + std::to_string(parent),
                                        "brassvale.json.tmp-x"}));
}

// Adds a record of the toasts with their times to the save fixture, so that tests can check when a
// failing save is told and not just that it is.
class SaveFaultTest : public SaveTest {
  protected:
    using Toasts = std::vector<std::pair<int64_t, std::string>>;

    SaveFaultTest() {
        game.toast.connect([this](const std::string& m) {
            // t0 is read when the toast arrives, not when the slot is connected, so a test may set
            // it after start().
            told.emplace_back(static_cast<int64_t>(host.now - t0), m);
        });
    }

    // Runs the game for `seconds` in frames of 10 seconds, each with its autosave, giving the
    // disk the time it has between two autosaves; the toasts shown meanwhile, by seconds since
    // t0.
    Toasts play(int seconds) {
        // The toasts gathered so far. Returning those from here on gives each call only what it
        // caused itself.
        const size_t first = told.size();
        for (int t = 0; t < seconds; t += 10) {
            host.now += 10;
            game.tick(10.0);
            // Without the wait, a write could still be running in the next frame, and the second
            // in which its failure is noticed would depend on the speed of the disk.
            host.save_writer().wait();
        }
        return Toasts(told.begin() + static_cast<std::ptrdiff_t>(first), told.end());
    }

    // The moment toast times are counted from. Left at 0, they come out as plain clock values, so
    // a test that compares them sets it first.
    double t0 = 0;
    Toasts told;
};

TEST_F(SaveFaultTest, AReadOnlyFolderIsToldAfterAMinuteAndEveryFiveMinutesWhileItLasts) {
    TroubledFolder folder(host.dir);
    if (!folder.can_make_read_only()) GTEST_SKIP() << "root without a mount namespace";
    game.start();
    // Puts the autosave timer at its beginning, so that the frames of play() and the autosaves
    // keep step and the seconds below are exact.
    game._autosave_t = 0;
    game.gold = 5;
    game.save_game();
    // The good save must be on the disk before it is read as the reference and before the folder
    // is closed to writing.
    game.finish_saving();
    const std::string before = host.read_save();

    folder.make_read_only(true);
    t0 = host.now;  // the first failing save comes 10 s later
    game.gold = 6;
    auto toasts = play(400);
    const std::string told = "Can't save: the save folder is read-only";
    // The first save fails at 10 s. A minute of trouble makes 70, and five minutes after that
    // toast is 370. The next would come at 670, beyond the 400 s played.
    EXPECT_EQ(toasts, (Toasts{{70, told}, {370, told}}));
    EXPECT_EQ(game.save_fault, SaveFault::read_only);
    EXPECT_EQ(game.save_fault_since, static_cast<int64_t>(t0) + 10);
    EXPECT_EQ(host.read_save(), before);

    // Repaired: the next save lands, the trouble is forgotten and nothing more is told.
    folder.make_read_only(false);
    // Longer than the five minutes between two toasts, so a reminder still running from the old
    // trouble would show up.
    toasts = play(400);
    EXPECT_TRUE(toasts.empty());
    EXPECT_EQ(game.save_fault, SaveFault::none);
    EXPECT_EQ(game.save_fault_since, 0);
    // The stamp in the file equals that of the model, so the latest save has reached the disk and
    // not just the first one after the folder was reopened.
    EXPECT_EQ(saved()["saved_at"], game.last_save_unix);
}

TEST_F(SaveFaultTest, AFullDiskIsToldByName) {
    TroubledFolder folder(host.dir);
    if (!folder.can_fill()) GTEST_SKIP() << "needs root to mount a small file system";
    game.start();
    testing::make_late_game(game);
    // Filled before the first save, so the folder holds no save file at all and the listing below
    // shows only the filler.
    folder.fill(true);
    // Failing from 10 s on, the trouble reaches its minute at 70 s, in the last frame played. t0
    // is still 0 here, so the test checks the words and not the time.
    const auto toasts = play(70);
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts[0].second, "Can't save: the disk is full");
    EXPECT_EQ(game.save_fault, SaveFault::disk_full);
    EXPECT_EQ(files_in(host.dir), std::vector<std::string>{"filler"});  // no temporary left

    folder.fill(false);
    play(20);
    EXPECT_EQ(game.save_fault, SaveFault::none);
    EXPECT_EQ(saved()["gold"], game.gold);
}

TEST_F(SaveFaultTest, ADifferentTroubleStartsItsOwnMinute) {
    TroubledFolder folder(host.dir);
    if (!folder.can_fill()) GTEST_SKIP() << "needs root to mount a small file system";
    game.start();
    folder.fill(true);
    t0 = host.now;
    auto toasts = play(50);  // full for 40 s of failing saves: not yet told
    EXPECT_TRUE(toasts.empty());
    EXPECT_EQ(game.save_fault, SaveFault::disk_full);
    // The filler has to go before the folder turns read-only, as it could not be deleted
    // afterwards.
    folder.fill(false);
    folder.make_read_only(true);
    toasts = play(60);  // read-only from the save at 60 s on: told a minute later
    // If the minute had gone on from the full disk, which began at 10 s, the toast would have come
    // at 70 s, within these frames.
    EXPECT_TRUE(toasts.empty());
    EXPECT_EQ(game.save_fault, SaveFault::read_only);
    toasts = play(10);
    // The read-only trouble began with the save at 60 s, so its minute is over at 120.
    EXPECT_EQ(toasts, (Toasts{{120, "Can't save: the save folder is read-only"}}));
    folder.make_read_only(false);
}

// Several system errors share one message. A used-up quota counts as a full disk, and missing
// permission counts as a read-only folder, so both ways TroubledFolder has of closing a folder
// lead to the same words. An I/O error stands here for the rest.
TEST(SaveFaultKinds, EachErrorHasItsWords) {
    EXPECT_EQ(save_fault_of(0), SaveFault::none);
    EXPECT_EQ(save_fault_of(ENOSPC), SaveFault::disk_full);
    EXPECT_EQ(save_fault_of(EDQUOT), SaveFault::disk_full);
    EXPECT_EQ(save_fault_of(EROFS), SaveFault::read_only);
    EXPECT_EQ(save_fault_of(EACCES), SaveFault::read_only);
    EXPECT_EQ(save_fault_of(EIO), SaveFault::other);
    EXPECT_EQ(save_fault_text(SaveFault::none), "");
    EXPECT_EQ(save_fault_text(SaveFault::disk_full), "Can't save: the disk is full");
    EXPECT_EQ(save_fault_text(SaveFault::read_only), "Can't save: the save folder is read-only");
    EXPECT_EQ(save_fault_text(SaveFault::other), "Can't save: the save folder cannot be written");
}

}  // namespace
}  // namespace brassvale

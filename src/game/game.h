#pragma once
// The one model object: every piece of game state as a plain public field, the frame tick, the
// lifecycle notices, and the operations the screen calls. It knows nothing of the screen and
// reports changes through its signals.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/catalogue.h"
#include "game/host.h"
#include "game/id_map.h"
#include "game/random.h"
#include "game/records.h"
#include "game/save_fault.h"
#include "game/signal.h"

namespace brassvale {

// A guild order on the board. Stays the same object while it is on the board.
struct Contract {
    std::string client;
    std::string goods;
    int64_t qty = 0;
    double cost = 0;    // gold paid on delivery (the materials)
    std::string metal;  // metal id of the ingots asked for, "" for gold only
    int64_t ingots = 0;
    double time = 0;      // seconds left
    double max_time = 0;  // seconds it started with
    double reward_gold = 0;
    int64_t reward_gems = 0;
};

struct Quest {
    std::string stat;  // a key of stats
    std::string text;
    int64_t n = 0;     // target
    int64_t base = 0;  // the statistic when drawn
    int64_t gems = 0;
    int64_t runes = 0;
    bool claimed = false;
};

using QuestList = std::vector<std::shared_ptr<Quest>>;

struct QuestBook {
    std::string daily_key;  // local date the daily quests were drawn, YYYY-MM-DD
    QuestList daily;
    std::string weekly_key;  // local date of that week's Monday
    QuestList weekly;
};

// A crew out on an expedition, from departure to claim.
struct ExpeditionRun {
    std::string id;
    int64_t end = 0;    // Unix seconds when the crew is back
    double gold = 0;    // gold brought back, fixed at departure
    bool back = false;  // the return has been announced
};

// The pay for time away, waiting for the welcome-back dialog.
struct OfflineReport {
    double seconds = 0;  // the whole time away, uncapped
    double gold = 0;
    bool capped = false;
};

// The goal line under the anvil.
struct Goal {
    std::string text;
    double progress = 0;  // 0 to 1
};

enum class Lifecycle { Paused, Resumed, FocusLost, FocusGained, CloseRequested };

class Game {
  public:
    explicit Game(Host& host);

    // ---- catalogue -------------------------------------------------------------------------
    static const std::array<OreDef, 7> ORES;
    static const std::array<MetalDef, 8> METALS;
    static const std::array<BuildingDef, 8> BUILDINGS;
    static const std::array<GlobalUpgradeDef, 10> GLOBAL_UPGRADES;
    static const std::array<HammerDef, 6> HAMMERS;
    static const std::array<ArtifactDef, 6> ARTIFACTS;
    static const std::array<SkillBranch, 3> SKILLS;
    static const std::array<RunePerkDef, 8> RUNE_PERKS;
    static const std::array<AchievementDef, 48> ACHIEVEMENTS;
    static const std::array<QuestTemplate, 8> QUEST_TEMPLATES;
    static const std::array<ExpeditionDef, 5> EXPEDITIONS;
    static const std::array<std::string_view, 15> CONTRACT_CLIENTS;
    static const std::array<std::string_view, 20> CONTRACT_GOODS;
    static constexpr int64_t SKILL_MAX = 5;
    // The unit counts at which each mastery of a building becomes available, in order.
    static constexpr auto MILESTONES =
        std::to_array<int64_t>({10, 25, 50, 100, 150, 200, 250, 300, 400, 500, 750, 1000});
    static constexpr double COST_GROWTH = 1.15;
    static constexpr double ACHIEVEMENT_BONUS = 0.02;
    static constexpr double STRIKE_PERIOD = 1.25;
    static constexpr double PERFECT_MULT = 2.0;
    static constexpr double PERFECT_CRIT = 0.1;
    static constexpr double PERFECT_INGOT_CHANCE = 0.25;
    static constexpr int64_t CONTRACT_SLOTS = 3;
    static constexpr int64_t WEEKLY_X = 6;
    static constexpr double RUNE_GOLD = 60000000.0;
    static constexpr int64_t SAVE_VERSION = 3;
    static constexpr std::string_view SAVE_FILE = "brassvale.json";

    // ---- state -----------------------------------------------------------------------------
    double gold = 0;
    double lifetime_gold = 0;  // earned since the last delve
    double all_time_gold = 0;  // earned since the last full reset
    IdMap<int64_t> owned;
    IdMap<int64_t> milestones;  // masteries bought per building
    IdMap<int64_t> global_tiers;
    int64_t runestones = 0;  // unspent
    int64_t runestones_earned = 0;
    IdMap<int64_t> rune_levels;
    int64_t gems = 0;
    int64_t gems_earned = 0;
    int64_t hammers_owned = 1;
    IdMap<int64_t> artifact_levels;
    double xp = 0;  // progress within the current level
    int64_t level = 1;
    int64_t skill_points = 0;
    IdMap<int64_t> skill_levels;
    IdMap<bool> achievements;
    IdMap<int64_t> stats;
    int64_t delves = 0;
    double play_time = 0;
    int64_t buy_amount = 1;  // 1, 10, 100, or -1 for MAX
    nlohmann::json settings = default_settings();
    int64_t last_save_unix = 0;
    std::optional<OfflineReport> pending_offline;
    // The trouble of the latest save that reached the disk, and the stamp of the first save of
    // that run of failures; none and 0 while saving works.
    SaveFault save_fault = SaveFault::none;
    int64_t save_fault_since = 0;
    std::optional<int64_t> _save_fault_told;  // when the player was last told of it
    Records records;  // the history of income and gold, past delves, best values

    int64_t combo = 0;
    double combo_timer = 0;
    double hot_iron_t = 0;
    double income_boost_t = 0;
    double event_cooldown = 40.0;
    std::string pending_event;  // "", "gemvein" or "caravan"
    double pending_event_t = 0;
    std::vector<std::shared_ptr<Contract>> contracts;
    double contract_cooldown = 5.0;
    IdMap<double> ore;
    IdMap<int64_t> ingots;
    IdMap<bool> smelt_off;
    IdMap<double> _ingot_frac;
    IdMap<double> _ingot_rates;
    IdMap<double> _ore_rates;
    double _smelt_cap = 0;
    int64_t _rates_sig = -1;  // builds of the rate cache so far, less one: -1 before the first
    double strike_phase = 0.5;
    QuestBook quests;
    std::vector<std::shared_ptr<ExpeditionRun>> expeditions;
    double _slow_t = 0;
    double _autosave_t = 0;
    double _records_t = 0;  // play seconds since the last sample of the records

    Random rng;

    // ---- signals ---------------------------------------------------------------------------
    Signal<> changed;
    Signal<double, bool> tapped;  // amount, crit
    Signal<std::string> toast;
    Signal<std::string> event_started;
    Signal<std::string> event_ended;
    Signal<std::string> achievement_unlocked;  // display name
    Signal<int64_t> level_up;                  // the new level
    Signal<> contract_changed;
    Signal<std::string> perfect_strike;  // metal id of the forged ingot, or ""
    Signal<> quests_changed;
    Signal<std::string> expedition_returned;  // display name

    // ---- running (game.cpp) ----------------------------------------------------------------
    void start();
    void tick(double delta);
    void on_lifecycle(Lifecycle event);
    Host& host() { return host_; }
    static nlohmann::json default_settings();
    // Whether the player's switch key ("sound", "vibrate", "keep_awake") is on, its default when
    // the settings lack it or hold something else.
    bool setting(std::string_view key) const;
    // The blank statistics: the eleven counters at 0.
    static IdMap<int64_t> blank_stats();

    int64_t count(std::string_view id) const;
    int64_t total_buildings() const;
    int64_t global_tier(std::string_view id) const;
    int64_t perk_level(std::string_view id) const;
    int64_t artifact_level(std::string_view id) const;
    int64_t skill_level(std::string_view id) const;
    double ore_of(std::string_view id) const;
    int64_t ingots_of(std::string_view id) const;
    int64_t achievement_count() const;
    // Raises one counter of stats.
    void add_stat(std::string_view key, int64_t n);

    void add_gold(double v);
    void add_gems(int64_t n);
    static double xp_for_level(int64_t l);
    void add_xp(double v);

    // ---- catalogue lookups (catalogue.cpp) -------------------------------------------------
    const BuildingDef& building(std::string_view id) const;
    const MetalDef& metal(std::string_view id) const;
    const OreDef& ore_def(std::string_view id) const;
    const HammerDef& hammer() const;
    const ExpeditionDef& expedition(std::string_view id) const;
    // Position of a metal in METALS, or -1.
    int metal_index(std::string_view id) const;

    // ---- multiplier sheet (sheet.cpp) ------------------------------------------------------
    double discount() const;
    double gold_discount() const;
    double income_mult() const;
    double tap_power() const;
    double crit_chance() const;
    double crit_mult() const;
    double gem_mult() const;
    double offline_fraction() const;
    double offline_cap_hours() const;
    double contract_mult() const;
    double event_speed() const;
    double hot_iron_duration() const;
    int64_t combo_max() const;
    double combo_window() const;
    double combo_mult() const;
    double strike_window() const;
    double _base_income(const BuildingDef& b) const;
    double building_income(std::string_view id) const;
    double gps() const;

    // ---- purchases (purchases.cpp) ---------------------------------------------------------
    double building_cost(std::string_view id) const;
    double bulk_cost(std::string_view id, int64_t amount) const;
    int64_t max_affordable(std::string_view id) const;
    int64_t purchase_amount(std::string_view id) const;
    int64_t next_milestone(std::string_view id) const;
    double milestone_cost(std::string_view id) const;
    bool milestone_available(std::string_view id) const;
    double global_cost(const GlobalUpgradeDef& u) const;
    int64_t artifact_cost(const ArtifactDef& a) const;
    int64_t perk_cost(const RunePerkDef& p) const;
    const HammerDef& next_hammer() const;
    bool buy_building(std::string_view id);
    bool buy_milestone(std::string_view id);
    bool buy_global(const GlobalUpgradeDef& u);
    bool buy_hammer();
    bool buy_artifact(const ArtifactDef& a);
    bool buy_skill(std::string_view id);
    bool buy_perk(const RunePerkDef& p);

    // ---- strikes (strikes.cpp) -------------------------------------------------------------
    double tap();
    bool is_perfect_now() const;
    void _tick_strike(double delta);
    void _tick_combo(double delta);
    std::string _forge_ingot_from_strike();

    // ---- ore and smelting (metals.cpp) -----------------------------------------------------
    void _refresh_metal_rates();
    double ore_rate(std::string_view id);
    double smelt_capacity();
    double recipe_ore(std::string_view id) const;
    bool ore_unlocked(std::string_view id);
    bool recipe_possible(std::string_view id);
    bool metal_unlocked(std::string_view id);
    bool smelting(std::string_view id);
    void set_smelt_enabled(std::string_view id, bool on);
    double ingot_rate(std::string_view id) const;
    void _tick_metals(double delta);

    // ---- forge events (events.cpp) ---------------------------------------------------------
    void _tick_events(double delta);
    std::string catch_event();

    // ---- contracts (contracts.cpp) ---------------------------------------------------------
    void _tick_contract(double delta);
    bool can_fulfil(const std::shared_ptr<Contract>& c) const;
    bool fulfil(const std::shared_ptr<Contract>& c);
    void skip_contract(const std::shared_ptr<Contract>& c);
    void _new_contract();

    // ---- quests and achievements (quests.cpp) ----------------------------------------------
    double stat_value(std::string_view stat) const;
    void _check_achievements();
    void refresh_quests();
    int64_t quest_progress(const Quest& q) const;
    bool quest_done(const Quest& q) const;
    bool claim_quest(const std::shared_ptr<Quest>& q);
    int64_t quests_ready() const;
    std::string _today_key();
    std::string _week_key();
    QuestList _roll_quests(bool weekly);

    // ---- expeditions (expeditions.cpp) -----------------------------------------------------
    int64_t crew_slots() const;
    std::shared_ptr<ExpeditionRun> expedition_running(std::string_view id) const;
    double expedition_supply_gold(const ExpeditionDef& e) const;
    bool can_send(const ExpeditionDef& e) const;
    bool send_expedition(const ExpeditionDef& e);
    double expedition_left(const ExpeditionRun& x) const;
    void _check_expeditions();
    std::string claim_expedition(const std::shared_ptr<ExpeditionRun>& x);
    int64_t expeditions_ready() const;

    // ---- delving and goals (delving.cpp) ---------------------------------------------------
    int64_t runestones_for(double total_gold) const;
    int64_t prestige_gain() const;
    bool can_prestige() const;
    bool delve_worth_it() const;
    void prestige();
    void _reset_run_state();
    void reset_all();
    Goal next_goal() const;

    // ---- save file and time away (save.cpp) ------------------------------------------------
    // A failure that lasts this long is told in a toast, and again at this interval while it lasts.
    static constexpr int64_t SAVE_FAULT_NOTICE_AFTER = 60;
    static constexpr int64_t SAVE_FAULT_NOTICE_EVERY = 300;

    std::filesystem::path save_path() const;
    // Stamps and serialises the state here and hands the text to the host's writer, which
    // puts it on the disk on its own thread.
    void save_game();
    // Waits until every save handed over is on the disk (or has failed) and takes its outcome:
    // run before the program ends.
    void finish_saving();
    // Takes the outcome of the latest finished write into save_fault.
    void _note_save_outcome();
    void load_game();
    void _apply_offline(bool on_launch);
    static IdMap<int64_t> _load_int_dict(const nlohmann::json& source, std::string_view key);
    // Whether text would load as a save (JSON, an object, not nested absurdly deep).
    static bool save_text_readable(const std::string& text);

    // ---- export and import (save_transfer.cpp) ---------------------------------------------
    enum class Import { loaded, unreadable, not_written };
    // Saves, then copies the save file as it is to path. False when either step failed.
    bool export_save(const std::filesystem::path& path);
    // Whether the file at path would load as a save at start-up.
    static bool save_file_readable(const std::filesystem::path& path);
    // Loads the save at path in place of the current one, which is saved and set aside first.
    // A file that would not load at start-up changes nothing.
    Import import_save(const std::filesystem::path& path);
    // Every field back to its start-up value, as before load_game.
    void _reset_to_start_state();

    // ---- records (records.cpp) -------------------------------------------------------------
    // Notes the income of this frame and samples the records every few minutes of play.
    void _tick_records(double delta, double gps_now);
    void _sample_records();
    // Notes a delve of gain runestones, before the run is reset.
    void _record_delve(int64_t gain);

  private:
    // Every building's owned count and masteries, by position in BUILDINGS.
    struct Hold {
        std::array<int64_t, std::tuple_size_v<decltype(BUILDINGS)>> counts{};
        std::array<int64_t, std::tuple_size_v<decltype(BUILDINGS)>> masteries{};
        bool operator==(const Hold&) const = default;
    };
    // Reads owned and milestones for every building in one ordered pass over each.
    Hold _read_hold() const;
    double _gps(const Hold& hold) const;
    void _refresh_metal_rates(const Hold& hold);
    void _tick_metals(double delta, const Hold& hold);

    Hold _rates_hold;  // the hold that the rate cache was built from
    Host& host_;
    IdMap<const BuildingDef*> _building_index;
    IdMap<const MetalDef*> _metal_index;
    IdMap<const OreDef*> _ore_index;
    IdMap<const ExpeditionDef*> _expedition_index;
};

}  // namespace brassvale

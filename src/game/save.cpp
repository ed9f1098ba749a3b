// The save file: writing the persistent state, reading it back with the repairs that files of
// older versions need, and the pay for time away.
#include <algorithm>
#include <optional>
#include <string>

#include "game/convert.h"
#include "game/game.h"
#include "game/save_file.h"
#include "game/save_json.h"

namespace brassvale {

using nlohmann::json;
using namespace save_json;

namespace {

// No real save nests deeper than a handful of levels. Writing a value back recurses once per
// level, so a hostile file nested thousands deep would overflow the stack on the next save.
constexpr int MAX_DEPTH = 64;

// The save as a JSON object, or nothing when the text is not JSON, nests too deep or holds
// something other than an object.
std::optional<json> parse_save(const std::string& text) {
    // The parser would stop at a NUL byte and take the text before it; JSON has none.
    if (text.find('\0') != std::string::npos) return std::nullopt;
    bool too_deep = false;
    const json::parser_callback_t limit_depth = [&too_deep](int depth, json::parse_event_t event,
                                                            json&) {
        const bool opens =
            event == json::parse_event_t::object_start || event == json::parse_event_t::array_start;
        if (opens && depth >= MAX_DEPTH) too_deep = true;
        return !too_deep;
    };
    try {
        json doc = json::parse(text, limit_depth, /*allow_exceptions=*/false);
        if (too_deep || doc.is_discarded() || !doc.is_object()) return std::nullopt;
        return doc;
    } catch (const json::exception&) {
        return std::nullopt;
    }
}

void read_achievements(IdMap<bool>& achievements, const json* source) {
    if (source == nullptr) return;
    if (source->is_object()) {
        // Every key counts as unlocked, whatever its value.
        for (const auto& entry : source->items())
            achievements.insert_or_assign(entry.key(), true);
    } else if (source->is_array()) {
        for (const json& id : *source) {
            if (id.is_string()) achievements.insert_or_assign(id.get<std::string>(), true);
        }
    }
}

// The board in order, then the single contract of a one-contract board last.
std::vector<std::shared_ptr<Contract>> read_contracts(const json& doc) {
    std::vector<std::shared_ptr<Contract>> board;
    const auto take = [&board](const json& v) {
        if (!v.is_object() || !v.contains("cost")) return;
        if (auto c = contract_from_json(v)) board.push_back(std::move(c));
    };
    if (const json* list = member(doc, "contracts"); list && list->is_array()) {
        for (const json& v : *list)
            take(v);
    }
    if (const json* single = member(doc, "contract")) take(*single);
    return board;
}

}  // namespace

bool Game::save_text_readable(const std::string& text) {
    return parse_save(text).has_value();
}

std::filesystem::path Game::save_path() const {
    return host_.data_dir() / SAVE_FILE;
}

void Game::save_game() {
    last_save_unix = trunc_to_int(host_.unix_time());

    json doc = json::object();
    doc["v"] = SAVE_VERSION;
    doc["gold"] = finite(gold);
    doc["lifetime_gold"] = finite(lifetime_gold);
    doc["all_time_gold"] = finite(all_time_gold);
    doc["owned"] = int_map(owned);
    doc["milestones"] = int_map(milestones);
    doc["global_tiers"] = int_map(global_tiers);
    doc["runestones"] = runestones;
    doc["runestones_earned"] = runestones_earned;
    doc["rune_levels"] = int_map(rune_levels);
    doc["gems"] = gems;
    doc["gems_earned"] = gems_earned;
    doc["hammers_owned"] = hammers_owned;
    doc["artifact_levels"] = int_map(artifact_levels);
    doc["xp"] = finite(xp);
    doc["level"] = level;
    doc["skill_points"] = skill_points;
    doc["skill_levels"] = int_map(skill_levels);
    doc["achievements"] = id_set(achievements);
    doc["stats"] = int_map(stats);
    json board = json::array();
    for (const auto& c : contracts)
        board.push_back(contract_to_json(*c));
    doc["contracts"] = std::move(board);
    doc["ore"] = real_map(ore);
    doc["ingots"] = int_map(ingots);
    doc["smelt_off"] = id_set(smelt_off);
    doc["quests"] = quest_book_to_json(quests);
    json crews = json::array();
    for (const auto& x : expeditions)
        crews.push_back(expedition_to_json(*x));
    doc["expeditions"] = std::move(crews);
    doc["delves"] = delves;
    doc["play_time"] = finite(play_time);
    doc["buy_amount"] = buy_amount;
    doc["settings"] = settings.is_object() ? settings : default_settings();
    doc["saved_at"] = last_save_unix;
    doc["records"] = records::to_json(records);

    // The writer keeps the old file when a write fails, and the next save tries again; a
    // failure that lasts is told to the player (below).
    _note_save_outcome();
    host_.save_writer().submit(
        save_path(), doc.dump(-1, ' ', false, json::error_handler_t::replace), last_save_unix);

    if (save_fault == SaveFault::none) return;
    const int64_t now = last_save_unix;
    // A clock set back starts the waits again rather than holding the notice off for good.
    if (now < save_fault_since) save_fault_since = now;
    if (_save_fault_told && now < *_save_fault_told) _save_fault_told = now;
    const bool lasting = now - save_fault_since >= SAVE_FAULT_NOTICE_AFTER;
    const bool due = !_save_fault_told || now - *_save_fault_told >= SAVE_FAULT_NOTICE_EVERY;
    if (lasting && due) {
        _save_fault_told = now;
        toast.fire(std::string(save_fault_text(save_fault)));
    }
}

void Game::finish_saving() {
    host_.save_writer().wait();
    _note_save_outcome();
}

void Game::_note_save_outcome() {
    const std::optional<SaveOutcome> outcome = host_.save_writer().take_outcome();
    if (!outcome) return;
    const SaveFault fault = save_fault_of(outcome->error);
    if (fault == save_fault) return;  // the same trouble goes on, or saving still works
    save_fault = fault;
    save_fault_since = fault == SaveFault::none ? 0 : outcome->stamp;
    _save_fault_told.reset();
}

void Game::load_game() {
    const std::filesystem::path path = save_path();
    // A write of this host still under way must land before the file is read.
    host_.save_writer().wait();
    save_file::remove_stale_temporaries(path);
    const save_file::Contents contents = save_file::read_all(path);
    if (contents.status == save_file::Read::missing) return;
    std::optional<json> parsed;
    if (contents.status == save_file::Read::ok) parsed = parse_save(contents.text);
    if (!parsed) {
        // A new game starts, but the player's progress is moved aside, not overwritten.
        save_file::set_aside(path, trunc_to_int(host_.unix_time()));
        return;
    }
    const json& doc = *parsed;

    gold = read_real(doc, "gold", 0);
    lifetime_gold = read_real(doc, "lifetime_gold", 0);
    all_time_gold = read_real(doc, "all_time_gold", 0);
    runestones = read_int(doc, "runestones", 0);
    runestones_earned = read_int(doc, "runestones_earned", 0);
    gems = read_int(doc, "gems", 0);
    gems_earned = read_int(doc, "gems_earned", 0);
    hammers_owned = std::max<int64_t>(read_int(doc, "hammers_owned", 1), 1);
    xp = read_real(doc, "xp", 0);
    level = std::max<int64_t>(read_int(doc, "level", 1), 1);
    skill_points = read_int(doc, "skill_points", 0);
    delves = read_int(doc, "delves", 0);
    play_time = read_real(doc, "play_time", 0);
    buy_amount = read_int(doc, "buy_amount", 1);

    set_ints_over(owned, member(doc, "owned"));
    set_ints_over(milestones, member(doc, "milestones"));
    set_ints_over(global_tiers, member(doc, "global_tiers"));
    rune_levels = _load_int_dict(doc, "rune_levels");
    artifact_levels = _load_int_dict(doc, "artifact_levels");
    skill_levels = _load_int_dict(doc, "skill_levels");

    read_achievements(achievements, member(doc, "achievements"));
    set_ints_over(stats, member(doc, "stats"));
    // Version 1 kept the tap count at the top level.
    if (read_int(doc, "v", 1) < 2) stats.insert_or_assign("taps", read_int(doc, "taps", 0));

    contracts = read_contracts(doc);

    set_reals_over(ore, member(doc, "ore"));
    ingots = _load_int_dict(doc, "ingots");

    smelt_off.clear();
    if (const json* off = member(doc, "smelt_off"); off && off->is_object()) {
        for (const auto& entry : off->items()) {
            if (metal_index(entry.key()) >= 0) smelt_off.insert_or_assign(entry.key(), true);
        }
    }

    if (const json* book = member(doc, "quests"); book && book->is_object()) {
        quests = quest_book_from_json(*book);
    }

    expeditions.clear();
    if (const json* crews = member(doc, "expeditions"); crews && crews->is_array()) {
        for (const json& v : *crews) {
            auto x = expedition_from_json(v);
            if (x && !x->id.empty() && expedition(x->id).id == x->id) {
                expeditions.push_back(std::move(x));
            }
        }
    }

    if (!settings.is_object()) settings = default_settings();
    if (const json* stored = member(doc, "settings"); stored && stored->is_object()) {
        const json defaults = default_settings();
        for (const auto& [key, value] : stored->items()) {
            // The switches the game reads must stay booleans; other keys are kept as stored.
            const json* known = member(defaults, key);
            if (known == nullptr || known->type() == value.type()) settings[key] = value;
        }
    }

    // An old save has none; a damaged part of them is dropped, never the save.
    records = records::from_json(member(doc, "records"));

    last_save_unix = read_int(doc, "saved_at", 0);
    _apply_offline(true);
    changed.fire();
}

void Game::_apply_offline(bool on_launch) {
    if (last_save_unix <= 0) return;
    const int64_t now = trunc_to_int(host_.unix_time());
    // In reals: a stamp from a damaged file must not overflow the difference.
    const double away = static_cast<double>(now) - static_cast<double>(last_save_unix);
    if (away < 30) return;  // also a clock that went backwards

    const double paid = std::min(away, offline_cap_hours() * 3600);
    const double fraction = offline_fraction();
    const double earned = gps() * paid * fraction;
    if (earned > 0) {
        add_gold(earned);
        pending_offline = OfflineReport{away, saturate_finite(earned), away > paid};
    }
    _tick_metals(paid * fraction);
    _sample_records();
    // The whole absence counts, but a contract only expires in play.
    for (const auto& c : contracts)
        c->time = std::max(c->time - away, 1.0);
    last_save_unix = now;
    if (!on_launch) changed.fire();
}

IdMap<int64_t> Game::_load_int_dict(const nlohmann::json& source, std::string_view key) {
    IdMap<int64_t> map;
    set_ints_over(map, member(source, key));
    return map;
}

}  // namespace brassvale

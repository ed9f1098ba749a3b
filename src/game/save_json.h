#pragma once
// The save file's JSON: tolerant readers that never throw, and the records of the board, the
// quest book and the expeditions in both directions. A value of the wrong type reads as the
// key's default, so no file, however damaged, can stop the game from loading.

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "game/game.h"

namespace brassvale::save_json {

using nlohmann::json;

// The value under key, or nullptr when obj is not an object or lacks the key.
const json* member(const json& obj, std::string_view key);

// A JSON number as a finite real; nothing for any other type.
std::optional<double> as_real(const json& v);
// A JSON number truncated toward zero, saturating at the int64 range; nothing for other types.
std::optional<int64_t> as_int(const json& v);

double read_real(const json& obj, std::string_view key, double fallback);
int64_t read_int(const json& obj, std::string_view key, int64_t fallback);
bool read_bool(const json& obj, std::string_view key, bool fallback);
std::string read_text(const json& obj, std::string_view key, std::string fallback = {});

// JSON has no infinity or NaN: an infinite real is stored as the largest finite one, so gold
// that overflowed still loads as a number; NaN is stored as 0.
double finite(double v);

json int_map(const IdMap<int64_t>& map);
json real_map(const IdMap<double>& map);
// A set of ids, stored as an object of id -> true.
json id_set(const IdMap<bool>& set);

// Sets each numeric entry of source (when it is an object) over map, truncated to an integer.
void set_ints_over(IdMap<int64_t>& map, const json* source);
// Sets each numeric entry of source (when it is an object) over map, as a real.
void set_reals_over(IdMap<double>& map, const json* source);

json contract_to_json(const Contract& c);
// A contract from the board, with the repairs for records of older versions ("max_time" 480,
// "metal" "" with "ingots" 0). Nothing when it has no "cost" or no "time".
std::shared_ptr<Contract> contract_from_json(const json& v);

json quest_to_json(const Quest& q);
// Nothing when the quest has no "stat" or no target "n"; other missing fields read as 0, ""
// or unclaimed.
std::shared_ptr<Quest> quest_from_json(const json& v);

json quest_book_to_json(const QuestBook& book);
QuestBook quest_book_from_json(const json& v);

json expedition_to_json(const ExpeditionRun& x);
// Nothing when the record has no text "id" or no "end"; whether the id names an expedition is
// for the caller to judge.
std::shared_ptr<ExpeditionRun> expedition_from_json(const json& v);

}  // namespace brassvale::save_json

/*
 * Turns contracts, quests, expeditions and id maps into JSON and back. Reading starts at member,
 * which finds a key; as_real and as_int then judge the value's type, and the read_ functions put a
 * fallback behind them. A record reader checks the fields it cannot do without before it builds
 * anything, and gives a null pointer when one fails. Writers pass reals such as gold through
 * finite, so that what they store is a number the readers accept.
 */
#include "game/save_json.h"

#include <cmath>
#include <limits>

#include "game/convert.h"

namespace brassvale::save_json {

// The pointer leads into obj, so it holds only while obj lives and is not changed. A key stored as
// null is still found; the type checks of the callers turn it down.
const json* member(const json& obj, std::string_view key) {
    if (!obj.is_object()) return nullptr;
    const auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}

std::optional<double> as_real(const json& v) {
    if (!v.is_number()) return std::nullopt;
    const double d = v.get<double>();
    if (std::isnan(d)) return std::nullopt;
    return saturate_finite(d);
}

// The unsigned test comes first because is_number_integer is true for unsigned values too, and a
// plain conversion would wrap the large ones to negative. So 9223372036854775808 gives
// 9223372036854775807, -5 takes the signed branch, and 2.9 gives 2.
std::optional<int64_t> as_int(const json& v) {
    if (v.is_number_unsigned()) {
        const auto u = v.get<uint64_t>();
        constexpr auto top = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
        return u > top ? std::numeric_limits<int64_t>::max() : static_cast<int64_t>(u);
    }
    if (v.is_number_integer()) return v.get<int64_t>();
    if (v.is_number_float()) return trunc_to_int(v.get<double>());
    return std::nullopt;
}

double read_real(const json& obj, std::string_view key, double fallback) {
    const json* v = member(obj, key);
    return v ? as_real(*v).value_or(fallback) : fallback;
}

int64_t read_int(const json& obj, std::string_view key, int64_t fallback) {
    const json* v = member(obj, key);
    return v ? as_int(*v).value_or(fallback) : fallback;
}

// Numbers are not taken for booleans: a stored 1 gives the fallback.
bool read_bool(const json& obj, std::string_view key, bool fallback) {
    const json* v = member(obj, key);
    return v && v->is_boolean() ? v->get<bool>() : fallback;
}

std::string read_text(const json& obj, std::string_view key, std::string fallback) {
    const json* v = member(obj, key);
    return v && v->is_string() ? v->get<std::string>() : fallback;
}

// The library writes NaN and infinity as null, which as_real refuses, so a contract with such a
// cost would be dropped on the next load.
double finite(double v) {
    return std::isnan(v) ? 0.0 : saturate_finite(v);
}

json int_map(const IdMap<int64_t>& map) {
    // Starting from an object stores an empty map as {} and not as null.
    json out = json::object();
    for (const auto& [id, n] : map)
        out.emplace(id, n);
    return out;
}

json real_map(const IdMap<double>& map) {
    json out = json::object();
    for (const auto& [id, v] : map)
        out.emplace(id, finite(v));
    return out;
}

// Being in the map is what counts: the bool held beside the id is not looked at.
json id_set(const IdMap<bool>& set) {
    json out = json::object();
    for (const auto& entry : set)
        out.emplace(entry.first, true);
    return out;
}

// Merges and does not replace: ids that source lacks, or holds with a non-number, keep their
// value. Over {a: 1, b: 2}, a source of {"b": 3.7, "c": "x"} leaves {a: 1, b: 3}.
void set_ints_over(IdMap<int64_t>& map, const json* source) {
    if (source == nullptr || !source->is_object()) return;
    for (const auto& [id, v] : source->items()) {
        if (const auto n = as_int(v)) map.insert_or_assign(id, *n);
    }
}

void set_reals_over(IdMap<double>& map, const json* source) {
    if (source == nullptr || !source->is_object()) return;
    for (const auto& [id, v] : source->items()) {
        if (const auto d = as_real(v)) map.insert_or_assign(id, *d);
    }
}

json contract_to_json(const Contract& c) {
    return {{"client", c.client},
            {"goods", c.goods},
            {"qty", c.qty},
            {"cost", finite(c.cost)},
            {"metal", c.metal},
            {"ingots", c.ingots},
            {"time", finite(c.time)},
            {"max_time", finite(c.max_time)},
            {"reward_gold", finite(c.reward_gold)},
            {"reward_gems", c.reward_gems}};
}

// The keys must match those of contract_to_json. A v that is no object also ends in null, since
// member then finds neither cost nor time.
std::shared_ptr<Contract> contract_from_json(const json& v) {
    const json* cost = member(v, "cost");
    const json* time = member(v, "time");
    if (cost == nullptr || time == nullptr) return nullptr;
    const auto cost_v = as_real(*cost);
    const auto time_v = as_real(*time);
    if (!cost_v || !time_v) return nullptr;

    auto c = std::make_shared<Contract>();
    c->client = read_text(v, "client");
    c->goods = read_text(v, "goods");
    c->qty = read_int(v, "qty", 0);
    c->cost = *cost_v;
    const json* metal = member(v, "metal");
    // The ingots count only beside a metal given as text; otherwise both fields keep the defaults
    // of a new Contract.
    if (metal != nullptr && metal->is_string()) {
        c->metal = metal->get<std::string>();
        c->ingots = read_int(v, "ingots", 0);
    }  // a contract of gold only, as older boards held them
    c->time = *time_v;
    c->max_time = read_real(v, "max_time", 480.0);
    c->reward_gold = read_real(v, "reward_gold", 0.0);
    c->reward_gems = read_int(v, "reward_gems", 0);
    return c;
}

json quest_to_json(const Quest& q) {
    return {{"stat", q.stat},      {"text", q.text}, {"n", q.n},
            {"base", q.base},      {"gems", q.gems}, {"runes", q.runes},
            {"claimed", q.claimed}};
}

std::shared_ptr<Quest> quest_from_json(const json& v) {
    const json* stat = member(v, "stat");
    const json* n = member(v, "n");
    if (stat == nullptr || !stat->is_string() || n == nullptr) return nullptr;
    const auto target = as_int(*n);
    if (!target) return nullptr;

    auto q = std::make_shared<Quest>();
    q->stat = stat->get<std::string>();
    q->text = read_text(v, "text");
    q->n = *target;
    q->base = read_int(v, "base", 0);
    q->gems = read_int(v, "gems", 0);
    q->runes = read_int(v, "runes", 0);
    q->claimed = read_bool(v, "claimed", false);
    return q;
}

namespace {

// Each pointer in the list must be non-null, as it is dereferenced unchecked; quest_list_from_json
// adds no others.
json quest_list_to_json(const QuestList& list) {
    json out = json::array();
    for (const auto& q : list)
        out.push_back(quest_to_json(*q));
    return out;
}

// Takes a pointer so that member's result can be passed straight in, null for a missing key. A
// quest that cannot be read is left out and the rest keep their order.
QuestList quest_list_from_json(const json* v) {
    QuestList list;
    if (v == nullptr || !v->is_array()) return list;
    for (const json& item : *v) {
        if (auto q = quest_from_json(item)) list.push_back(std::move(q));
    }
    return list;
}

}  // namespace

json quest_book_to_json(const QuestBook& book) {
    return {{"daily_key", book.daily_key},
            {"daily", quest_list_to_json(book.daily)},
            {"weekly_key", book.weekly_key},
            {"weekly", quest_list_to_json(book.weekly)}};
}

QuestBook quest_book_from_json(const json& v) {
    QuestBook book;
    book.daily_key = read_text(v, "daily_key");
    book.daily = quest_list_from_json(member(v, "daily"));
    book.weekly_key = read_text(v, "weekly_key");
    book.weekly = quest_list_from_json(member(v, "weekly"));
    return book;
}

json expedition_to_json(const ExpeditionRun& x) {
    json out = {{"id", x.id}, {"end", x.end}, {"gold", finite(x.gold)}};
    // "back" is absent until the return has been announced.
    if (x.back) out.emplace("back", true);
    return out;
}

// A missing "back" reads as false, which matches expedition_to_json leaving the key out.
std::shared_ptr<ExpeditionRun> expedition_from_json(const json& v) {
    const json* id = member(v, "id");
    const json* end = member(v, "end");
    if (id == nullptr || !id->is_string() || end == nullptr) return nullptr;
    const auto end_v = as_int(*end);
    if (!end_v) return nullptr;

    auto x = std::make_shared<ExpeditionRun>();
    x->id = id->get<std::string>();
    x->end = *end_v;
    x->gold = read_real(v, "gold", 0.0);
    x->back = read_bool(v, "back", false);
    return x;
}

}  // namespace brassvale::save_json

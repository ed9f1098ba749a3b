// Forge events: Hot Iron, gem veins and caravans, rolled on a cooldown during the frame tick and
// caught by tapping the drifting sprite.
#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>

#include "fmt/fmt.h"
#include "game/convert.h"
#include "game/game.h"

namespace brassvale {

namespace {

// Seconds a gem vein or caravan can be caught, and the length of a caravan's income boost, before
// the Forge Bell stretches them.
constexpr double CATCH_WINDOW = 9.0;
constexpr double BOOST_SECONDS = 60.0;

// Each Forge Bell level stretches the catch window and the boost by a tenth.
double bell_stretch(const Game& game) {
    return 1.0 + 0.1 * static_cast<double>(game.artifact_level("forge_bell"));
}

// Builds a message by appending (GCC 12 misreads "literal" + string as an overlapping copy).
std::string concat(std::initializer_list<std::string_view> parts) {
    std::string out;
    for (std::string_view p : parts)
        out += p;
    return out;
}

}  // namespace

void Game::_tick_events(double delta) {
    if (hot_iron_t > 0) {
        hot_iron_t -= delta;
        if (hot_iron_t <= 0) event_ended.fire("hot_iron");
    }
    if (income_boost_t > 0) {
        income_boost_t -= delta;
        if (income_boost_t <= 0) event_ended.fire("boost");
    }
    // A waiting vein or caravan holds the cooldown, also in the step it slips away.
    if (!pending_event.empty()) {
        pending_event_t -= delta;
        if (pending_event_t <= 0) {
            const std::string kind = std::move(pending_event);
            pending_event.clear();
            event_ended.fire(kind);
        }
        return;
    }
    event_cooldown -= delta * event_speed();
    if (event_cooldown > 0) return;

    event_cooldown = rng.randf_range(35.0, 75.0);
    const double roll = rng.randf();
    if (roll < 0.4) {
        hot_iron_t = hot_iron_duration();
        add_stat("events", 1);
        event_started.fire("hot_iron");
        return;
    }
    pending_event = roll < 0.75 ? "gemvein" : "caravan";
    pending_event_t = CATCH_WINDOW * bell_stretch(*this);
    event_started.fire(pending_event);
}

std::string Game::catch_event() {
    if (pending_event.empty()) return {};
    const std::string kind = std::move(pending_event);
    pending_event.clear();
    add_stat("events", 1);
    add_xp(30);

    std::string message;
    if (kind == "gemvein") {
        const int64_t n = round_to_int(rng.randf_range(2.0, 5.0) * gem_mult());
        add_gems(n);
        message = concat({"+", std::to_string(n), " gems"});
    } else {
        if (rng.randf() < 0.5) {
            // Two minutes of income or thirty taps, whichever is more.
            const double g = saturate_finite(std::max(gps() * 120.0, tap_power() * 30.0));
            add_gold(g);
            message = concat({"+", Fmt::num(g), " gold"});
        } else {
            income_boost_t = BOOST_SECONDS * bell_stretch(*this);
            message = concat({"x2 income for ", std::to_string(trunc_to_int(income_boost_t)), "s"});
            event_started.fire("boost");
        }
    }
    event_ended.fire(kind);
    _check_achievements();
    return message;
}

}  // namespace brassvale

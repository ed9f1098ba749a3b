#pragma once
// The player's "reduce_motion" setting: off unless switched on. With it on, nothing squashes,
// swings or springs, and sparks and floating texts stay few and short; the rhythm ring, being
// the game itself, still moves.

#include <nlohmann/json.hpp>

namespace brassvale {

inline bool reduce_motion(const nlohmann::json& settings) {
    if (!settings.is_object()) return false;
    const auto it = settings.find("reduce_motion");
    return it != settings.end() && it->is_boolean() && it->get<bool>();
}

}  // namespace brassvale

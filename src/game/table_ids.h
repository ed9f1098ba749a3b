#pragma once
// The ids of the catalogue tables in the order of the per-id maps, so that the rules read a map
// for a whole table in one ordered pass.

#include "game/game.h"
#include "game/id_map.h"

namespace brassvale {

inline constexpr size_t BUILDING_COUNT = std::tuple_size_v<decltype(Game::BUILDINGS)>;
inline constexpr size_t ORE_COUNT = std::tuple_size_v<decltype(Game::ORES)>;
inline constexpr size_t METAL_COUNT = std::tuple_size_v<decltype(Game::METALS)>;

inline const SortedIds<BUILDING_COUNT>& building_ids() {
    static const auto ids = sort_ids(Game::BUILDINGS);
    return ids;
}

inline const SortedIds<ORE_COUNT>& ore_ids() {
    static const auto ids = sort_ids(Game::ORES);
    return ids;
}

inline const SortedIds<METAL_COUNT>& metal_ids() {
    static const auto ids = sort_ids(Game::METALS);
    return ids;
}

}  // namespace brassvale

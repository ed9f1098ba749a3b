#pragma once
// The picture drawn at each site of the expedition map, by expedition id.

#include <array>
#include <string_view>
#include <utility>

namespace brassvale {

constexpr std::array<std::pair<std::string_view, std::string_view>, 5> MAP_ICONS = {{
    {"seam", "b_copper_mine"},
    {"warrens", "e_caravan"},
    {"halls", "b_mithril_vault"},
    {"roost", "b_dragonfire_furnace"},
    {"root", "b_deep_delve"},
}};

// The image of a site, or "" for an id with none.
constexpr std::string_view map_icon(std::string_view expedition_id) {
    for (const auto& [id, image] : MAP_ICONS)
        if (id == expedition_id) return image;
    return {};
}

}  // namespace brassvale

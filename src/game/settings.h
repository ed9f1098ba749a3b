#pragma once
// The player's three switches, kept in the save file under "settings", and the one way to read
// them: whatever a file or a damaged value holds, a switch reads as the player set it or as its
// default, alike for the sound player, the stage and the settings dialog.

#include <array>
#include <nlohmann/json.hpp>
#include <string_view>

namespace brassvale {

// A switch: its key in the settings and its value until the player flips it.
struct SettingDef {
    std::string_view key;
    bool fallback;
};

// Sound and vibration on, the screen allowed to sleep.
inline constexpr auto SETTINGS = std::to_array<SettingDef>({
    {"sound", true},
    {"vibrate", true},
    {"keep_awake", false},
});

// Whether the switch key is on: its stored value when that is a boolean, otherwise its default
// (also when settings is not an object at all); false for a key that names no switch.
bool setting_on(const nlohmann::json& settings, std::string_view key);

}  // namespace brassvale

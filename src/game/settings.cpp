/*
 * Looks the key up in SETTINGS before the stored settings, so a stored value counts only for a
 * switch listed there.
 */
#include "game/settings.h"

namespace brassvale {

bool setting_on(const nlohmann::json& settings, std::string_view key) {
    for (const SettingDef& s : SETTINGS) {
        if (s.key != key) continue;
        if (!settings.is_object()) return s.fallback;
        const auto it = settings.find(key);
        return it != settings.end() && it->is_boolean() ? it->get<bool>() : s.fallback;
    }
    return false;
}

}  // namespace brassvale

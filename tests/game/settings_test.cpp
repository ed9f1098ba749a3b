// The player's switches read one way everywhere: as stored when a boolean, else the default.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/game.h"
#include "game/settings.h"
#include "support/fake_host.h"

namespace brassvale {
namespace {

using nlohmann::json;

TEST(Settings, ASwitchReadsAsStoredOrAsItsDefault) {
    struct Case {
        json settings;
        bool sound, vibrate, keep_awake;
    };
    const Case cases[] = {
        {Game::default_settings(), true, true, false},
        {{{"sound", false}, {"vibrate", false}, {"keep_awake", true}}, false, false, true},
        {json::object(), true, true, false},  // every key missing
        {{{"sound", 0}, {"vibrate", "no"}, {"keep_awake", 1}}, true, true, false},  // not booleans
        {{{"sound", nullptr}, {"keep_awake", json::array()}}, true, true, false},
        {json(), true, true, false},  // no settings at all
        {json::array({false, false}), true, true, false},
        {json("off"), true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings.dump());
        EXPECT_EQ(setting_on(c.settings, "sound"), c.sound);
        EXPECT_EQ(setting_on(c.settings, "vibrate"), c.vibrate);
        EXPECT_EQ(setting_on(c.settings, "keep_awake"), c.keep_awake);
        // A key that names no switch is off, whatever is stored under it.
        EXPECT_FALSE(setting_on(c.settings, "theme"));
    }
    EXPECT_FALSE(setting_on({{"theme", true}}, "theme"));
}

TEST(Settings, TheGameReadsItsOwnSettingsTheSameWay) {
    testing::FakeHost host;
    Game game{host};
    EXPECT_EQ(game.settings, json({{"sound", true}, {"vibrate", true}, {"keep_awake", false}}));
    EXPECT_TRUE(game.setting("sound"));
    EXPECT_TRUE(game.setting("vibrate"));
    EXPECT_FALSE(game.setting("keep_awake"));
    game.settings["sound"] = false;
    game.settings.erase("vibrate");
    game.settings["keep_awake"] = true;
    EXPECT_FALSE(game.setting("sound"));
    EXPECT_TRUE(game.setting("vibrate"));
    EXPECT_TRUE(game.setting("keep_awake"));
}

}  // namespace
}  // namespace brassvale

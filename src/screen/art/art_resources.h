#pragma once
// The game's pictures and font, embedded in the program through Qt's resource system. Pictures
// load from ":/art/<name>.png" (the opaque background from ":/art/<name>.jpg"); the font files
// live under ":/fonts/".

#include <QString>

#include <array>
#include <string_view>

namespace brassvale {

// A picture the game ships and the pixel size it is drawn at. The screen scales pictures to its
// layout units, so these sizes only set how crisp they are.
struct ArtImage {
    std::string_view name;
    int width = 0;
    int height = 0;
    // How the picture is stored: PNG keeps transparency; the opaque background is a JPEG, which
    // reads at half or a quarter of its size several times faster than a PNG reads whole.
    std::string_view suffix = ".png";
};

// Square icons: 192 px stays sharp at 92 units on a 1920-pixel-high screen.
inline constexpr int ART_ICON_PX = 192;
// The stage's anvil, shown in a 260-unit box with its foot 200 units down.
inline constexpr int ART_HERO_PX = 520;
// The background covers a portrait screen.
inline constexpr int ART_BG_W = 1080;
inline constexpr int ART_BG_H = 1920;

// Every picture, in the order the screen loads them.
inline constexpr std::array<ArtImage, 42> ART_IMAGES = {{
    {"c_gold", ART_ICON_PX, ART_ICON_PX},
    {"c_runestone", ART_ICON_PX, ART_ICON_PX},
    {"c_gem", ART_ICON_PX, ART_ICON_PX},
    {"hero_anvil", ART_HERO_PX, ART_HERO_PX},
    {"bg_forge", ART_BG_W, ART_BG_H, ".jpg"},
    {"g_contract", ART_ICON_PX, ART_ICON_PX},
    {"g_trophy", ART_ICON_PX, ART_ICON_PX},
    {"e_gemvein", ART_ICON_PX, ART_ICON_PX},
    {"e_caravan", ART_ICON_PX, ART_ICON_PX},
    {"b_copper_mine", ART_ICON_PX, ART_ICON_PX},
    {"b_mithril_vault", ART_ICON_PX, ART_ICON_PX},
    {"b_dragonfire_furnace", ART_ICON_PX, ART_ICON_PX},
    {"b_deep_delve", ART_ICON_PX, ART_ICON_PX},
    {"b_prospector", ART_ICON_PX, ART_ICON_PX},
    {"b_smelter", ART_ICON_PX, ART_ICON_PX},
    {"b_iron_forge", ART_ICON_PX, ART_ICON_PX},
    {"b_rune_anvil", ART_ICON_PX, ART_ICON_PX},
    {"u_hammer", ART_ICON_PX, ART_ICON_PX},
    {"u_bellows", ART_ICON_PX, ART_ICON_PX},
    {"u_ale", ART_ICON_PX, ART_ICON_PX},
    {"u_lens", ART_ICON_PX, ART_ICON_PX},
    {"u_gloves", ART_ICON_PX, ART_ICON_PX},
    {"u_ledger", ART_ICON_PX, ART_ICON_PX},
    {"u_overseer", ART_ICON_PX, ART_ICON_PX},
    {"u_rune_ink", ART_ICON_PX, ART_ICON_PX},
    {"u_rails", ART_ICON_PX, ART_ICON_PX},
    {"u_charter", ART_ICON_PX, ART_ICON_PX},
    {"h_stone", ART_ICON_PX, ART_ICON_PX},
    {"h_iron", ART_ICON_PX, ART_ICON_PX},
    {"h_mithril", ART_ICON_PX, ART_ICON_PX},
    {"h_runed", ART_ICON_PX, ART_ICON_PX},
    {"h_dragonbone", ART_ICON_PX, ART_ICON_PX},
    {"h_starfall", ART_ICON_PX, ART_ICON_PX},
    {"a_ember_heart", ART_ICON_PX, ART_ICON_PX},
    {"a_lodestone", ART_ICON_PX, ART_ICON_PX},
    {"a_hourglass", ART_ICON_PX, ART_ICON_PX},
    {"a_coin_kings", ART_ICON_PX, ART_ICON_PX},
    {"a_lucky_pick", ART_ICON_PX, ART_ICON_PX},
    {"a_forge_bell", ART_ICON_PX, ART_ICON_PX},
    {"s_mining", ART_ICON_PX, ART_ICON_PX},
    {"s_smithing", ART_ICON_PX, ART_ICON_PX},
    {"s_trade", ART_ICON_PX, ART_ICON_PX},
}};

// The resource path of a picture: ":/art/<name>" and its suffix (".png" for a name not in the
// set).
QString art_path(std::string_view name);

// Font files embedded under ":/fonts/", regular first.
inline constexpr std::array<std::string_view, 2> ART_FONT_FILES = {
    ":/fonts/DejaVuSans.ttf",
    ":/fonts/DejaVuSans-Bold.ttf",
};

// Makes the embedded pictures and fonts available. Call once a QGuiApplication exists (fonts
// need one); calling again does nothing.
void load_art_resources();

// The family name of the embedded font ("DejaVu Sans"), or empty before load_art_resources or
// when the font could not be registered.
QString art_font_family();

}  // namespace brassvale

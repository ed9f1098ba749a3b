// Forge events on the anvil stage: the sound, the drifting sprite of a gem vein or caravan, and
// the banner that announces them.
#include <array>

#include "game/game.h"
#include "screen/art/icons.h"
#include "screen/stage/anvil_stage.h"
#include "screen/stage/anvil_stage_layout.h"
#include "screen/widgets/layout_units.h"
#include "screen/widgets/palette.h"
#include "sfx/sfx.h"

namespace brassvale {

using namespace stage;

namespace {

struct EventLook {
    std::string_view kind;
    std::string_view sound;
    double volume_db;
    double pitch;
    bool sprite;  // a catchable sprite drifts across
    std::string_view icon;
    const char* title;
    const char* sub;
    Rgba color;
};

constexpr std::array<EventLook, 3> EVENT_LOOKS = {{
    {"hot_iron", "crit", -2, 0.6, false, "hero_anvil", "HOT IRON!",
     "Taps x5 and a wider perfect band. Hammer away!", C_HOT},
    {"gemvein", "coin", -4, 0.8, true, "e_gemvein", "Gem vein!", "Tap it before it drifts away.",
     C_GEM},
    {"caravan", "coin", -4, 0.8, true, "e_caravan", "A caravan!",
     "Tap it for gold or double income.", C_GOLD},
}};

// Where the sprite starts, just off the left edge, and how far past the right edge it ends.
constexpr double SPRITE_START_X = -120;
constexpr double SPRITE_END_PAST = 20;
constexpr double SPRITE_MIN_Y = 40;
constexpr double SPRITE_ROOM_BELOW = 150;

bool catchable(const std::string& kind) {
    return kind == "gemvein" || kind == "caravan";
}

}  // namespace

void AnvilStage::_on_event_started(const std::string& kind) {
    for (const EventLook& e : EVENT_LOOKS) {
        if (e.kind != kind) continue;
        sfx_.play(e.sound, e.volume_db, e.pitch);
        if (e.sprite) _spawn_event_sprite(kind);
        show_banner(e.icon, QString::fromUtf8(e.title), QString::fromUtf8(e.sub), e.color);
        return;
    }
    // Anything else (the boost a caught caravan starts) shows nothing here.
}

void AnvilStage::_on_event_ended(const std::string& kind) {
    if (!catchable(kind)) return;
    // A catch ends the event inside catch_event while the sprite is marked: its pop hides it.
    if (sprite_->visible() && game_.pending_event.empty() && !popping_) {
        _hide_event_sprite();
        _show_pieces();
    }
}

void AnvilStage::show_banner(std::string_view icon, const QString& title, const QString& sub,
                             Rgba color) {
    banner_->show(icons_.icon(icon), title, sub, color, _stage_units(), _font(BANNER_TITLE_FONT),
                  _banner_sub_font(), units_, _dpr());
    _show_pieces();
}

QFont AnvilStage::_banner_sub_font() const {
    QFont f = _font(BANNER_SUB_FONT);
    f.setBold(false);
    return f;
}

void AnvilStage::_spawn_event_sprite(const std::string& kind) {
    const QSizeF stage = _stage_units();
    const QPixmap* picture = icons_.icon(kind == "gemvein" ? "e_gemvein" : "e_caravan");
    const double y = rng.randf_range(SPRITE_MIN_Y, stage.height() - SPRITE_ROOM_BELOW);
    // It leaves the stage as the model's time for the catch runs out.
    sprite_->spawn(picture, SPRITE_START_X, y, stage.width() + SPRITE_END_PAST,
                   duration_ms(game_.pending_event_t));
}

void AnvilStage::_pop_event_sprite() {
    sprite_->pop();
}

void AnvilStage::_hide_event_sprite() {
    sprite_->hide();
}

void AnvilStage::_kill_bob() {
    sprite_->kill_bob();
}

}  // namespace brassvale

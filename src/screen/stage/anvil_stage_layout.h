#pragma once
// Where the anvil stage's pieces sit and how big they are, in units. Positions are measured from
// the stage's centre unless they say otherwise.

#include "game/catalogue.h"

namespace brassvale::stage {

// The anvil picture: fitted in a square box centred across, reaching from ANVIL_ABOVE above the
// centre; it squashes about its foot.
inline constexpr double ANVIL_BOX = 260;
inline constexpr double ANVIL_ABOVE = 125;
inline constexpr double ANVIL_FOOT_X = 130;  // from the box's left
inline constexpr double ANVIL_FOOT_Y = 200;  // from the box's top

// Transparent pixels kept around the ink of the anvil and hammer pictures.
inline constexpr int PICTURE_MARGIN = 2;

// The hammer picture: fitted in a box right of the centre; it turns about its bottom middle.
inline constexpr double HAMMER_W = 130;
inline constexpr double HAMMER_H = 180;
inline constexpr double HAMMER_LEFT = 110;
inline constexpr double HAMMER_ABOVE = 135;

// The ring turns about a point below the centre; sparks fly from above it (the anvil's face).
inline constexpr double RING_DROP = 18;
inline constexpr double SPARKS_ABOVE_RING = 40;

// Combo readout at the top left, from the stage's top left.
inline constexpr double COMBO_X = 16;
inline constexpr double COMBO_Y = 8;
inline constexpr double COMBO_TEXT_H = 34;
inline constexpr int COMBO_FONT = 24;
inline constexpr double COMBO_OUTLINE = 5;
inline constexpr double COMBO_BAR_W = 180;
inline constexpr double COMBO_BAR_H = 6;

// Hot Iron readout at the top right.
inline constexpr double HOT_MARGIN = 16;
inline constexpr double HOT_Y = 10;
inline constexpr double HOT_PAD_X = 14;
inline constexpr double HOT_PANEL_H = 36;
inline constexpr int HOT_FONT = 20;
inline constexpr double HOT_BAR_GAP = 6;
inline constexpr double HOT_BAR_H = 8;
inline constexpr Rgba HOT_PANEL{0.2, 0.06, 0.02, 0.85};

// The goal line along the bottom.
inline constexpr double GOAL_INSET = 30;
inline constexpr double GOAL_TEXT_H = 28;
inline constexpr double GOAL_TEXT_ABOVE = 50;  // its top, above the stage's bottom
inline constexpr double GOAL_BAR_ABOVE = 17;   // the bar's top, above the stage's bottom
inline constexpr double GOAL_BAR_H = 8;
inline constexpr int GOAL_FONT = 20;

// Texts that float: the tally's box and top, and the box of every other floating text.
inline constexpr double TALLY_W = 300;
inline constexpr double TALLY_H = 44;
inline constexpr double TALLY_TOP = 48;
inline constexpr double FLOAT_W = 320;
inline constexpr double FLOAT_H = 44;
inline constexpr double FLOAT_JITTER = 20;
inline constexpr double FLOAT_MIN_LEFT = -60;
inline constexpr double FLOAT_RIGHT_ROOM = 260;  // the left edge stays this far left of the right

// Banner texts.
inline constexpr int BANNER_TITLE_FONT = 28;
inline constexpr int BANNER_SUB_FONT = 18;

// The rim and moving ring colours.
inline constexpr Rgba RIM_IDLE{0.85, 0.55, 0.25, 0.22};
inline constexpr Rgba RING_PERFECT{1.0, 0.95, 0.75, 1};
inline constexpr Rgba RING_IDLE{1.0, 0.6, 0.2, 1};
inline constexpr double RING_PERFECT_W = 4;
inline constexpr double RING_IDLE_W = 3;

// The glow over the whole stage, shown in steps of this many 255ths of strength.
inline constexpr Rgba GLOW{1.0, 0.55, 0.2, 1};
inline constexpr int GLOW_STEP_255THS = 4;

// Anvil tints: white toward the heat of a long combo, and the fixed glow of Hot Iron.
inline constexpr Rgba TINT_REST{1, 1, 1, 1};
inline constexpr Rgba TINT_HEAT{1.35, 0.98, 0.78, 1};
inline constexpr Rgba TINT_HOT_IRON{1.4, 1.0, 0.8, 1};
// Steps of heat the anvil's picture is tinted in.
inline constexpr int TINT_STEPS = 16;
inline constexpr Rgba COMBO_HOT{1.0, 0.95, 0.7, 1};
inline constexpr Rgba PERFECT_TEXT{1.0, 0.95, 0.7, 1};

// Font sizes the stage uses; their fonts are made when the unit changes.
inline constexpr int FONT_SIZES[] = {18, 20, 22, 24, 26, 28, 30};

}  // namespace brassvale::stage

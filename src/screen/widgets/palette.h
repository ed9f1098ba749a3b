#pragma once
// The screen's colours. Each currency and each kind of feedback has its own.

#include <QColor>
#include <algorithm>

#include "game/catalogue.h"

namespace brassvale {

constexpr Rgba C_BG{0.07, 0.05, 0.04, 1};
constexpr Rgba C_PANEL{0.16, 0.12, 0.1, 0.92};
constexpr Rgba C_PANEL_DARK{0.1, 0.075, 0.06, 0.94};
constexpr Rgba C_ACCENT{0.91, 0.52, 0.16, 1};
constexpr Rgba C_GOLD{0.96, 0.77, 0.32, 1};
constexpr Rgba C_RUNE{0.7, 0.52, 0.95, 1};
constexpr Rgba C_GEM{0.35, 0.9, 0.55, 1};
constexpr Rgba C_XP{0.35, 0.7, 0.95, 1};
constexpr Rgba C_TEXT{0.95, 0.91, 0.84, 1};
constexpr Rgba C_MUTED{0.7, 0.64, 0.56, 1};
constexpr Rgba C_DISABLED{0.32, 0.27, 0.24, 1};
constexpr Rgba C_HOT{1.0, 0.45, 0.15, 1};
// The dark outline of text over pictures.
constexpr Rgba C_OUTLINE{0.05, 0.03, 0.02, 0.9};

// Moves red, green and blue the fraction x of the way to 1.
constexpr Rgba lightened(Rgba c, double x) {
    return {c.r + (1 - c.r) * x, c.g + (1 - c.g) * x, c.b + (1 - c.b) * x, c.a};
}

// Multiplies red, green and blue by 1 - x.
constexpr Rgba darkened(Rgba c, double x) {
    return {c.r * (1 - x), c.g * (1 - x), c.b * (1 - x), c.a};
}

// From a toward b by h, in all four channels.
constexpr Rgba blended(Rgba a, Rgba b, double h) {
    return {a.r + (b.r - a.r) * h, a.g + (b.g - a.g) * h, a.b + (b.b - a.b) * h,
            a.a + (b.a - a.a) * h};
}

constexpr Rgba with_alpha(Rgba c, double a) {
    return {c.r, c.g, c.b, a};
}

// A displayable colour; channels above 1 (brightening tints) are held at 1.
inline QColor qcolor(Rgba c) {
    auto clamp = [](double v) { return std::clamp(v, 0.0, 1.0); };
    return QColor::fromRgbF(static_cast<float>(clamp(c.r)), static_cast<float>(clamp(c.g)),
                            static_cast<float>(clamp(c.b)), static_cast<float>(clamp(c.a)));
}

}  // namespace brassvale

#pragma once
// Sizes on screen are layout units of a screen 1200 units high; this turns them into pixels for
// the window's current height.

#include <algorithm>
#include <cmath>

namespace brassvale {

class LayoutUnits {
  public:
    static constexpr double SCREEN_UNITS = 1200.0;

    // Follows a new window height in pixels.
    void set_window_height(int height_px) {
        if (height_px > 0) px_per_unit_ = height_px / SCREEN_UNITS;
    }
    // This unit made larger by zoom.
    LayoutUnits zoomed(double zoom) const {
        LayoutUnits u;
        u.px_per_unit_ = px_per_unit_ * zoom;
        return u;
    }
    double px_per_unit() const { return px_per_unit_; }
    // Units to whole pixels, at least 1 for any positive size.
    int px(double units) const {
        // Held within a widget's range: a damaged size never wraps around.
        const double scaled = std::clamp(units * px_per_unit_, -1e7, 1e7);
        const int v = static_cast<int>(std::lround(scaled));
        return units > 0 && v < 1 ? 1 : v;
    }
    double pxf(double units) const { return units * px_per_unit_; }
    double units(double px) const { return px / px_per_unit_; }
    // The window's width in units.
    double width_units(int width_px) const { return width_px / px_per_unit_; }

  private:
    double px_per_unit_ = 960 / SCREEN_UNITS;
};

}  // namespace brassvale

#pragma once
// Painting a region a few rows at a time. Qt's raster engine hands any fill or picture that
// spans more than about 96 rows of pixels to its worker threads and waits for them; for the small
// repaints of a quiet frame (a few lines of text changing down a card) waking those threads cost
// more than the painting, and was most of the game's thread switching. Each band of a region's
// rectangles is painted on the frame's own thread.

#include <QRect>
#include <QRegion>

#include <algorithm>

namespace brassvale {

// Device rows of a band: well under the raster engine's threshold.
inline constexpr int PAINT_BAND_ROWS = 64;

// Calls paint(band) for bands of area (logical pixels, at device pixel ratio dpr) that together
// cover it exactly once.
template <class Paint>
void paint_in_bands(const QRegion& area, qreal dpr, Paint&& paint) {
    const int rows = std::max(1, static_cast<int>(PAINT_BAND_ROWS / std::max<qreal>(dpr, 1)));
    for (const QRect& r : area)
        for (int y = r.top(); y <= r.bottom(); y += rows)
            paint(QRect(r.left(), y, r.width(), std::min(rows, r.bottom() + 1 - y)));
}

}  // namespace brassvale

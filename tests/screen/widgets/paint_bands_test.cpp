/*
 * Checks that paint_in_bands splits a region into bands that together cover it exactly, do not
 * overlap and stay within PAINT_BAND_ROWS device rows at several pixel ratios.
 */
#include "screen/widgets/paint_bands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace brassvale {
namespace {

TEST(PaintBands, CoverTheRegionOnceInBandsOfFewDeviceRows) {
    const QRegion area = QRegion(0, 0, 40, 300) | QRegion(100, 10, 5, 1) | QRegion(50, 400, 9, 64);
    for (const qreal dpr : {1.0, 1.5, 2.0, 3.0}) {
        SCOPED_TRACE(dpr);
        QRegion covered;
        int overlap = 0;
        paint_in_bands(area, dpr, [&](QRect band) {
            EXPECT_LE(std::ceil(band.height() * dpr), PAINT_BAND_ROWS);
            // Tested before band joins covered, as afterwards a band would count as overlapping
            // itself.
            if (covered.intersects(band)) ++overlap;
            covered |= band;
        });
        EXPECT_EQ(covered, area);
        EXPECT_EQ(overlap, 0);
    }
}

TEST(PaintBands, AnEmptyRegionPaintsNothing) {
    int bands = 0;
    paint_in_bands(QRegion(), 1.0, [&](QRect) { ++bands; });
    EXPECT_EQ(bands, 0);
}

}  // namespace
}  // namespace brassvale

// The screenshot comparison itself: it must catch a blank or changed picture and let the same
// picture through.
#include "screen/support/screenshot.h"

#include <gtest/gtest.h>

#include <QPainter>

namespace brassvale::testing {
namespace {

// Draws a small picture with a smooth-edged disc on a flat ground, which the tests compare with
// itself and with altered copies. compare_images gives the count of differing pixels and a picture
// of them, and matches({}) judges the result with the default limits. The last test covers the
// reduction of large pictures instead.
QImage scene() {
    QImage img(120, 80, QImage::Format_ARGB32);
    img.fill(qRgb(30, 20, 10));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(240, 190, 80));
    p.drawEllipse(QPointF(60, 40), 30, 30);
    return img;
}

TEST(Screenshot, TheSamePictureMatches) {
    const QImage a = scene();
    const Comparison c = compare_images(a, a);
    EXPECT_TRUE(c.matches({}));
    EXPECT_EQ(c.differing, 0);
}

TEST(Screenshot, ABlankOrChangedPictureDoesNot) {
    const QImage ref = scene();
    QImage blank(ref.size(), QImage::Format_ARGB32);
    // The same colour as the scene's ground, so only the missing disc tells the two apart.
    blank.fill(qRgb(30, 20, 10));
    EXPECT_FALSE(compare_images(blank, ref).matches({}));

    // The copy shares its pixels with ref until the painter opens on it and detaches it, so ref
    // stays unchanged.
    QImage one_word = ref;
    QPainter p(&one_word);
    p.fillRect(QRect(4, 4, 3, 2), Qt::white);  // six pixels, as a changed glyph would
    p.end();
    const Comparison c = compare_images(one_word, ref);
    EXPECT_EQ(c.differing, 6);
    EXPECT_FALSE(c.matches({}));
    // The point lies inside the white patch, which covers x 4 to 6 and y 4 to 5; differing pixels
    // are marked red.
    EXPECT_EQ(c.diff.pixel(5, 5), qRgb(255, 0, 0));
}

TEST(Screenshot, AnotherSizeDoesNotMatch) {
    EXPECT_FALSE(compare_images(scene().scaled(60, 40), scene()).matches({}));
}

TEST(Screenshot, RoundingInEdgesIsTolerated) {
    QImage near = scene();
    // The disc's centre, where the flat 240, 190, 80 becomes 235, 195, 80: two channels are off by
    // five.
    near.setPixel(60, 40, qRgb(240 - 5, 190 + 5, 80));
    EXPECT_TRUE(compare_images(near, scene()).matches({}));
}

TEST(Screenshot, LargePicturesAreKeptReduced) {
    const QImage big(2400, 1080, QImage::Format_ARGB32);
    // Both sides shrink by the same factor: 576 / 1080 is 8 / 15, which takes 2400 to 1280.
    EXPECT_EQ(reference_sized(big).size(), QSize(REFERENCE_MAX_SIDE, 576));
    EXPECT_EQ(reference_sized(scene()).size(), scene().size());
}

}  // namespace
}  // namespace brassvale::testing

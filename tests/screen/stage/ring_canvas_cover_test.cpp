// Pictures laid over the ring on its canvas: the canvas shows what painting them after the ring
// shows, and is composed again only where a picture changes.

#include <gtest/gtest.h>

#include <QPainter>
#include <vector>

#include "screen/stage/strike_ring.h"
#include "screen/support/screenshot.h"

namespace brassvale {
namespace {

using testing::pixels_differing;

QImage patterned(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb((x * 7) % 256, (y * 5) % 256, (x + y) % 256));
    return image;
}

// A soft-edged blob: solid in the middle, antialiased at its rim, clear in its corners.
QImage blob(QSize size, QColor color) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawEllipse(QRectF(QPointF(1.5, 1.5), QSizeF(size) - QSizeF(3, 3)));
    return image;
}

struct Ring {
    double radius, width;
    QColor color;
};
const std::vector<Ring> RINGS = {
    {40, 3, QColor(255, 153, 51, 200)},  {52.5, 3, QColor(255, 153, 51, 120)},
    {75, 4, QColor(255, 240, 190)},      {160, 3, QColor(255, 153, 51, 128)},
    {0.6, 4, QColor(255, 255, 255, 30)}, {98, 7.5, QColor(10, 200, 30, 255)},
};

// What the canvas should show: the ring alone on the backdrop, the pictures painted after it.
QImage painted_after(const RingCanvas& plain, const RingCanvas::Covers& covers) {
    QImage want = plain.image().copy();
    QPainter p(&want);
    for (const RingCanvas::Cover& c : covers)
        if (c.image != nullptr) p.drawImage(c.at, *c.image);
    return want;
}

class RingCanvasCover : public ::testing::Test {
  protected:
    void SetUp() override {
        plain.reset(backdrop);
        covered.reset(backdrop);
    }
    // One ring on both canvases; the covered one must show the pictures over it.
    void render(const Ring& r) {
        plain.render(center, r.radius, r.width, r.color);
        covered.render(center, r.radius, r.width, r.color);
    }
    int wrong() const { return pixels_differing(covered.image(), painted_after(plain, covers)); }

    const QImage backdrop = patterned(QSize(320, 200));
    const QPointF center{150.4, 110.6};
    // An anvil across the middle, a hammer at the right, a line along the foot, none on another.
    QImage anvil = blob(QSize(140, 90), QColor(90, 90, 100));
    QImage hammer = blob(QSize(50, 110), QColor(160, 110, 60, 230));
    QImage line = blob(QSize(300, 18), QColor(250, 220, 120, 140));
    RingCanvas::Covers covers{{{&anvil, {80, 70}}, {&hammer, {240, 20}}, {&line, {10, 178}}}};
    RingCanvas plain, covered;
};

TEST_F(RingCanvasCover, ThePicturesShowOverEveryRingAsPaintingThemAfterItDoes) {
    covered.set_cover(covers);
    EXPECT_TRUE(covered.covered());
    EXPECT_EQ(wrong(), 0) << "before any ring";
    for (size_t i = 0; i < RINGS.size(); ++i) {
        render(RINGS[i]);
        EXPECT_EQ(wrong(), 0) << i;
    }
    covered.clear_ring();
    plain.clear_ring();
    EXPECT_EQ(wrong(), 0) << "the ring taken away";
}

TEST_F(RingCanvasCover, OnlyAPictureThatChangesOrMovesIsComposedAgain) {
    covered.set_cover(covers);
    render(RINGS[2]);
    const int composed = covered.covers_composed();
    covered.set_cover(covers);
    render(RINGS[3]);
    EXPECT_EQ(covered.covers_composed(), composed) << "the same pictures: nothing to do";

    hammer.fill(QColor(20, 200, 40, 255));  // drawn again in place
    covered.set_cover(covers);
    EXPECT_EQ(covered.covers_composed(), composed + 1);
    EXPECT_EQ(wrong(), 0) << "changed under the ring";
    covers[0].at += QPoint(-30, 12);
    covered.set_cover(covers);
    render(RINGS[1]);
    EXPECT_EQ(covered.covers_composed(), composed + 2);
    EXPECT_EQ(wrong(), 0) << "moved";
    covers[1] = {};
    covered.set_cover(covers);
    EXPECT_EQ(wrong(), 0) << "one taken off";
    covers = {};
    covered.set_cover(covers);
    EXPECT_FALSE(covered.covered());
    render(RINGS[0]);
    EXPECT_EQ(wrong(), 0) << "all taken off";
}

TEST_F(RingCanvasCover, ANewLookOfTheBackdropWantsThePicturesLaidOnAgain) {
    covered.set_cover(covers);
    render(RINGS[2]);
    // The other look differs within a band; both canvases go over to it.
    QImage other = backdrop.copy();
    const QRect band(40, 30, 220, 150);
    {
        QPainter p(&other);
        p.fillRect(band, QColor(0, 0, 90, 120));
    }
    plain.switch_backdrop(other, band);
    covered.switch_backdrop(other, band);
    covered.set_cover(covers);
    render(RINGS[3]);
    EXPECT_EQ(wrong(), 0) << "laid on again";

    // Not laid on again, the pictures are gone from the canvas rather than left half there.
    plain.switch_backdrop(backdrop, band);
    covered.switch_backdrop(backdrop, band);
    render(RINGS[4]);
    EXPECT_FALSE(covered.covered());
    EXPECT_EQ(pixels_differing(covered.image(), plain.image()), 0);
}

}  // namespace
}  // namespace brassvale

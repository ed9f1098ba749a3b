// Pixels written straight into the image a paint lands in: only where the painter would put a
// plain copy (one to one, into a 32-bit raster image), within what the toolkit asked to have
// painted, and nothing at all otherwise.

#include "screen/widgets/paint_target.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QRegion>
#include <QTransform>

namespace brassvale {
namespace {

constexpr QRgb BLANK = 0xff102030u;

QImage picture(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(x * 9 % 256, y * 13 % 256, (x + y) % 256));
    return image;
}

TEST(PaintTarget, CopiesOneToOneAtTheWidgetsPlace) {
    QImage target(60, 40, QImage::Format_ARGB32_Premultiplied);
    target.fill(BLANK);
    const QImage from = picture(QSize(20, 10));
    {
        QPainter p(&target);
        p.translate(7, 5);
        const PaintTarget t = PaintTarget::of(&target, p.paintEngine(), p.deviceTransform());
        ASSERT_TRUE(t.usable());
        EXPECT_EQ(t.offset, QPoint(7, 5));
        EXPECT_TRUE(t.copy(from, QRect(2, 1, 12, 6)));
    }
    for (int y = 0; y < target.height(); ++y)
        for (int x = 0; x < target.width(); ++x) {
            const bool in = QRect(9, 6, 12, 6).contains(x, y);
            ASSERT_EQ(target.pixel(x, y), in ? from.pixel(x - 7, y - 5) : BLANK) << x << "," << y;
        }
}

TEST(PaintTarget, RefusesWhatAPainterWouldNotCopyPlainly) {
    const QImage from = picture(QSize(20, 10));
    struct Case {
        const char* what;
        QImage::Format target_format;
        QTransform transform;
        bool usable;
    };
    const Case cases[] = {
        {"a plain move", QImage::Format_RGB32, QTransform::fromTranslate(3, 4), true},
        {"a scale", QImage::Format_RGB32, QTransform::fromScale(2, 2), false},
        {"half a pixel over", QImage::Format_RGB32, QTransform::fromTranslate(0.5, 0), false},
        {"a 16-bit target", QImage::Format_RGB16, QTransform(), false},
        {"a non-premultiplied target", QImage::Format_ARGB32, QTransform(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QImage target(40, 30, c.target_format);
        QPainter p(&target);
        EXPECT_EQ(PaintTarget::of(&target, p.paintEngine(), c.transform).usable(), c.usable);
    }
    // No device, or no engine.
    EXPECT_FALSE(PaintTarget::of(nullptr, nullptr, QTransform()).usable());
    EXPECT_FALSE(PaintTarget::redirected(nullptr, QPoint()).usable());
}

TEST(PaintTarget, WritesNothingOutsideWhatWasAskedOrOutsideEitherImage) {
    QImage target(60, 40, QImage::Format_RGB32);
    target.fill(BLANK);
    const QImage untouched = target;
    const QImage from = picture(QSize(20, 10));
    const QImage not_opaque = from.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const auto at = [&](QPoint offset) {
        return PaintTarget::of(&target, target.paintEngine(),
                               QTransform::fromTranslate(offset.x(), offset.y()));
    };
    {
        // As the toolkit sets it for a paint event: the region asked for, in the target's
        // pixels.
        target.paintEngine()->setSystemClip(QRegion(10, 10, 12, 10));
        QPainter p(&target);
        const PaintTarget t = at(QPoint(10, 10));
        ASSERT_TRUE(t.usable());
        EXPECT_FALSE(t.copy(from, QRect(0, 0, 20, 10)));  // more than was asked
        EXPECT_FALSE(t.copy(from, QRect(0, 0, 21, 10)));  // wider than the picture
        EXPECT_FALSE(t.copy(from, QRect(-1, 0, 5, 5)));   // left of it
        EXPECT_FALSE(t.copy(not_opaque, QRect(0, 0, 5, 5)));
        EXPECT_EQ(target, untouched);
        EXPECT_TRUE(t.copy(from, QRect(0, 0, 12, 10)));
        EXPECT_NE(target, untouched);
    }
    target.paintEngine()->setSystemClip(QRegion());
    target.fill(BLANK);
    {
        QPainter p(&target);
        // Nothing asked for in particular: the whole target, and no further.
        EXPECT_FALSE(at(QPoint(45, 35)).copy(from, QRect(0, 0, 20, 10)));
        EXPECT_EQ(target, untouched);
        EXPECT_TRUE(at(QPoint(40, 30)).copy(from, QRect(0, 0, 20, 10)));
        EXPECT_EQ(target.pixel(59, 39), from.pixel(19, 9));
    }
}

}  // namespace
}  // namespace brassvale

// An outlined line laid over an opaque picture by hand: the pixels the raster engine paints when
// the line is drawn there, at whole pixel ratios, and only within the part asked for.

#include "screen/text/text_image.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QImage>
#include <QPainter>

#include "screen/art/art_resources.h"
#include "screen/text/glyph_masks.h"
#include "screen/widgets/palette.h"

namespace brassvale {
namespace {

// A background that differs in every pixel, so that a pixel laid at the wrong place shows.
QImage backdrop(QSize device, qreal dpr) {
    QImage image(device, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb((x * 7) % 256, (y * 5) % 256, (x * y) % 256));
    image.setDevicePixelRatio(dpr);
    return image;
}

TEST(TextImageBlend, LaysTheLineOverAPictureAsThePainterDrawsItThere) {
    load_art_resources();
    GlyphMasks glyphs;
    QFont font(art_font_family());
    font.setPixelSize(30);
    font.setBold(true);
    TextLook look{font, qcolor(C_GOLD), qcolor(C_OUTLINE), 4};
    look.centered = false;
    look.glyphs = &glyphs;
    struct Case {
        qreal dpr;
        QPointF at;
        bool centered;
    };
    const Case cases[] = {{1, {7, 5}, false},
                          {2, {7, 5}, false},
                          {1, {3.5, 2.25}, true},
                          {2, {10.25, 4}, true},
                          {3, {0, 0}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "dpr " << c.dpr << " at " << c.at.x() << "," << c.at.y()
                                        << (c.centered ? " centred" : ""));
        look.centered = c.centered;
        for (const char* text : {"1.23K", "1.24K", "9,876,543"}) {
            SCOPED_TRACE(text);
            TextImage line;
            line.render(QString::fromLatin1(text), QSizeF(220, 50), look, c.dpr);
            const QSize device = QSize(260, 70) * c.dpr;
            QImage painted = backdrop(device, c.dpr);
            {
                QPainter p(&painted);
                line.draw(p, c.at);
            }
            QImage blended = backdrop(device, c.dpr);
            line.blend_into(blended, c.at, blended.rect());
            EXPECT_EQ(blended, painted);
            // Within a part only (one cutting through the line): elsewhere the picture is left
            // as it was.
            const QRect part(0, 3, device.width() / 2 + 3, device.height() - 9);
            QImage within = backdrop(device, c.dpr);
            line.blend_into(within, c.at, part);
            const QImage untouched = backdrop(device, c.dpr);
            int differ_inside = 0;
            for (int y = 0; y < device.height(); ++y)
                for (int x = 0; x < device.width(); ++x) {
                    const QRgb want =
                        part.contains(x, y) ? painted.pixel(x, y) : untouched.pixel(x, y);
                    ASSERT_EQ(within.pixel(x, y), want) << x << "," << y;
                    differ_inside += part.contains(x, y) && want != untouched.pixel(x, y);
                }
            EXPECT_GT(differ_inside, 0);
        }
    }
}

}  // namespace
}  // namespace brassvale

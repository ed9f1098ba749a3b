// Texts composed from kept glyph masks look like the text's outline path stroked and filled, and
// fall back to that path for characters the font lacks.

#include "screen/text/glyph_masks.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <cstdlib>

#include "screen/art/art_resources.h"
#include "screen/text/text_image.h"

namespace brassvale {
namespace {

class GlyphMasksTest : public ::testing::Test {
  protected:
    void SetUp() override {
        load_art_resources();
        const QString family = art_font_family();
        font = family.isEmpty() ? QFont() : QFont(family);
        font.setPixelSize(24);
        font.setBold(true);
    }

    TextLook look(GlyphMasks* glyphs) const {
        TextLook l{font, QColor(255, 220, 90), QColor(20, 10, 5), 4.8};
        l.glyphs = glyphs;
        return l;
    }

    // A text image drawn onto a transparent canvas.
    static QImage drawn(const TextImage& text) {
        QImage canvas(420, 60, QImage::Format_ARGB32_Premultiplied);
        canvas.fill(Qt::transparent);
        QPainter p(&canvas);
        text.draw(p, QPointF(10, 8));
        return canvas;
    }

    QFont font;
    GlyphMasks glyphs;
};

TEST_F(GlyphMasksTest, AComposedTextLooksLikeItsStrokedPath) {
    for (const QString& text : {QStringLiteral("COMBO x24   1.96x"), QStringLiteral("+1.25M"),
                                QStringLiteral("Tap the anvil as the ring meets its rim!")}) {
        TextImage composed, stroked;
        composed.render(text, QSizeF(400, 44), look(&glyphs), 1);
        stroked.render(text, QSizeF(400, 44), look(nullptr), 1);
        const QImage a = drawn(composed), b = drawn(stroked);
        long alpha_diff = 0, covered = 0;
        int far_off = 0;
        for (int y = 0; y < a.height(); ++y) {
            for (int x = 0; x < a.width(); ++x) {
                const QRgb pa = a.pixel(x, y), pb = b.pixel(x, y);
                const int d = std::abs(qAlpha(pa) - qAlpha(pb));
                alpha_diff += d;
                if (qAlpha(pb) > 0) ++covered;
                if (d > 128) ++far_off;
            }
        }
        ASSERT_GT(covered, 500) << text.toStdString();
        // Glyphs sit on quarter pixels and whole-pixel baselines, so edges differ a little;
        // shapes do not.
        EXPECT_LT(static_cast<double>(alpha_diff) / covered, 16.0) << text.toStdString();
        EXPECT_LT(far_off, covered / 200) << text.toStdString();
    }
}

TEST_F(GlyphMasksTest, TheOutlineLiesUnderTheGlyphs) {
    QImage image(120, 60, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    ASSERT_TRUE(glyphs.compose(image, QPointF(20, 44), font, 1, 6, QStringLiteral("I"),
                               QColor(255, 0, 0), QColor(0, 0, 255)));
    // The stem's middle is the glyph's colour; just left of the stem, the outline's.
    int left = -1, right = -1;
    for (int x = 0; x < image.width(); ++x) {
        if (qRed(image.pixel(x, 34)) == 255) {
            if (left < 0) left = x;
            right = x;
        }
    }
    ASSERT_GE(left, 0);
    EXPECT_EQ(image.pixel((left + right) / 2, 34), qRgba(255, 0, 0, 255));
    EXPECT_EQ(image.pixel(left - 2, 34), qRgba(0, 0, 255, 255));
    EXPECT_EQ(image.pixel(2, 34), 0u);
}

TEST_F(GlyphMasksTest, ACharacterTheFontLacksFallsBackToTheTextEngine) {
    const QString text = QStringLiteral("\u6f22");
    ASSERT_FALSE(QRawFont::fromFont(font).supportsCharacter(text.front()));
    QImage image(60, 60, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    EXPECT_FALSE(glyphs.compose(image, QPointF(10, 40), font, 1, 4, text, Qt::white, Qt::black));
    EXPECT_EQ(image, [] {
        QImage clear(60, 60, QImage::Format_ARGB32_Premultiplied);
        clear.fill(Qt::transparent);
        return clear;
    }());
}

TEST_F(GlyphMasksTest, OnlyTheMostRecentFontsAreKept) {
    QImage image(200, 60, QImage::Format_ARGB32_Premultiplied);
    for (int size = 10; size < 40; ++size) {
        QFont f = font;
        f.setPixelSize(size);
        image.fill(Qt::transparent);
        ASSERT_TRUE(glyphs.compose(image, QPointF(4, 40), f, 1, 3, QStringLiteral("+7"), Qt::white,
                                   Qt::black));
    }
    EXPECT_EQ(glyphs.faces(), GlyphMasks::MAX_FACES);
}

}  // namespace
}  // namespace brassvale

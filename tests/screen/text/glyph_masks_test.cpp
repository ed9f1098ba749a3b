// Texts composed from kept glyph masks look like the text's outline path stroked and filled, and
// fall back to that path for characters the font lacks.

#include "screen/text/glyph_masks.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QRawFont>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "screen/art/art_resources.h"
#include "screen/text/text_image.h"

namespace brassvale {
namespace {

// A text composed the plain way, every glyph rasterised and laid over a buffer of the text's
// bounds and mapped to colours pixel by pixel, into a transparent image: what the kept masks,
// the colour tables and redrawing only a changed part must give to the byte.
QImage composed_plainly(QSize size, QPointF pen, const QFont& font, double outline,
                        const QString& text, QColor color, QColor outline_color) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QRawFont raw = QRawFont::fromFont(font);
    raw.setPixelSize(font.pixelSize());
    const QList<quint32> glyphs = raw.glyphIndexesForString(text);
    const QList<QPointF> advances = raw.advancesForGlyphIndexes(glyphs, QRawFont::KernedAdvances);
    struct Laid {
        QImage fill, stroke;
        QPoint at;
    };
    std::vector<Laid> laid;
    QRect bounds;
    const int baseline = static_cast<int>(std::lround(pen.y()));
    double x = pen.x();
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        int whole = static_cast<int>(std::floor(x));
        int phase = static_cast<int>(std::lround((x - whole) * 4));
        if (phase == 4) {
            ++whole;
            phase = 0;
        }
        x += advances[i].x();
        QPainterPath path = raw.pathForGlyph(glyphs[i]);
        if (path.isEmpty()) continue;
        path.translate(phase / 4.0, 0);
        const double grow = outline / 2 + 1;
        const QRect box = path.boundingRect().adjusted(-grow, -grow, grow, grow).toAlignedRect();
        const auto cover = [&](const QPen* stroke) {
            QImage m(box.size(), QImage::Format_Alpha8);
            m.fill(0);
            QPainter p(&m);
            p.setRenderHint(QPainter::Antialiasing);
            p.translate(-box.left(), -box.top());
            if (stroke != nullptr)
                p.strokePath(path, *stroke);
            else
                p.fillPath(path, Qt::black);
            return m;
        };
        const QPen round(Qt::black, outline, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        laid.push_back({cover(nullptr), outline > 0 ? cover(&round) : QImage(),
                        QPoint(whole, baseline) + box.topLeft()});
        bounds |= QRect(laid.back().at, box.size());
    }
    bounds &= image.rect();
    const int w = bounds.width(), h = bounds.height();
    std::vector<int> f(static_cast<size_t>(w * h)), o(static_cast<size_t>(w * h));
    const auto lay = [&](std::vector<int>& into, const QImage& m, QPoint at) {
        if (m.isNull()) return;
        for (int my = 0; my < m.height(); ++my)
            for (int mx = 0; mx < m.width(); ++mx) {
                const int bx = at.x() - bounds.left() + mx, by = at.y() - bounds.top() + my;
                if (bx < 0 || by < 0 || bx >= w || by >= h) continue;
                int& d = into[static_cast<size_t>(by * w + bx)];
                const int ab = d * m.constScanLine(my)[mx] + 128;
                d = d + m.constScanLine(my)[mx] - ((ab + (ab >> 8)) >> 8);
            }
    };
    for (const Laid& l : laid) {
        lay(f, l.fill, l.at);
        lay(o, l.stroke, l.at);
    }
    const float fa = color.alphaF();
    const float fc[4] = {fa * 255, color.redF() * fa * 255, color.greenF() * fa * 255,
                         color.blueF() * fa * 255};
    const float oa = outline_color.alphaF();
    const float oc[4] = {oa * 255, outline_color.redF() * oa * 255,
                         outline_color.greenF() * oa * 255, outline_color.blueF() * oa * 255};
    for (int y = 0; y < h; ++y)
        for (int i = 0; i < w; ++i) {
            const int fi = f[static_cast<size_t>(y * w + i)],
                      oi = o[static_cast<size_t>(y * w + i)];
            if ((fi | oi) == 0) continue;
            const float fv = fi / 255.0f;
            const float ov = (oi / 255.0f) * (1 - fc[0] / 255 * fv);
            const auto ch = [&](float a, float b) {
                return static_cast<int>(std::min(255.0f, a * fv + b * ov + 0.5f));
            };
            image.setPixel(
                bounds.left() + i, bounds.top() + y,
                qRgba(ch(fc[1], oc[1]), ch(fc[2], oc[2]), ch(fc[3], oc[3]), ch(fc[0], oc[0])));
        }
    return image;
}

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

TEST_F(GlyphMasksTest, AReadoutRewrittenInPlaceMatchesTheTextComposedPlainly) {
    // One image rewritten text after text, as a readout's is, redrawing only where the texts
    // differ: after each it holds exactly what composing that text alone would give.
    QImage image(360, 60, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    ComposedRun run;
    const QPointF pen(6.75, 42);
    struct Step {
        const char* text;
        QColor color;
        double outline;
    };
    const QColor gold(255, 208, 64), gem(120, 230, 255, 200);
    const Step steps[] = {
        {"12,345", gold, 4.8},
        {"12,346", gold, 4.8},
        {"12,399", gold, 4.8},
        {"12,400", gold, 4.8},
        {"9", gold, 4.8},
        {"1,234,567", gold, 4.8},
        {"1,234,567", gem, 4.8},
        {"1.23M", gem, 4.8},
        {"1.23M", gem, 0},
        {"AVAWA 77", gem, 0},
        {"COMBO x12   1.50x", gold, 6},
        {"COMBO x13   1.52x", gold, 6},
    };
    for (const Step& step : steps) {
        const QString text = QString::fromLatin1(step.text);
        ASSERT_TRUE(glyphs.compose(image, pen, font, 1, step.outline, text, step.color,
                                   QColor(20, 10, 5, 230), &run));
        const QImage plain = composed_plainly(image.size(), pen, font, step.outline, text,
                                              step.color, QColor(20, 10, 5, 230));
        EXPECT_EQ(image, plain) << step.text << " outline " << step.outline;
        // What it says it drew covers every pixel that is not transparent.
        for (int y = 0; y < plain.height(); ++y)
            for (int x = 0; x < plain.width(); ++x)
                if (plain.pixel(x, y) != 0) {
                    ASSERT_TRUE(run.drawn.contains(x, y)) << step.text;
                }
    }
}

TEST_F(GlyphMasksTest, ATextChangedInPlaceEqualsTheTextComposedAfresh) {
    // A gold readout's texts, changing in one, several or all characters, growing and
    // shrinking, with outlines wide enough to overlap the neighbours' and kerned pairs. Each
    // text comes back, so that later passes copy the glyphs' kept pictures where they stand
    // alone and compose only where neighbours' outlines overlap.
    const QPointF pen(5.5, 48);
    const QColor gold(255, 208, 64), outline(20, 10, 5, 230);
    const char* texts[] = {"3.64K",    "3.65K",   "3.75K",   "4.00K",     "9.99K",     "10.0K",
                           "10.1K",    "999",     "1.00M",   "8",         "88,888",    "AVAWA 7",
                           "AVAWA 77", "WAVA 77", "7 AVAWA", "1,234,567", "7,654,321", "3.64K"};
    for (const double width : {4.8, 6.0}) {
        GlyphMasks masks;
        QImage image(420, 70, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        ComposedRun run;
        for (int pass = 0; pass < 3; ++pass) {
            for (const char* t : texts) {
                const QString text = QString::fromLatin1(t);
                ASSERT_TRUE(masks.compose(image, pen, font, 1, width, text, gold, outline, &run));
                // The same masks composing the text alone into a transparent image. (Other
                // masks may load a glyph's outline a hair apart, with other glyphs.) The first
                // pass composes in place from coverage and afresh from the pictures it is due.
                QImage fresh(image.size(), QImage::Format_ARGB32_Premultiplied);
                fresh.fill(Qt::transparent);
                ASSERT_TRUE(masks.compose(fresh, pen, font, 1, width, text, gold, outline));
                EXPECT_EQ(image, fresh) << t << " outline " << width << " pass " << pass;
            }
        }
        EXPECT_GT(masks.pictures_made(), 0);
    }
}

TEST_F(GlyphMasksTest, AReadoutTickingOverRedrawsOnlyTheChangedDigit) {
    QImage image(360, 60, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    ComposedRun run;
    const QPointF pen(6, 42);
    ASSERT_TRUE(glyphs.compose(image, pen, font, 1, 4.8, QStringLiteral("12,345K"), Qt::white,
                               Qt::black, &run));
    const std::vector<QRect> before = run.boxes;
    ASSERT_TRUE(glyphs.compose(image, pen, font, 1, 4.8, QStringLiteral("12,346K"), Qt::white,
                               Qt::black, &run));
    ASSERT_EQ(run.boxes.size(), before.size());
    // The digits keep their places, so the "K" after the changed one is not drawn again.
    ASSERT_EQ(run.boxes.back(), before.back());
    EXPECT_EQ(run.redrawn, run.boxes[5] | before[5]);
}

TEST_F(GlyphMasksTest, ATextOfChangingColourKeepsNoPictures) {
    // A fading text is drawn in a new colour each time: its glyphs are composed, not pictured.
    QImage image(360, 60, QImage::Format_ARGB32_Premultiplied);
    for (int a = 255; a > 100; a -= 5) {
        image.fill(Qt::transparent);
        const QColor fading(255, 208, 64, a);
        ASSERT_TRUE(glyphs.compose(image, QPointF(6, 42), font, 1, 4.8, QStringLiteral("+1.25M"),
                                   fading, QColor(20, 10, 5, a)));
        EXPECT_EQ(image, composed_plainly(image.size(), QPointF(6, 42), font, 4.8,
                                          QStringLiteral("+1.25M"), fading, QColor(20, 10, 5, a)));
    }
    EXPECT_EQ(glyphs.pictures_made(), 0);
}

TEST_F(GlyphMasksTest, AGlyphIsRasterisedOncePerPositionWithinItsPixel) {
    QImage image(360, 60, QImage::Format_ARGB32_Premultiplied);
    ComposedRun run;
    image.fill(Qt::transparent);
    ASSERT_TRUE(glyphs.compose(image, QPointF(4, 40), font, 1, 4, QStringLiteral("1111"), Qt::white,
                               Qt::black, &run));
    const int made = glyphs.masks_made();
    EXPECT_GE(made, 1);
    EXPECT_LE(made, GlyphMasks::PHASES);
    // The same glyphs again, anywhere and in any order, make no new masks.
    for (const char* text : {"11", "1111", "111"})
        ASSERT_TRUE(glyphs.compose(image, QPointF(4, 40), font, 1, 4, QString::fromLatin1(text),
                                   Qt::white, Qt::black, &run));
    EXPECT_EQ(glyphs.masks_made(), made);
}

TEST_F(GlyphMasksTest, PreparedMasksAreMadeWithinTheirBudgetAndServeTextsAtEveryPlace) {
    // Two glyphs at four places each; a character the font lacks is passed over.
    const QString chars = QStringLiteral("10") + QChar(0x6F22);
    struct Step {
        int budget;
        bool done;
        int left;  // of the budget
        int made;  // masks in all
    };
    for (const Step& s : {Step{5, false, 0, 5}, Step{10, true, 7, 8}, Step{10, true, 10, 8}}) {
        int budget = s.budget;
        EXPECT_EQ(glyphs.prepare(font, 1, 4, chars, budget), s.done) << s.budget;
        EXPECT_EQ(budget, s.left);
        EXPECT_EQ(glyphs.masks_made(), s.made);
    }
    // Texts of those glyphs at every quarter-pixel place make no more, and look as composed
    // without them.
    QImage image(200, 60, QImage::Format_ARGB32_Premultiplied);
    for (const double x : {4.0, 4.25, 4.5, 4.75}) {
        image.fill(Qt::transparent);
        ASSERT_TRUE(glyphs.compose(image, QPointF(x, 42), font, 1, 4, QStringLiteral("1001"),
                                   Qt::white, QColor(20, 10, 5)));
        EXPECT_EQ(image, composed_plainly(image.size(), QPointF(x, 42), font, 4,
                                          QStringLiteral("1001"), Qt::white, QColor(20, 10, 5)))
            << x;
    }
    EXPECT_EQ(glyphs.masks_made(), 8);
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

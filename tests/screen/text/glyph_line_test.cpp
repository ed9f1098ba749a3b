// A plain line put together from the text engine's own glyph pictures looks as the engine
// draws it, on screens of every whole scale, and is made whole again for a new scale.

#include "screen/text/glyph_line.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QImage>
#include <QPainter>

#include "screen/art/art_resources.h"
#include "screen/text/line_glyphs.h"

namespace brassvale {
namespace {

QFont line_font(int pixels) {
    QFont f;
    const QString family = art_font_family();
    if (!family.isEmpty()) f.setFamily(family);
    f.setPixelSize(pixels);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

// A line of the rows' small text in its muted colour, in a label of that size and contents.
GlyphLine::Look row_look(QRect contents, QSize size) {
    GlyphLine::Look look;
    look.font = line_font(17);
    look.color = QColor(200, 190, 170);
    look.contents = contents;
    look.size = size;
    return look;
}

// What the line shows over a backdrop, and the text drawn by the engine over the same.
QImage over_backdrop(const GlyphLine* line, const GlyphLine::Look& look, const QString& text) {
    QImage image((look.size * look.dpr), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(look.dpr);
    image.fill(QColor(30, 40, 50));
    QPainter p(&image);
    if (line != nullptr) {
        line->draw(p, QRect(QPoint(), look.size));
    } else {
        p.setFont(look.font);
        p.setPen(look.color);
        p.drawText(look.contents, Qt::AlignLeft | Qt::AlignVCenter, text);
    }
    return image;
}

TEST(GlyphLine, LooksAsTheEngineDrawsTheTextAtEveryWholeScale) {
    load_art_resources();
    LineGlyphs glyphs;
    GlyphLine line;
    GlyphLine::Look look = row_look(QRect(2, 1, 400, 24), QSize(406, 26));
    int pictures = 0;
    for (const qreal dpr : {1.0, 2.0}) {
        look.dpr = dpr;
        // The thin letters put the digits at many places within a pixel.
        for (const char* text : {"Iron 417 (+58/s)", "Iron 418 (+58/s)", "Iron 1.02K (+60/s)",
                                 "i0i0ii0iii0iiii0 l1l1ll1 .,.,:;|0|00|000 W0W0", "f0 0f0f"}) {
            const QString t = QString::fromLatin1(text);
            ASSERT_TRUE(line.compose(glyphs, t, look)) << text;
            EXPECT_EQ(over_backdrop(&line, look, t), over_backdrop(nullptr, look, t))
                << text << " at " << dpr;
        }
        // A new scale makes the picture whole again; its texts after that are rewritten in it.
        EXPECT_EQ(line.pictures(), ++pictures);
    }
    // A text wider than the contents is clipped to them.
    look.dpr = 1;
    look.contents = QRect(3, 1, 60, 24);
    for (const char* text : {"Iron 1.02K (+60/s)", "Iron 1.03K (+60/s)", "Iron", "Iron 4.5K"}) {
        const QString t = QString::fromLatin1(text);
        ASSERT_TRUE(line.compose(glyphs, t, look)) << text;
        EXPECT_EQ(over_backdrop(&line, look, t), over_backdrop(nullptr, look, t)) << text;
    }
}

// The first pair of digits a line meets lays out all hundred together; every number after that
// is placed from them, and looks as the engine draws it.
TEST(GlyphLine, EveryPairOfDigitsIsLaidOutOnceAndPlacedAsTheEngineDoes) {
    load_art_resources();
    LineGlyphs glyphs;
    GlyphLine line;
    GlyphLine::Look look = row_look(QRect(2, 1, 200, 24), QSize(206, 26));
    ASSERT_TRUE(line.compose(glyphs, QStringLiteral("41"), look));
    const int measured = glyphs.pairs_measured();
    EXPECT_GE(measured, 100);
    for (int n = 0; n < 100; ++n) {
        const QString t = QStringLiteral("%1%2").arg(n, 2, 10, QLatin1Char('0')).arg(99 - n);
        ASSERT_TRUE(line.compose(glyphs, t, look)) << t.toStdString();
        EXPECT_EQ(over_backdrop(&line, look, t), over_backdrop(nullptr, look, t))
            << t.toStdString();
    }
    EXPECT_EQ(glyphs.pairs_measured(), measured);
}

TEST(GlyphLine, AnUnchangedTextChangesNothingAndAMovedGlyphOnlyWhatItCovers) {
    load_art_resources();
    LineGlyphs glyphs;
    GlyphLine line;
    GlyphLine::Look look = row_look(QRect(0, 0, 300, 24), QSize(300, 24));
    ASSERT_TRUE(line.compose(glyphs, QStringLiteral("ingots 292   +52/s"), look));
    EXPECT_EQ(line.changed(), QRect(QPoint(), look.size));
    ASSERT_TRUE(line.compose(glyphs, QStringLiteral("ingots 292   +52/s"), look));
    EXPECT_TRUE(line.changed().isEmpty());
    // Only the last digit of the number is drawn again.
    ASSERT_TRUE(line.compose(glyphs, QStringLiteral("ingots 293   +52/s"), look));
    const QRect changed = line.changed();
    EXPECT_GT(changed.left(), 60);
    EXPECT_LT(changed.right(), 100);
    const int made = glyphs.coverages_made();
    // The same glyphs at the same places come from the pictures already made.
    ASSERT_TRUE(line.compose(glyphs, QStringLiteral("ingots 292   +52/s"), look));
    EXPECT_EQ(glyphs.coverages_made(), made);
    EXPECT_EQ(line.pictures(), 1);
}

// A line rewritten from another text keeps the glyphs before the first changed character and
// places the rest again: it must look exactly as a line composed afresh with the new text, and
// as the engine draws it, whichever characters changed.
TEST(GlyphLine, ARewrittenLineLooksAsOneComposedAfresh) {
    load_art_resources();
    struct Case {
        const char* before;
        const char* after;
    };
    constexpr Case CASES[] = {
        {"Copper 1.23M (+4.5K/s)", "Copper 1.24M (+4.5K/s)"},  // a digit in the middle
        {"ingots 292   +52/s", "ingots 293   +52/s"},          // the number's last digit
        {"ingots 999   +52/s", "ingots 1.00K   +52/s"},        // longer from the change on
        {"ingots 1.00K   +52/s", "ingots 999   +52/s"},        // shorter
        {"ingots 41", "ingots 417"},                           // only added at the end
        {"ingots 417", "ingots 41"},                           // only taken off the end
        {"Tin 5", "Iron 5"},                                   // the first character
        {"AV AV 10", "AW AV 10"},                              // a kerned pair changed
        {"To 7.", "Ty 7."},                                    // kerning of the kept glyph
        {"Iron 5   ", "Iron 5   x"},                           // after trailing spaces
        {"Iron 5 x", "Iron 5 "},                               // down to trailing spaces
        {"waiting for ore", "paused"},                         // nothing in common
        {"ingots 8", ""},                                      // emptied
        {"", "ingots 8"},                                      // from nothing
    };
    for (const qreal dpr : {1.0, 2.0}) {
        for (const bool clipped : {false, true}) {
            GlyphLine::Look look = row_look(clipped ? QRect(3, 1, 70, 24) : QRect(2, 1, 300, 24),
                                            clipped ? QSize(76, 26) : QSize(306, 26));
            look.dpr = dpr;
            for (const Case& c : CASES) {
                const QString before = QString::fromLatin1(c.before);
                const QString after = QString::fromLatin1(c.after);
                LineGlyphs glyphs;
                GlyphLine rewritten, fresh;
                ASSERT_TRUE(rewritten.compose(glyphs, before, look)) << c.before;
                ASSERT_TRUE(rewritten.compose(glyphs, after, look)) << c.after;
                if (!clipped) {
                    EXPECT_EQ(rewritten.pictures(), 1) << c.after;
                }
                ASSERT_TRUE(fresh.compose(glyphs, after, look)) << c.after;
                const QImage shown = over_backdrop(&rewritten, look, after);
                EXPECT_EQ(shown, over_backdrop(&fresh, look, after))
                    << c.before << " -> " << c.after << " at " << dpr << (clipped ? " cut" : "");
                EXPECT_EQ(shown, over_backdrop(nullptr, look, after))
                    << c.before << " -> " << c.after << " at " << dpr << (clipped ? " cut" : "");
                // Back again, the first text looks as it did.
                ASSERT_TRUE(rewritten.compose(glyphs, before, look)) << c.before;
                EXPECT_EQ(over_backdrop(&rewritten, look, before),
                          over_backdrop(nullptr, look, before))
                    << c.after << " -> " << c.before << " at " << dpr;
            }
        }
    }
}

}  // namespace
}  // namespace brassvale

// Outlines loaded together are the outlines the font gives one glyph at a time.

#include "screen/text/glyph_outlines.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QRawFont>
#include <QString>
#include <vector>

#include "screen/art/art_resources.h"

namespace brassvale {
namespace {

// Every printable ASCII character and the few others the screen shows.
QString every_character() {
    QString text;
    for (char16_t c = 0x20; c < 0x7f; ++c)
        text.append(QChar(c));
    return text + QStringLiteral("·…∞⚙☆★◈◆");
}

// The same outline, but for a single-point contour at its end, which draws nothing: in a path of
// several glyphs the next glyph's first point takes its place.
void expect_same_outline(const QPainterPath& got, const QPainterPath& want) {
    int drawn = want.elementCount();
    while (drawn > 0 && want.elementAt(drawn - 1).isMoveTo())
        --drawn;
    ASSERT_LE(got.elementCount(), want.elementCount());
    ASSERT_GE(got.elementCount(), drawn);
    EXPECT_EQ(got.fillRule(), want.fillRule());
    for (int i = 0; i < got.elementCount(); ++i) {
        const QPainterPath::Element a = got.elementAt(i);
        const QPainterPath::Element b = want.elementAt(i);
        SCOPED_TRACE(i);
        EXPECT_EQ(a.type, b.type);
        EXPECT_NEAR(a.x, b.x, 1e-9);
        EXPECT_NEAR(a.y, b.y, 1e-9);
    }
}

TEST(GlyphOutlines, AreTheFontsOwnOutlinesOfEachGlyphInEveryFaceAndSize) {
    load_art_resources();
    const QString family = art_font_family();
    ASSERT_FALSE(family.isEmpty());
    for (const bool bold : {false, true}) {
        for (const double px : {9.5, 17.0, 25.0, 50.0}) {
            SCOPED_TRACE(testing::Message() << (bold ? "bold " : "regular ") << px);
            QFont font(family);
            font.setPixelSize(24);
            font.setBold(bold);
            QRawFont raw = QRawFont::fromFont(font);
            ASSERT_TRUE(raw.isValid());
            raw.setPixelSize(px);
            const QString text = every_character();
            std::vector<quint32> glyphs;
            for (const quint32 g : raw.glyphIndexesForString(text))
                glyphs.push_back(g);
            // Twice over, so that a glyph asked for again gets its outline again.
            const std::vector<quint32> first(glyphs);
            glyphs.insert(glyphs.end(), first.begin(), first.end());
            const std::vector<QPainterPath> outlines = glyph_outlines(raw, glyphs);
            ASSERT_EQ(outlines.size(), glyphs.size());
            for (size_t i = 0; i < glyphs.size(); ++i) {
                SCOPED_TRACE(glyphs[i]);
                expect_same_outline(outlines[i], raw.pathForGlyph(glyphs[i]));
            }
        }
    }
}

TEST(GlyphOutlines, NoGlyphsOrNoFontGiveEmptyOutlines) {
    load_art_resources();
    QFont font(art_font_family());
    font.setPixelSize(20);
    const QRawFont raw = QRawFont::fromFont(font);
    EXPECT_TRUE(glyph_outlines(raw, {}).empty());
    const std::vector<quint32> some = {raw.glyphIndexesForString(QStringLiteral("a")).front()};
    const std::vector<QPainterPath> none = glyph_outlines(QRawFont(), some);
    ASSERT_EQ(none.size(), 1u);
    EXPECT_TRUE(none.front().isEmpty());
}

}  // namespace
}  // namespace brassvale

// A line of text drawn on a helper thread: the same picture as drawn on the screen's thread,
// handed over only for the text, box, look and ratio it was drawn from, and drawn over later
// with the screen's own glyph masks as a fresh picture would be.

#include "screen/text/text_image_job.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QImage>
#include <QPainter>

#include "screen/art/art_resources.h"
#include "screen/text/glyph_masks.h"
#include "screen/widgets/palette.h"

namespace brassvale {
namespace {

TextLook outlined(GlyphMasks* glyphs) {
    QFont font(art_font_family());
    font.setPixelSize(21);
    font.setBold(true);
    font.setStyleStrategy(QFont::PreferAntialias);
    TextLook look{font, qcolor(C_TEXT), qcolor(C_OUTLINE), 5};
    look.cut = true;
    look.glyphs = glyphs;
    return look;
}

// What a picture shows, drawn at a box's top left on a plain background.
QImage shown(const TextImage& t, QSizeF box) {
    QImage image(box.toSize() + QSize(40, 40), QImage::Format_ARGB32_Premultiplied);
    image.fill(qcolor(C_BG));
    QPainter p(&image);
    t.draw(p, QPointF(20, 20));
    return image;
}

const QSizeF BOX(480, 40);

TEST(TextImageJob, ThePictureIsTheOneTheScreensThreadWouldDraw) {
    load_art_resources();
    const QString text = QStringLiteral("Tap the anvil as the ring meets its rim!");
    GlyphMasks screen_glyphs;
    const TextLook look = outlined(&screen_glyphs);
    for (const qreal dpr : {1.0, 2.0}) {
        SCOPED_TRACE(dpr);
        TextImage here;
        here.render(text, BOX, look, dpr);
        TextImageJob job;
        ASSERT_TRUE(job.start(text, BOX, look, dpr));
        TextImage taken;
        ASSERT_TRUE(job.take(taken, text, BOX, look, dpr));
        EXPECT_FALSE(job.started());
        EXPECT_EQ(taken.text(), text);
        EXPECT_EQ(taken.text_width(), here.text_width());
        EXPECT_EQ(shown(taken, BOX), shown(here, BOX));
    }
}

TEST(TextImageJob, APictureDrawnFromAnythingElseIsNotHandedOver) {
    load_art_resources();
    const QString text = QStringLiteral("Reach 100 gold");
    GlyphMasks screen_glyphs;
    const TextLook look = outlined(&screen_glyphs);
    TextLook red = look;
    red.color = qcolor(C_GOLD);
    TextLook bigger = look;
    bigger.font.setPixelSize(24);
    struct Asked {
        QString text;
        QSizeF box;
        TextLook look;
        qreal dpr;
    };
    const Asked others[] = {{QStringLiteral("Reach 200 gold"), BOX, look, 1},
                            {text, QSizeF(300, 40), look, 1},
                            {text, BOX, red, 1},
                            {text, BOX, bigger, 1},
                            {text, BOX, look, 2}};
    for (const Asked& other : others) {
        TextImageJob job;
        ASSERT_TRUE(job.start(text, BOX, look, 1));
        TextImage into;
        EXPECT_FALSE(job.take(into, other.text, other.box, other.look, other.dpr));
        EXPECT_TRUE(into.empty());
        EXPECT_FALSE(job.started());
    }
    // Nothing started, nothing to take.
    TextImageJob idle;
    TextImage into;
    EXPECT_FALSE(idle.take(into, text, BOX, look, 1));
}

TEST(TextImageJob, ATextDrawnOverTheTakenPictureLooksAsIfDrawnAfresh) {
    load_art_resources();
    GlyphMasks screen_glyphs;
    const TextLook look = outlined(&screen_glyphs);
    const QString first = QStringLiteral("Reach 1,000 gold");
    const QString next = QStringLiteral("Own 10 Prospectors");
    TextImageJob job;
    ASSERT_TRUE(job.start(first, BOX, look, 1));
    TextImage taken;
    ASSERT_TRUE(job.take(taken, first, BOX, look, 1));
    // The screen's masks have drawn in this font before: they number it as the helper's did.
    TextImage other;
    other.render(first, BOX, look, 1);
    taken.render(next, BOX, look, 1);
    TextImage fresh;
    fresh.render(next, BOX, look, 1);
    EXPECT_EQ(shown(taken, BOX), shown(fresh, BOX));
}

TEST(TextImageJob, ANewJobReplacesOneStillRunning) {
    load_art_resources();
    GlyphMasks screen_glyphs;
    const TextLook look = outlined(&screen_glyphs);
    TextImageJob job;
    ASSERT_TRUE(job.start(QStringLiteral("Reach 1,000 gold"), BOX, look, 1));
    ASSERT_TRUE(job.start(QStringLiteral("Reach 2,000 gold"), BOX, look, 1));
    TextImage into;
    EXPECT_FALSE(job.take(into, QStringLiteral("Reach 1,000 gold"), BOX, look, 1));
    ASSERT_TRUE(job.start(QStringLiteral("Reach 2,000 gold"), BOX, look, 1));
    EXPECT_TRUE(job.take(into, QStringLiteral("Reach 2,000 gold"), BOX, look, 1));
    EXPECT_EQ(into.text(), QStringLiteral("Reach 2,000 gold"));
}

}  // namespace
}  // namespace brassvale

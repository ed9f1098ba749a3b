// The glow of a strike on a stage inside a window: laid over the kept picture of the backdrop
// and ring once a step of its strength, looking exactly as a painter's fill over the stage, and
// leaving nothing behind when the window is repainted in pieces.

#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <cmath>

#include "screen/stage/anvil_stage_layout.h"
#include "screen/stage/glow_layer.h"
#include "screen/support/anvil_stage_fixture.h"

namespace brassvale::testing::anvil {
namespace {

class AnvilStageGlowTest : public AnvilStageTest {
  protected:
    void SetUp() override {
        AnvilStageTest::SetUp();
        // In a window the stage paints the window's background under its pieces.
        window.resize(WIDTH_PX + 40, HEIGHT_PX + 40);
        stage->setParent(&window);
        stage->move(20, 20);
        window.show();
        stage->show();
        QCoreApplication::processEvents();
        // What the stage showed as a window of its own is no part of this window.
        frame();
        window.repaint();
    }
    void TearDown() override {
        stage.reset();
        AnvilStageTest::TearDown();
    }
    // One frame, painted as the window paints it.
    void frame() {
        driver.advance_ms(16);
        stage->tick(0.016);
        QCoreApplication::processEvents();
    }
    // Pixels where what the window shows of the stage differs from the stage painted whole.
    int differing() {
        const QImage shown = window.screen()->grabWindow(window.winId()).toImage();
        const QImage full = stage->grab().toImage();
        int differ = 0;
        for (int y = 0; y < full.height(); ++y)
            for (int x = 0; x < full.width(); ++x)
                if (shown.pixel(x + 20, y + 20) != full.pixel(x, y)) ++differ;
        return differ;
    }
    // A long combo holds the glow at its own strength.
    void hold_glow() {
        game.combo = game.combo_max();
        game.combo_timer = game.combo_window();
    }
    QWidget window;
};

TEST_F(AnvilStageGlowTest, TheGlowIsLaidOverTheWholeStageOnlyWhenItsStrengthSteps) {
    hold_glow();
    game.strike_phase = 0.6;
    run_ms(500);
    frame();
    ASSERT_GT(stage->glow_alpha(), 0.08);
    const int laid = stage->glow_laid_whole();
    EXPECT_GE(laid, 1);
    // The ring moves, the combo's bar runs down: the same glow is not laid over everything again.
    for (int i = 0; i < 10; ++i) {
        game.strike_phase = std::fmod(game.strike_phase + 0.02, 1.0);
        game.combo_timer = game.combo_window();
        frame();
    }
    stage->repaint();
    EXPECT_EQ(stage->glow_laid_whole(), laid);
    // A strike once the combo has lapsed: a strength of its own, laid once.
    game.combo = 0;
    press(200, 150);
    frame();
    EXPECT_EQ(stage->glow_laid_whole(), laid + 1);
    // As it fades, once for each step it takes, and no more once it is gone.
    for (int i = 0; i < 30; ++i)
        frame();
    ASSERT_EQ(stage->glow_alpha(), 0);
    const int faded = stage->glow_laid_whole();
    EXPECT_GT(faded, laid + 2);
    EXPECT_LE(faded, laid + 1 + static_cast<int>(std::ceil(0.08 * 255 / stage::GLOW_STEP_255THS)));
    for (int i = 0; i < 5; ++i)
        frame();
    EXPECT_EQ(stage->glow_laid_whole(), faded);
}

TEST_F(AnvilStageGlowTest, TheGlowLooksAsAPainterFillsItOverTheStage) {
    game.strike_phase = 0.6;
    run_ms(500);
    frame();
    const QPoint corner(4, stage->height() - 3);
    const QRgb bare = stage->grab().toImage().pixel(corner);
    press(200, 150);
    frame();
    ASSERT_GT(stage->glow_alpha(), 0);
    // The glow as a painter fills it over a pixel of the bare stage.
    const double strength = std::round(stage->glow_alpha() * 255 / stage::GLOW_STEP_255THS) *
                            stage::GLOW_STEP_255THS / 255;
    QImage expected(1, 1, QImage::Format_RGB32);
    expected.fill(bare);
    {
        QPainter p(&expected);
        p.fillRect(QRectF(0, 0, 1, 1), qcolor(with_alpha(stage::GLOW, strength)));
    }
    const QImage shown = window.screen()->grabWindow(window.winId()).toImage();
    EXPECT_EQ(shown.pixel(corner + QPoint(20, 20)), expected.pixel(0, 0));
    EXPECT_EQ(stage->grab().toImage().pixel(corner), expected.pixel(0, 0));
    EXPECT_NE(expected.pixel(0, 0), bare);
}

// Strikes under a held glow while the ring moves in and out of the perfect zone, compared
// after every frame.
TEST_F(AnvilStageGlowTest, RepaintsInPiecesUnderTheGlowLeaveNothingBehind) {
    ASSERT_NE(window.screen(), nullptr);
    hold_glow();
    game.strike_phase = 0.6;
    run_ms(500);
    frame();
    const int copies = stage->canvas_copies();
    for (int i = 0; i < 60; ++i) {
        game.strike_phase = std::fmod(game.strike_phase + 0.027, 1.0);
        game.combo_timer = game.combo_window();
        if (i % 9 == 0) press(330, 150);
        frame();
        ASSERT_EQ(differing(), 0) << "frame " << i;
    }
    EXPECT_GT(stage->glow_laid_whole(), 0) << "the kept picture was shown";
    // What the kept picture shows after all those frames is what the glow laid afresh shows.
    const QImage kept = stage->grab().toImage();
    const int laid = stage->glow_laid_whole();
    stage->apply_units();
    EXPECT_EQ(stage->grab().toImage(), kept);
    EXPECT_EQ(stage->glow_laid_whole(), laid + 1);
    // Where nothing else shows, the ring's rectangles are copied straight from it.
    EXPECT_GT(stage->canvas_copies(), copies + 30);
}

// Over any picture, of any width, the layer lays the glow as the painter fills it.
TEST(GlowLayer, LaysTheGlowAsThePainterFillsIt) {
    QImage canvas(37, 6, QImage::Format_RGB32);
    uint32_t seed = 12345;
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x) {
            seed = seed * 1103515245u + 12345u;
            canvas.setPixel(x, y, 0xff000000u | (seed >> 8));
        }
    for (const double strength : {4 / 255.0, 0.08, 0.22, 0.5}) {
        const QColor glow = qcolor(with_alpha(stage::GLOW, strength));
        QImage expected = canvas.copy();
        {
            QPainter p(&expected);
            p.fillRect(QRectF(0, 0, 37, 6), glow);
        }
        GlowLayer layer;
        layer.follow(canvas, qPremultiply(glow.rgba64()).toArgb32(), QRegion(), false);
        EXPECT_EQ(layer.image(), expected) << strength;
        // Laid again only within what changed.
        QImage changed = canvas.copy();
        changed.setPixel(20, 3, 0xff102030u);
        expected.setPixel(20, 3, changed.pixel(20, 3));
        {
            QPainter p(&expected);
            p.fillRect(QRectF(20, 3, 1, 1), glow);
        }
        layer.follow(changed, qPremultiply(glow.rgba64()).toArgb32(), QRegion(20, 3, 1, 1), false);
        EXPECT_EQ(layer.image(), expected) << strength;
        EXPECT_EQ(layer.laid_whole(), 1);
    }
}

}  // namespace
}  // namespace brassvale::testing::anvil

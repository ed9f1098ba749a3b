// The pictures the stage keeps between frames: the hammer turned to the steps of its swing, the
// anvil tinted in steps of heat and the sparks' dots, each made once and made again only when
// what they show changes.

#include <QImage>
#include <QPainter>

#include "screen/stage/anvil_stage_layout.h"
#include "screen/stage/bar_picture.h"
#include "screen/support/anvil_stage_fixture.h"

namespace brassvale::testing::anvil {
namespace {

class AnvilStagePictures : public AnvilStageTest {
  protected:
    // Frames of 10 ms with a paint each, as the screen gives them.
    void paint_ms(int ms) {
        for (int t = 0; t < ms; t += 10) {
            driver.advance_ms(10);
            stage->tick(0.01);
            stage->grab();
        }
    }
};

TEST_F(AnvilStagePictures, TheHammerIsTurnedOncePerStepOfItsSwing) {
    paint_ms(20);
    EXPECT_EQ(stage->hammer_pictures(), 1) << "at rest";
    press(300, 150);
    paint_ms(400);
    const int after_one = stage->hammer_pictures();
    EXPECT_GT(after_one, 5);
    EXPECT_LE(after_one, AnvilStage::HAMMER_SLOTS);
    // The same swing again turns no new picture.
    press(300, 150);
    paint_ms(400);
    EXPECT_EQ(stage->hammer_pictures(), after_one);
    // A new hammer starts afresh.
    game.hammers_owned = 2;
    stage->_update_hammer_sprite();
    paint_ms(20);
    EXPECT_EQ(stage->hammer_pictures(), 1);
}

TEST_F(AnvilStagePictures, TheAnvilIsSquashedOncePerStepUntilItsTintChanges) {
    // Strikes far apart: no combo warms the anvil between them.
    paint_ms(20);
    press(300, 150);
    paint_ms(300);
    const int after_one = stage->squashes_made();
    EXPECT_GT(after_one, 3);
    // The same squash again makes no new picture.
    game.combo = 0;
    press(300, 150);
    paint_ms(300);
    EXPECT_EQ(stage->squashes_made(), after_one);
    // A new tint squashes afresh.
    game.combo = 0;
    game.hot_iron_t = 5;
    press(300, 150);
    paint_ms(300);
    EXPECT_GT(stage->squashes_made(), after_one);
}

TEST_F(AnvilStagePictures, SwingStepsAreTheHammersTurnsWithRestAndHitExact) {
    EXPECT_EQ(AnvilStage::hammer_turn(AnvilStage::hammer_step(AnvilStage::HAMMER_REST)),
              AnvilStage::HAMMER_REST);
    EXPECT_EQ(AnvilStage::hammer_turn(AnvilStage::hammer_step(AnvilStage::HAMMER_HIT)),
              AnvilStage::HAMMER_HIT);
    const double step =
        (AnvilStage::HAMMER_REST - AnvilStage::HAMMER_HIT) / AnvilStage::HAMMER_STEPS;
    for (double turn = AnvilStage::HAMMER_HIT - 0.1; turn < AnvilStage::HAMMER_REST + 0.3;
         turn += 0.013)
        EXPECT_LE(std::abs(AnvilStage::hammer_turn(AnvilStage::hammer_step(turn)) - turn),
                  step / 2 + 1e-9)
            << turn;
}

TEST_F(AnvilStagePictures, AGrowingComboTintsTheAnvilOnlyEveryFewStrikes) {
    paint_ms(20);
    const int before = stage->tints_made();
    game.combo_timer = game.combo_window();
    const int64_t strikes = game.combo_max();
    for (int64_t i = 0; i < strikes; ++i) {
        game.combo = i + 2;
        game.combo_timer = game.combo_window();
        paint_ms(10);
    }
    const int made = stage->tints_made() - before;
    EXPECT_GT(made, 4);
    EXPECT_LE(made, brassvale::stage::TINT_STEPS + 1);
    // An unchanged tint is not made again.
    paint_ms(50);
    EXPECT_EQ(stage->tints_made() - before, made);
}

TEST_F(AnvilStagePictures, SparkDotsAreMadeOncePerSizeOfPixel) {
    press(300, 150);
    paint_ms(50);
    EXPECT_EQ(stage->spark_dots_made(), 1);
    press(300, 150);
    paint_ms(50);
    EXPECT_EQ(stage->spark_dots_made(), 1);
    units.set_window_height(1200);
    stage->apply_units();
    press(300, 150);
    paint_ms(20);
    EXPECT_EQ(stage->spark_dots_made(), 2);
}

// Sparks add their light: the stage under a burst is brighter where they fly.
TEST_F(AnvilStagePictures, SparksLightTheStageOnlyWhereTheyFly) {
    paint_ms(600);
    const QImage before = stage->grab().toImage();
    press(300, 150);
    paint_ms(1000);  // the glow, squash and swing are over; the burst thrown again below
    stage->rng.set_source([] { return 0.5; });
    stage->_on_tapped(1, false);
    stage->tick(0);
    paint_ms(300);  // glow gone; sparks still flying
    ASSERT_GT(stage->sparks_alive(), 0);
    ASSERT_EQ(stage->glow_alpha(), 0);
    const QImage with = stage->grab().toImage();
    const QRect sparks = stage->sparks_shown();
    ASSERT_FALSE(sparks.isEmpty());
    int brighter = 0;
    for (int y = sparks.top(); y <= sparks.bottom(); ++y) {
        for (int x = sparks.left(); x <= sparks.right(); ++x) {
            const QRgb a = before.pixel(x, y), b = with.pixel(x, y);
            if (a != b && qRed(b) >= qRed(a) && qGreen(b) >= qGreen(a) && qBlue(b) >= qBlue(a))
                ++brighter;
        }
    }
    EXPECT_GT(brighter, 20);
}

TEST_F(AnvilStagePictures, TheBarsAreDrawnFromPicturesMadeOncePerStepOfTheirFill) {
    // A combo whose window runs down, with Hot Iron's running down beside it.
    game.hot_iron_t = game.hot_iron_duration();
    game.combo = 8;
    const auto run_down = [this] {
        game.combo_timer = game.combo_window();
        for (int i = 0; i < 40; ++i) {
            game.combo_timer = game.combo_window() * (1 - i / 40.0);
            paint_ms(10);
        }
    };
    run_down();
    const int made = stage->bar_pictures_made();
    EXPECT_GT(made, 10);
    // The same steps again make nothing new, and an unchanged bar is only copied.
    run_down();
    EXPECT_EQ(stage->bar_pictures_made(), made);
    stage->grab();
    EXPECT_EQ(stage->bar_pictures_made(), made);
    // A new size of the unit draws them again.
    units.set_window_height(1200);
    stage->apply_units();
    run_down();
    EXPECT_GT(stage->bar_pictures_made(), made);
}

// A bar as its pictures show it is the bar the painter draws with its fill at the step shown.
TEST_F(AnvilStagePictures, ABarsPicturesShowWhatThePainterDraws) {
    for (const double fraction : {1.0, 0.7, 0.31, 0.02}) {
        for (const QRectF box : {QRectF(10, 8, 144, 4.8), QRectF(7.3, 3.6, 97.1, 6.4)}) {
            QImage direct(180, 20, QImage::Format_RGB32), kept(180, 20, QImage::Format_RGB32);
            direct.fill(QColor(90, 60, 40));
            kept.fill(QColor(90, 60, 40));
            const QColor color = qcolor(C_ACCENT);
            const int step = BarPicture::fill_step(box, fraction, 1);
            {
                QPainter p(&direct);
                p.setRenderHint(QPainter::Antialiasing);
                p.setPen(Qt::NoPen);
                p.setBrush(QColor::fromRgbF(0, 0, 0, 0.45f));
                const double r = box.height() / 2;
                p.drawRoundedRect(box, r, r);
                p.setBrush(color);
                p.drawRoundedRect(QRectF(box.topLeft(), QSizeF(std::max<double>(box.height(), step),
                                                               box.height())),
                                  r, r);
            }
            {
                BarPicture bar;
                QPainter p(&kept);
                p.setRenderHint(QPainter::Antialiasing);
                bar.draw(p, box, color, fraction, 1);
            }
            EXPECT_EQ(direct, kept) << fraction << " " << box.left();
        }
    }
}

}  // namespace
}  // namespace brassvale::testing::anvil

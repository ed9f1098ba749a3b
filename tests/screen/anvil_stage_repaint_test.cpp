// What a frame repaints: the whole stage while anything but the ring moves, and on a quiet frame
// only where the ring was and now is.

#include <QPaintEvent>
#include <QRegion>
#include <QScreen>
#include <cmath>
#include <vector>

#include "anvil_stage_fixture.h"

namespace brassvale::testing::anvil {
namespace {

class PaintLog : public QObject {
  public:
    std::vector<QRegion> regions;

  protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) regions.push_back(static_cast<QPaintEvent*>(e)->region());
        return false;
    }
};

class AnvilStageRepaintTest : public AnvilStageTest {
  protected:
    void SetUp() override {
        AnvilStageTest::SetUp();
        stage->installEventFilter(&paints);
    }
    // One frame of the stage and the repaint it asks for.
    QRegion frame() {
        paints.regions.clear();
        driver.advance_ms(16);
        stage->tick(0.016);
        QCoreApplication::processEvents();
        QRegion all;
        for (const QRegion& r : paints.regions)
            all |= r;
        return all;
    }
    void settle() {
        run_ms(2000);
        frame();
        frame();
    }
    // The moving ring's square on the stage, in pixels.
    QRect ring_square() const {
        const double reach = units.pxf(stage->ring_radius() + 1.5);
        const QPointF c = stage->_ring_center() * units.pxf(1);
        return QRectF(c.x() - reach, c.y() - reach, 2 * reach, 2 * reach).toAlignedRect() &
               stage->rect();
    }

    PaintLog paints;
};

TEST_F(AnvilStageRepaintTest, AQuietFrameRepaintsOnlyWhereTheRingWasAndIs) {
    game.strike_phase = 0.85;  // a ring well inside the stage's width
    settle();
    const QRect before = ring_square();
    game.strike_phase = 0.87;
    const QRegion painted = frame();
    const QRect now = ring_square();
    ASSERT_FALSE(painted.isEmpty());
    EXPECT_TRUE(painted.contains(before));
    EXPECT_TRUE(painted.contains(now));
    EXPECT_LT(painted.boundingRect().width(), stage->width() / 2);
    // Nowhere near the ring: the goal line's corners are left alone.
    EXPECT_FALSE(painted.contains(QPoint(4, stage->height() - 4)));
}

TEST_F(AnvilStageRepaintTest, AStrikeRepaintsTheWholeStageUntilAllHasSettled) {
    game.strike_phase = 0.85;
    settle();
    press(200, 150);
    EXPECT_EQ(frame(), QRegion(stage->rect()));
    run_ms(3000);  // sparks, swing, squash, glow and the tally all done
    EXPECT_EQ(frame(), QRegion(stage->rect())) << "once more, after it settles";
    EXPECT_NE(frame(), QRegion(stage->rect()));
}

TEST_F(AnvilStageRepaintTest, ANewGoalProgressRepaintsTheStage) {
    game.strike_phase = 0.85;
    settle();
    game.stats["taps"] = 3;
    stage->_update_goal();
    EXPECT_EQ(frame(), QRegion(stage->rect()));
    EXPECT_NE(frame(), QRegion(stage->rect()));
}

// What the window shows after quiet frames with the ring on the move, and after strikes settle,
// is what a full repaint of the stage shows: nothing is left behind.
TEST_F(AnvilStageRepaintTest, PartialRepaintsLeaveNothingBehind) {
    game.strike_phase = 0.6;
    settle();
    for (int i = 0; i < 40; ++i) {
        game.strike_phase = std::fmod(game.strike_phase + 0.031, 1.0);
        frame();
        if (i == 10) press(300, 150);
    }
    run_ms(3000);
    for (int i = 0; i < 30; ++i) {
        game.strike_phase = std::fmod(game.strike_phase + 0.029, 1.0);
        frame();
    }
    QScreen* screen = stage->screen();
    ASSERT_NE(screen, nullptr);
    const QImage shown = screen->grabWindow(stage->winId())
                             .toImage()
                             .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage full =
        stage->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    ASSERT_EQ(shown.size(), full.size());
    int differ = 0;
    for (int y = 0; y < full.height(); ++y)
        for (int x = 0; x < full.width(); ++x)
            if (shown.pixel(x, y) != full.pixel(x, y)) ++differ;
    EXPECT_EQ(differ, 0);
}

}  // namespace
}  // namespace brassvale::testing::anvil

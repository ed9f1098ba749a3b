// What a frame repaints: the whole stage while anything but the ring moves, and on a quiet frame
// only where the ring was and now is.

#include <QPaintEvent>
#include <QRegion>
#include <QScreen>
#include <cmath>
#include <vector>

#include "screen/support/anvil_stage_fixture.h"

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
    PaintLog paints;
};

TEST_F(AnvilStageRepaintTest, AQuietFrameRepaintsOnlyWhereTheRingWasAndIs) {
    game.strike_phase = 0.85;  // a ring well inside the stage's width
    settle();
    const double before = stage->ring_radius();
    game.strike_phase = 0.87;
    const QRegion painted = frame();
    const double now = stage->ring_radius();
    ASSERT_GT(before - now, 2);
    const QPointF c = stage->_ring_center() * units.pxf(1);
    // Every pixel of both rings, and a pixel beyond either edge of their bands.
    for (const double r : {before, now}) {
        for (int i = 0; i < 72; ++i) {
            const double a = 2 * M_PI * i / 72;
            for (const double d : {-2.5, 0.0, 2.5}) {
                const QPointF at = c + units.pxf(r + d) * QPointF(std::cos(a), std::sin(a));
                const QPoint px(static_cast<int>(at.x()), static_cast<int>(at.y()));
                if (!stage->rect().contains(px)) continue;
                EXPECT_TRUE(painted.contains(px)) << r << " " << i << " " << d;
            }
        }
    }
    EXPECT_LT(painted.boundingRect().width(), stage->width() / 2);
    // The anvil in the middle and the goal line's corners are left alone.
    EXPECT_FALSE(painted.contains(c.toPoint()));
    EXPECT_FALSE(painted.contains(QPoint(4, stage->height() - 4)));
}

TEST_F(AnvilStageRepaintTest, AStrikeRepaintsTheWholeStageAsTheGlowOverItStepsDown) {
    game.strike_phase = 0.85;
    settle();
    press(200, 150);
    EXPECT_EQ(frame(), QRegion(stage->rect()));
    // The glow fades in steps of a few 255ths: the whole stage now and then, not every frame.
    int whole = 0;
    for (int i = 0; i < 12; ++i)
        whole += frame() == QRegion(stage->rect());
    EXPECT_GE(whole, 2);
    EXPECT_LE(whole, 6);
    run_ms(3000);  // sparks, swing, squash, glow and the tally all done
    frame();
    EXPECT_NE(frame(), QRegion(stage->rect()));
}

TEST_F(AnvilStageRepaintTest, OnceTheGlowHasFadedOnlyWhatStillMovesIsRepainted) {
    game.strike_phase = 0.85;
    settle();
    press(200, 150);
    // The glow fades in 0.3 s; the sparks fly for 0.6 s and the tally waits 0.7 s.
    for (int i = 0; i < 24; ++i)
        frame();
    ASSERT_EQ(stage->glow_alpha(), 0);
    ASSERT_GT(stage->sparks_alive(), 0);
    ASSERT_FALSE(stage->tally_text().isEmpty());
    const QRect sparks_before = stage->sparks_shown();
    const QRegion painted = frame();
    // Where the sparks were and now are.
    EXPECT_TRUE(painted.contains(sparks_before));
    EXPECT_TRUE(painted.contains(stage->sparks_shown()));
    // The anvil, which has stopped squashing, the corners and the goal line are left alone:
    // well under half the stage.
    const QPointF c = stage->_ring_center();
    EXPECT_FALSE(painted.contains(px(c.x(), c.y())));
    EXPECT_FALSE(painted.contains(px(c.x() - 60, c.y() + 20)));
    EXPECT_FALSE(painted.contains(QPoint(4, 4)));
    EXPECT_FALSE(painted.contains(QPoint(stage->width() - 4, 4)));
    EXPECT_FALSE(painted.contains(QPoint(4, stage->height() - 4)));
    long long area = 0;
    for (const QRect& r : painted)
        area += static_cast<long long>(r.width()) * r.height();
    EXPECT_LT(area, static_cast<long long>(stage->width()) * stage->height() / 2);

    // Once all has settled, only the ring.
    run_ms(3000);
    frame();
    const QRegion quiet = frame();
    EXPECT_FALSE(quiet.contains(stage->_ring_center().toPoint() * units.pxf(1)));
}

TEST_F(AnvilStageRepaintTest, ARunningComboRepaintsItsReadoutNotTheStage) {
    // A long combo holds the glow at its own strength: strikes no longer change it.
    game.combo = game.combo_max();
    game.combo_timer = game.combo_window();
    game.strike_phase = 0.85;
    settle();
    ASSERT_GT(stage->glow_alpha(), 0.08);
    press(200, 150);
    const QRegion painted = frame();
    ASSERT_NE(painted, QRegion(stage->rect()));
    // The combo's text and bar at the top left are repainted; the top right corner and the goal
    // line are not.
    EXPECT_TRUE(painted.contains(px(20, 12)));
    EXPECT_FALSE(painted.contains(QPoint(stage->width() - 4, 4)));
    EXPECT_FALSE(painted.contains(QPoint(4, stage->height() - 4)));
}

TEST_F(AnvilStageRepaintTest, ANewGoalProgressRepaintsTheGoalLineOnly) {
    game.strike_phase = 0.85;
    settle();
    game.stats["taps"] = 3;
    stage->_update_goal();
    const QRegion painted = frame();
    // The goal line along the stage's foot, from edge to edge.
    const QRect foot(0, stage->height() - 6, stage->width(), 6);
    EXPECT_TRUE(painted.contains(foot));
    // The anvil in the middle and the top corners are left alone.
    const QPointF c = stage->_ring_center() * units.pxf(1);
    EXPECT_FALSE(painted.contains(c.toPoint()));
    EXPECT_FALSE(painted.contains(QPoint(4, 4)));
    EXPECT_FALSE(frame().intersects(QRect(0, foot.top(), 8, 6))) << "once is enough";
}

// What the window shows after quiet frames with the ring on the move, after strikes settle and
// as the rim turns to its perfect look and back, is what a full repaint of the stage shows:
// nothing is left behind.
TEST_F(AnvilStageRepaintTest, PartialRepaintsLeaveNothingBehind) {
    const auto differing = [this] {
        const QImage shown = stage->screen()->grabWindow(stage->winId()).toImage();
        const QImage full = stage->grab().toImage();
        EXPECT_EQ(shown.size(), full.size());
        int differ = 0;
        for (int y = 0; y < std::min(full.height(), shown.height()); ++y)
            for (int x = 0; x < std::min(full.width(), shown.width()); ++x)
                if (shown.pixel(x, y) != full.pixel(x, y)) ++differ;
        return differ;
    };
    ASSERT_NE(stage->screen(), nullptr);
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
    EXPECT_EQ(differing(), 0);
    // Into the perfect zone and out again, on quiet frames.
    for (const double phase : {0.9, 0.95, 0.05, 0.1}) {
        game.strike_phase = phase;
        frame();
        ASSERT_FALSE(stage->ring_perfect() && (phase == 0.9 || phase == 0.1));
        EXPECT_EQ(differing(), 0) << phase;
    }
}

// The same with every piece on the move at once, compared after every frame: strikes (some of
// them crits) during Hot Iron and a long combo, a gem vein drifting and caught, the banner.
TEST_F(AnvilStageRepaintTest, RepaintsOfMovingPiecesLeaveNothingBehind) {
    const auto differing = [this] {
        const QImage shown = stage->screen()->grabWindow(stage->winId()).toImage();
        const QImage full = stage->grab().toImage();
        int differ = 0;
        for (int y = 0; y < std::min(full.height(), shown.height()); ++y)
            for (int x = 0; x < std::min(full.width(), shown.width()); ++x)
                if (shown.pixel(x, y) != full.pixel(x, y)) ++differ;
        return differ;
    };
    ASSERT_NE(stage->screen(), nullptr);
    game.global_tiers["lens"] = 40;  // every strike a crit while the script says so
    game.strike_phase = 0.6;
    settle();
    game.hot_iron_t = 6;
    stage->_on_event_started("hot_iron");
    draws = {0.3};
    start_gem_vein();
    for (int i = 0; i < 90; ++i) {
        game.strike_phase = std::fmod(game.strike_phase + 0.023, 1.0);
        if (i % 4 == 0) {
            // Crits and ordinary strikes by turns.
            draws.push_back(i % 8 == 0 ? 0.0 : 0.99);
            press(330, 150);
        }
        if (i == 50 && stage->event_catchable()) stage->catch_event();
        frame();
        ASSERT_EQ(differing(), 0) << "frame " << i;
    }
}

}  // namespace
}  // namespace brassvale::testing::anvil

// The rhythm ring: the moving ring's radius and alpha over a strike cycle, and the rim's band.

#include <QPainter>
#include <cmath>

#include "screen/stage/strike_ring.h"
#include "screen/support/anvil_stage_fixture.h"

namespace brassvale::testing::anvil {
namespace {

TEST_F(AnvilStageTest, MovingRingOverTheCycle) {
    const double w = game.strike_window();
    ASSERT_DOUBLE_EQ(w, 0.16);
    struct Case {
        const char* name;
        double phase;
        double radius;
        double alpha;
        bool perfect;
    };
    const double below = w / 2 - 1e-9;
    const Case cases[] = {
        {"phase 0: on the rim, brightest", 0.0, RING_R, 0.85, true},
        {"just below w/2: shrunk inside, faded", below, RING_R - 75 * w, 0.0, true},
        {"w/2: restarts outside", w / 2, RING_R + (1 - w / 2) * 150, 0.25 + 0.3 * w, false},
        {"half way: closing in", 0.5, RING_R + 75, 0.55, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game.strike_phase = c.phase;
        stage->tick(0);
        EXPECT_NEAR(stage->ring_radius(), c.radius, 1e-6);
        EXPECT_NEAR(stage->ring_alpha(), c.alpha, 1e-6);
        EXPECT_EQ(stage->ring_perfect(), c.perfect);
    }
}

// The perfect zone ends exactly where the ring leaves half the rim's band.
TEST(StrikeRing, TheRimBandIsThePerfectZone) {
    for (double w : {0.16, 0.32, 0.6}) {
        SCOPED_TRACE(w);
        const double band = RING_TRAVEL * w;
        EXPECT_NEAR(RING_R - moving_ring(w / 2 - 1e-12, w).radius, band / 2, 1e-6);
        EXPECT_NEAR(moving_ring(1 - w / 2, w).radius - RING_R, band / 2, 1e-6);
        // Just after the wrap the ring is back at the rim at full strength.
        EXPECT_NEAR(moving_ring(0, w).alpha, 0.85, 1e-12);
        EXPECT_NEAR(moving_ring(1 - 1e-12, w).alpha, 0.85, 1e-9);
    }
}

// The moving ring's band as laid on a transparent backdrop: full on the circle, empty a pixel
// past its edges and in the hole, and as much ink in all as a band of that width and length holds.
TEST(RingCanvas, LaysTheBandAroundTheCircle) {
    QImage backdrop(400, 300, QImage::Format_ARGB32_Premultiplied);
    backdrop.fill(Qt::transparent);
    RingCanvas ring;
    ring.reset(backdrop);
    const double r = 90, w = 3;
    ring.render(QPointF(200.3, 150.6), r, w, QColor(255, 153, 51));
    // About the nearest whole pixel, where the band is symmetric.
    const QPointF c(200, 151);
    const QImage& canvas = ring.image();
    const auto alpha_at = [&](double angle, double radius) {
        const QPointF at = c + radius * QPointF(std::cos(angle), std::sin(angle));
        return qAlpha(canvas.pixel(static_cast<int>(at.x()), static_cast<int>(at.y())));
    };
    double ink = 0;
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
            ink += qAlpha(canvas.pixel(x, y)) / 255.0;
    EXPECT_NEAR(ink, 2 * M_PI * r * w, 0.02 * 2 * M_PI * r * w);
    for (int i = 0; i < 72; ++i) {
        const double a = 2 * M_PI * i / 72;
        EXPECT_GE(alpha_at(a, r), 200) << i;
        EXPECT_EQ(alpha_at(a, r + w / 2 + 1.5), 0) << i;
        EXPECT_EQ(alpha_at(a, r - w / 2 - 1.5), 0) << i;
    }
    EXPECT_EQ(canvas.pixel(200, 151), 0u);
    for (int i = 0; i < 72; ++i) {
        const double a = 2 * M_PI * i / 72;
        const int x = static_cast<int>(c.x() + (r + 1) * std::cos(a));
        const int y = static_cast<int>(c.y() + (r + 1) * std::sin(a));
        EXPECT_EQ(canvas.pixel(x, y), canvas.pixel(399 - x, y)) << i;
        EXPECT_EQ(canvas.pixel(x, y), canvas.pixel(x, 301 - y)) << i;
    }
    // Premultiplied colour at full cover.
    const QRgb full = canvas.pixel(static_cast<int>(c.x() + r), static_cast<int>(c.y()));
    EXPECT_EQ(qRed(full), 255);
    EXPECT_NEAR(qGreen(full), 153, 1);
}

// Over an opaque backdrop the ring is blended in place; each ring replaces the last, which is
// put back to the backdrop; rows off the stage are never touched.
TEST(RingCanvas, BlendsOverTheBackdropAndPutsItBack) {
    QImage backdrop(300, 100, QImage::Format_RGB32);
    backdrop.fill(QColor(40, 20, 10));
    RingCanvas ring;
    ring.reset(backdrop);
    EXPECT_TRUE(ring.holds(backdrop));
    ring.render(QPointF(150, 50), 40, 3, QColor(255, 255, 255, 128));
    const QRgb on_ring = ring.image().pixel(150 + 40, 50);
    EXPECT_NEAR(qRed(on_ring), 40 + (255 - 40) * 128 / 255, 2);
    EXPECT_NEAR(qBlue(on_ring), 10 + (255 - 10) * 128 / 255, 2);
    EXPECT_EQ(qAlpha(on_ring), 255);
    ring.render(QPointF(150, 50), 120, 3, QColor(255, 255, 255, 128));
    EXPECT_EQ(ring.image().pixel(150 + 40, 50), backdrop.pixel(150 + 40, 50))
        << "the first ring is gone";
    EXPECT_GT(qRed(ring.image().pixel(150 + 120, 50)), 120);
    EXPECT_EQ(ring.drawn().top(), 0);
    EXPECT_EQ(ring.drawn().bottom(), 99);
    EXPECT_LE(ring.drawn().width(), 2 * 122 + 2);
    ring.clear_ring();
    EXPECT_EQ(ring.image(), backdrop);
    // A backdrop drawn anew is a different one.
    backdrop.fill(Qt::black);
    EXPECT_FALSE(ring.holds(backdrop));
}

}  // namespace
}  // namespace brassvale::testing::anvil

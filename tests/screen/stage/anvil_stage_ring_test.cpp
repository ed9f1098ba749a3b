// The rhythm ring: the moving ring's radius and alpha over a strike cycle, and the rim's band.

#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "screen/stage/strike_ring.h"
#include "screen/support/anvil_stage_fixture.h"
#include "screen/support/screenshot.h"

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

// The ring worked out the plain way, row by row, with each pixel's distance computed where it is
// needed: what the canvas must show, pixel for pixel, whatever it keeps between frames.
QImage ring_the_plain_way(const QImage& backdrop, QPointF center, double radius, double width,
                          QColor color) {
    QImage out = backdrop.copy();
    const float a = static_cast<float>(color.alphaF());
    const float pr = static_cast<float>(color.redF()) * a,
                pg = static_cast<float>(color.greenF()) * a,
                pb = static_cast<float>(color.blueF()) * a;
    const qreal dpr = backdrop.devicePixelRatio();
    const int cx = static_cast<int>(std::lround(center.x() * dpr));
    const int cy = static_cast<int>(std::lround(center.y() * dpr));
    const float r = static_cast<float>(radius * dpr);
    const float edge = static_cast<float>(width * dpr / 2) + 0.5f;
    for (int y = 0; y < out.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        const auto* under = reinterpret_cast<const QRgb*>(backdrop.constScanLine(y));
        const float dy = std::abs(static_cast<float>(y - cy) + 0.5f);
        for (int x = 0; x < out.width(); ++x) {
            const float dx = std::abs(static_cast<float>(x - cx) + 0.5f);
            const float c = edge - std::abs(std::sqrt(dx * dx + dy * dy) - r);
            const float k = std::floor(std::clamp(c, 0.0f, 1.0f) * 255 + 0.5f);
            if (k == 0) continue;
            const QRgb ink = qRgba(static_cast<int>(pr * k + 0.5f), static_cast<int>(pg * k + 0.5f),
                                   static_cast<int>(pb * k + 0.5f), static_cast<int>(a * k + 0.5f));
            const uint32_t keep = 255 - qAlpha(ink);
            const QRgb u = under[x];
            uint32_t rb = (u & 0xff00ff) * keep;
            uint32_t ag = ((u >> 8) & 0xff00ff) * keep;
            rb = ((rb + ((rb >> 8) & 0xff00ff) + 0x800080) >> 8) & 0xff00ff;
            ag = (ag + ((ag >> 8) & 0xff00ff) + 0x800080) & 0xff00ff00;
            row[x] = ink + (rb | ag);
        }
    }
    return out;
}

// A backdrop whose every pixel differs from its neighbours, so that a pixel put back from the
// wrong place shows.
QImage patterned(QSize size, QImage::Format format, qreal dpr) {
    QImage image(size, format);
    image.setDevicePixelRatio(dpr);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(
                x, y,
                format == QImage::Format_RGB32
                    ? qRgb((x * 7) % 256, (y * 5) % 256, (x + y) % 256)
                    : qPremultiply(qRgba((x * 3) % 256, (y * 11) % 256, 90, (x * y) % 256)));
    return image;
}

// A ring moving over the backdrop frame after frame, growing, shrinking, jumping, reaching past
// the canvas's edges and shrinking to nothing in the middle: every frame shows exactly the ring
// worked out the plain way, and nothing of the rings before it.
TEST(RingCanvas, EveryFrameShowsTheRingAsWorkedOutPixelByPixel) {
    struct Case {
        const char* name;
        QSize size;
        QImage::Format format;
        qreal dpr;
        QPointF center;  // pixels
    };
    const Case cases[] = {
        {"opaque, centred", {300, 200}, QImage::Format_RGB32, 1, {150, 100}},
        {"transparent, off centre",
         {257, 131},
         QImage::Format_ARGB32_Premultiplied,
         1,
         {100.4, 80.6}},
        {"two device pixels a pixel", {400, 240}, QImage::Format_RGB32, 2, {101.3, 62.2}},
        {"centre near a corner", {180, 120}, QImage::Format_RGB32, 1, {12, 110}},
    };
    struct Ring {
        double radius, width;
        QColor color;
    };
    const std::vector<Ring> rings = {
        {40, 3, QColor(255, 153, 51, 200)},  {38.5, 3, QColor(255, 153, 51, 190)},
        {37.2, 4, QColor(255, 240, 190)},    {90, 3, QColor(255, 153, 51, 60)},
        {160, 3, QColor(255, 153, 51, 128)}, {2, 3, QColor(200, 200, 255)},
        {0.6, 4, QColor(255, 255, 255, 30)}, {55.25, 7.5, QColor(10, 200, 30, 255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage backdrop = patterned(c.size, c.format, c.dpr);
        RingCanvas canvas;
        canvas.reset(backdrop);
        for (size_t i = 0; i < rings.size(); ++i) {
            SCOPED_TRACE(i);
            const Ring& ring = rings[i];
            canvas.render(c.center, ring.radius, ring.width, ring.color);
            const QImage want =
                ring_the_plain_way(backdrop, c.center, ring.radius, ring.width, ring.color);
            EXPECT_EQ(pixels_differing(canvas.image(), want), 0);
        }
        EXPECT_EQ(canvas.distance_tables_built(), 3)
            << "once, then again for each ring reaching farther than any before";
        canvas.clear_ring();
        EXPECT_EQ(pixels_differing(canvas.image(), backdrop), 0);
    }
}

// Rings laid into another image (the window's buffer) alone leave the canvas as it was: that
// image shows each ring exactly, and the next ring laid on the canvas too brings the canvas up
// to it, however many rings it missed, the ring taken away among them or not.
TEST(RingCanvas, RingsLaidIntoTheMirrorAloneLeaveTheCanvasToCatchUp) {
    const QImage backdrop = patterned(QSize(240, 180), QImage::Format_RGB32, 1);
    const QPoint at(30, 20);  // the canvas's top left in the window
    QImage window(300, 240, QImage::Format_RGB32);
    window.fill(QColor(1, 2, 3));
    QPainter(&window).drawImage(at, backdrop);
    const RingCanvas::Mirror mirror{window.bits(), window.bytesPerLine(), at};
    const QPointF center(120.4, 90.2);
    const QColor color(255, 153, 51, 200);
    using Into = RingCanvas::Into;
    struct Step {
        double radius;  // 0: the ring taken away
        Into into;
    };
    // Closing in, starting again far off, vanishing and coming back, each while the canvas is
    // left out and while it is not.
    const Step steps[] = {
        {80, Into::canvas_too}, {78, Into::mirror_alone}, {76, Into::mirror_alone},
        {74, Into::canvas_too}, {72, Into::mirror_alone}, {30, Into::mirror_alone},
        {28, Into::canvas_too}, {0, Into::mirror_alone},  {60, Into::mirror_alone},
        {58, Into::canvas_too}, {56, Into::mirror_alone}, {0, Into::mirror_alone},
        {0, Into::canvas_too},  {90, Into::mirror_alone}, {100, Into::canvas_too},
    };
    RingCanvas canvas;
    canvas.reserve(120);
    canvas.reset(backdrop);
    QImage canvas_shows = backdrop;
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        const Step& step = steps[i];
        if (step.radius > 0)
            canvas.render(center, step.radius, 3, color, &mirror, step.into);
        else
            canvas.clear_ring(&mirror, step.into);
        const QImage want = step.radius > 0
                                ? ring_the_plain_way(backdrop, center, step.radius, 3, color)
                                : backdrop;
        EXPECT_EQ(pixels_differing(window.copy(QRect(at, backdrop.size())), want), 0);
        if (step.into == Into::canvas_too) canvas_shows = want;
        EXPECT_EQ(canvas.canvas_behind(), step.into == Into::mirror_alone);
        EXPECT_EQ(pixels_differing(canvas.image(), canvas_shows), 0)
            << "the canvas shows the last ring laid on it";
    }
    // Outside the canvas's place the window is untouched.
    EXPECT_EQ(window.pixel(at.x() - 1, at.y() + 50), qRgb(1, 2, 3));
    EXPECT_EQ(window.pixel(at.x() + 100, at.y() + backdrop.height()), qRgb(1, 2, 3));
}

// The pixels' distances are worked out once for a size and centre: a frame, a smaller ring or a
// backdrop drawn again does not work them out anew; another size, another pixel ratio or a
// moved centre does.
TEST(RingCanvas, DistancesAreWorkedOutOncePerSizeAndCentre) {
    QImage backdrop(300, 200, QImage::Format_RGB32);
    backdrop.fill(QColor(40, 20, 10));
    RingCanvas canvas;
    canvas.reserve(150);
    canvas.reset(backdrop);
    for (int i = 0; i < 20; ++i)
        canvas.render(QPointF(150, 100), 140 - 6 * i, 3, QColor(255, 153, 51));
    EXPECT_EQ(canvas.distance_tables_built(), 1);
    backdrop.fill(QColor(50, 30, 20));
    canvas.reset(backdrop);
    canvas.render(QPointF(150, 100), 60, 3, QColor(255, 153, 51));
    EXPECT_EQ(canvas.distance_tables_built(), 1) << "same size, same centre";

    QImage wider(320, 200, QImage::Format_RGB32);
    wider.fill(QColor(40, 20, 10));
    canvas.reset(wider);
    canvas.render(QPointF(150, 100), 60, 3, QColor(255, 153, 51));
    EXPECT_EQ(canvas.distance_tables_built(), 2) << "another size";
    EXPECT_EQ(pixels_differing(canvas.image(), ring_the_plain_way(wider, QPointF(150, 100), 60, 3,
                                                                  QColor(255, 153, 51))),
              0);

    canvas.render(QPointF(151, 100), 60, 3, QColor(255, 153, 51));
    EXPECT_EQ(canvas.distance_tables_built(), 3) << "another centre";

    // The stage at twice the device pixels: the same centre on a canvas twice the size.
    QImage sharp(640, 400, QImage::Format_RGB32);
    sharp.setDevicePixelRatio(2);
    sharp.fill(QColor(40, 20, 10));
    canvas.reset(sharp);
    canvas.render(QPointF(151, 100), 60, 3, QColor(255, 153, 51));
    EXPECT_EQ(canvas.distance_tables_built(), 4) << "another pixel ratio";
    EXPECT_EQ(pixels_differing(canvas.image(), ring_the_plain_way(sharp, QPointF(151, 100), 60, 3,
                                                                  QColor(255, 153, 51))),
              0);
    canvas.render(QPointF(151, 100), 58, 3, QColor(255, 153, 51));
    EXPECT_EQ(canvas.distance_tables_built(), 4);
}

// Going over to a backdrop that differs only in one part copies that part alone and takes the
// ring away; the next ring is laid over the new backdrop.
TEST(RingCanvas, SwitchingBackdropsCopiesOnlyWhereTheyDiffer) {
    QImage idle = patterned(QSize(200, 160), QImage::Format_RGB32, 1);
    QImage perfect = idle.copy();
    const QRect rim(60, 40, 80, 70);
    {
        QPainter p(&perfect);
        p.fillRect(rim, QColor(250, 200, 0));
    }
    RingCanvas canvas;
    canvas.reserve(60);
    canvas.reset(idle);
    canvas.render(QPointF(100, 80), 30, 3, QColor(255, 153, 51));
    canvas.switch_backdrop(perfect, rim);
    EXPECT_TRUE(canvas.holds(perfect));
    EXPECT_EQ(pixels_differing(canvas.image(), perfect), 0);
    canvas.render(QPointF(100, 80), 33, 4, QColor(255, 240, 190));
    EXPECT_EQ(pixels_differing(canvas.image(), ring_the_plain_way(perfect, QPointF(100, 80), 33, 4,
                                                                  QColor(255, 240, 190))),
              0);
    EXPECT_EQ(canvas.distance_tables_built(), 1);
    // One of another size starts the canvas again.
    const QImage small = patterned(QSize(100, 80), QImage::Format_RGB32, 1);
    canvas.switch_backdrop(small, rim);
    EXPECT_EQ(pixels_differing(canvas.image(), small), 0);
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

// On the stage, the ring's pixels' distances are worked out once for its size: frames through a
// whole strike cycle, the rim turning to its perfect look and back, leave them be; a new width
// works them out again, once.
TEST_F(AnvilStageTest, TheRingsDistancesAreWorkedOutOncePerStageSize) {
    int perfect_frames = 0;
    const auto cycle = [&] {
        for (double phase = 0.5; phase < 1.5; phase += 0.01) {
            game.strike_phase = std::fmod(phase, 1.0);
            driver.advance_ms(16);
            stage->tick(0.016);
            QCoreApplication::processEvents();
            if (stage->ring_perfect()) ++perfect_frames;
        }
    };
    cycle();
    const int built = stage->ring_canvas().distance_tables_built();
    EXPECT_GE(built, 1);
    cycle();
    EXPECT_EQ(stage->ring_canvas().distance_tables_built(), built);
    stage->resize(WIDTH_PX + 60, HEIGHT_PX);
    cycle();
    cycle();
    EXPECT_EQ(stage->ring_canvas().distance_tables_built(), built + 1);
    EXPECT_GT(perfect_frames, 0);
}

}  // namespace
}  // namespace brassvale::testing::anvil

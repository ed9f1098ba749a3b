#include "screen/stage/spark_burst.h"

#include <QColor>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "screen/widgets/layout_units.h"
#include "screen/widgets/palette.h"

namespace brassvale {

namespace {

// How far back along its flight a spark's streak reaches, in seconds of travel.
constexpr double STREAK_SECONDS = 0.022;
// The halo around each streak: how much wider, and how strong.
constexpr double HALO_WIDTH = 2.6;
constexpr double HALO_ALPHA = 0.28;

}  // namespace

SparkBurst::SparkBurst() : engine_(0x5eed) {}

void SparkBurst::restart(QPointF origin, int amount) {
    origin_ = origin;
    amount_ = std::clamp(amount, 0, CAPACITY);
    age_ = 0;
    std::uniform_real_distribution<double> spread(-SPREAD_DEG, SPREAD_DEG);
    std::uniform_real_distribution<double> speed(SPEED_MIN, SPEED_MAX);
    std::uniform_real_distribution<double> size(SPARK_MIN, SPARK_MAX);
    for (int i = 0; i < amount_; ++i) {
        const double angle = spread(engine_) * std::numbers::pi / 180;
        const double v = speed(engine_);
        Spark& s = sparks_[static_cast<size_t>(i)];
        s.vx = std::sin(angle) * v;
        s.vy = -std::cos(angle) * v;
        s.size = size(engine_);
    }
}

void SparkBurst::advance(double delta) {
    if (age_ < LIFETIME && delta > 0) age_ = std::min(LIFETIME, age_ + delta);
}

QPointF SparkBurst::position(int i) const {
    const Spark& s = sparks_[static_cast<size_t>(std::clamp(i, 0, CAPACITY - 1))];
    const double t = age_;
    return origin_ + QPointF(s.vx * t, s.vy * t + 0.5 * GRAVITY * t * t);
}

void SparkBurst::paint(QPainter& painter, const LayoutUnits& units) const {
    if (alive() == 0) return;
    const double life = age_ / LIFETIME;
    const Rgba color = blended(COLOR_START, COLOR_END, life);
    const double scale = units.pxf(1);
    const double t = age_;
    // Sparks add their light to what is under them; each streak has a faint wider halo.
    const QPainter::CompositionMode mode = painter.compositionMode();
    painter.setCompositionMode(QPainter::CompositionMode_Plus);
    painter.setPen(Qt::NoPen);
    const bool smooth = painter.testRenderHint(QPainter::Antialiasing);
    for (const double halo : {HALO_WIDTH, 1.0}) {
        // The faint halo needs no antialiasing of its own, which halves the cost of the sparks.
        painter.setRenderHint(QPainter::Antialiasing, smooth && halo == 1.0);
        painter.setBrush(qcolor(with_alpha(color, color.a * (halo > 1 ? HALO_ALPHA : 1.0))));
        for (int i = 0; i < amount_; ++i) {
            const Spark& s = sparks_[static_cast<size_t>(i)];
            const double vx = s.vx;
            const double vy = s.vy + GRAVITY * t;
            const QPointF head = origin_ + QPointF(vx * t, s.vy * t + 0.5 * GRAVITY * t * t);
            const double speed = std::hypot(vx, vy);
            // A short streak along the flight, as wide as the spark, thinning toward its tail.
            const double len = std::max(s.size, speed * STREAK_SECONDS);
            const QPointF dir = speed > 0 ? QPointF(vx / speed, vy / speed) : QPointF(0, -1);
            const double half = s.size * halo / 2;
            const QPointF tail = head - dir * len;
            const QPointF side(-dir.y() * half, dir.x() * half);
            const std::array<QPointF, 4> quad = {
                scale * (head + side + dir * half),
                scale * (head - side + dir * half),
                scale * (tail - side * 0.3),
                scale * (tail + side * 0.3),
            };
            painter.drawConvexPolygon(quad.data(), static_cast<int>(quad.size()));
        }
    }
    painter.setCompositionMode(mode);
    painter.setRenderHint(QPainter::Antialiasing, smooth);
}

}  // namespace brassvale

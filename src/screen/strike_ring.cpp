#include "screen/strike_ring.h"

#include <QPainter>
#include <cmath>
#include <numbers>

namespace brassvale {

MovingRing moving_ring(double phase, double window) {
    const double half = window / 2;
    if (phase < half) {
        const double r = RING_R - phase * RING_TRAVEL;
        return {r, 0.85 * (1 - phase / half)};
    }
    const double r = RING_R + (1 - phase) * RING_TRAVEL;
    return {r, 0.25 + 0.6 * (1 - (r - RING_R) / RING_TRAVEL)};
}

RingOutline::RingOutline() {
    for (int i = 0; i < RING_SEGMENTS; ++i) {
        const double a = 2 * std::numbers::pi * i / RING_SEGMENTS;
        unit_[static_cast<size_t>(i)] = QPointF(std::cos(a), std::sin(a));
    }
}

void RingOutline::draw(QPainter& painter, QPointF center, double radius) {
    for (size_t i = 0; i < points_.size(); ++i)
        points_[i] = center + unit_[i] * radius;
    painter.drawPolygon(points_.data(), RING_SEGMENTS);
}

}  // namespace brassvale

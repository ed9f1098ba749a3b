#include "screen/strike_ring.h"

#include <QPainter>
#include <QPen>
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

void RingOutline::draw(QPainter& painter, QPointF center, double radius, double width) {
    const double outer = radius + width / 2;
    const double inner = std::max(0.0, radius - width / 2);
    for (size_t i = 0; i < unit_.size(); ++i) {
        const QPointF a = unit_[i];
        const QPointF b = unit_[(i + 1) % unit_.size()];
        const std::array<QPointF, 4> piece = {center + a * outer, center + b * outer,
                                              center + b * inner, center + a * inner};
        painter.drawConvexPolygon(piece.data(), static_cast<int>(piece.size()));
    }
}

void RimImage::draw(QPainter& painter, QPointF center, double radius, double width, QColor color,
                    qreal dpr) {
    const double half = radius + width / 2 + 2;
    if (radius != radius_ || width != width_ || color != color_ || dpr != dpr_) {
        radius_ = radius;
        width_ = width;
        color_ = color;
        dpr_ = dpr;
        const int side = static_cast<int>(std::ceil(2 * half * dpr));
        if (image_.width() != side || image_.devicePixelRatio() != dpr) {
            image_ = QImage(side, side, QImage::Format_ARGB32_Premultiplied);
            image_.setDevicePixelRatio(dpr);
        }
        image_.fill(Qt::transparent);
        QPainter p(&image_);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(color, width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        std::array<QPointF, RING_SEGMENTS> points;
        for (int i = 0; i < RING_SEGMENTS; ++i) {
            const double a = 2 * std::numbers::pi * i / RING_SEGMENTS;
            points[static_cast<size_t>(i)] =
                QPointF(half + radius * std::cos(a), half + radius * std::sin(a));
        }
        p.drawPolygon(points.data(), RING_SEGMENTS);
    }
    const QPointF at = center - QPointF(half, half);
    painter.drawImage(QPointF(std::round(at.x()), std::round(at.y())), image_);
}

}  // namespace brassvale

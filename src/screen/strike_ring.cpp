/*
 * Works out where the strike ring stands at a given phase, blends it as a soft band into a copy of
 * a backdrop, and keeps a ready-drawn image of the rim. A canvas must be reset with a backdrop
 * before render has any effect, and holds tells whether that backdrop is still the one copied.
 * Each render first restores the pixels of the ring before it, using the bounds and per-row runs
 * that it left behind. The rim has no backdrop: it is redrawn only when its look changes and
 * otherwise just placed.
 */
#include "screen/strike_ring.h"

#include <QPainter>
#include <QPen>
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace brassvale {

// The two branches meet at the turn of the cycle: phase 1 and phase 0 both give RING_R with alpha
// 0.85. With window 0.2, phase 0.05 gives radius 104.5 and alpha 0.425, while phase 0.5 gives 187
// and 0.55. A window of 0 never enters the first branch for a phase of 0 or more, so nothing is
// divided by zero.
MovingRing moving_ring(double phase, double window) {
    const double half = window / 2;
    if (phase < half) {
        const double r = RING_R - phase * RING_TRAVEL;
        return {r, 0.85 * (1 - phase / half)};
    }
    const double r = RING_R + (1 - phase) * RING_TRAVEL;
    return {r, 0.25 + 0.6 * (1 - (r - RING_R) / RING_TRAVEL)};
}

namespace {

// A premultiplied pixel laid over another.
inline QRgb over(QRgb top, QRgb under) {
    const uint32_t keep = 255 - qAlpha(top);
    // Two channels are scaled at once, each in its own 16 bits, so their products cannot run into
    // each other.
    uint32_t rb = (under & 0xff00ff) * keep;
    uint32_t ag = ((under >> 8) & 0xff00ff) * keep;
    // Divides by 255 with rounding, using shifts alone: 200 * 128 is 25600, plus 100 plus 128 is
    // 25828, and the shift by 8 leaves 100.
    rb = ((rb + ((rb >> 8) & 0xff00ff) + 0x800080) >> 8) & 0xff00ff;
    ag = (ag + ((ag >> 8) & 0xff00ff) + 0x800080) & 0xff00ff00;
    // No channel can overflow: premultiplied colour is at most its alpha, and what is kept from
    // below is at most 255 minus that alpha.
    return top + (rb | ag);
}

}  // namespace

void RingCanvas::reset(const QImage& backdrop) {
    // Only the address is kept, so the backdrop must outlive its use here; clear_ring and render
    // read its pixels again.
    backdrop_ = &backdrop;
    backdrop_key_ = backdrop.cacheKey();
    image_ = backdrop.copy();
    image_.setDevicePixelRatio(backdrop.devicePixelRatio());
    drawn_ = QRect();
}

bool RingCanvas::holds(const QImage& backdrop) const {
    // The address alone is not enough: an image changed or replaced in place keeps its address but
    // gets another cache key.
    return backdrop_ == &backdrop && backdrop_key_ == backdrop.cacheKey() &&
           image_.size() == backdrop.size();
}

void RingCanvas::clear_ring() {
    if (backdrop_ == nullptr) return;
    // An empty drawn_ has its bottom above its top, so the loop does not run.
    for (int y = drawn_.top(); y <= drawn_.bottom(); ++y) {
        const Runs& r = runs_[static_cast<size_t>(y - drawn_.top())];
        const auto* from = reinterpret_cast<const QRgb*>(backdrop_->constScanLine(y));
        auto* row = reinterpret_cast<QRgb*>(image_.scanLine(y));
        std::copy(from + r.left_from, from + r.left_to, row + r.left_from);
        std::copy(from + r.right_from, from + r.right_to, row + r.right_from);
    }
    drawn_ = QRect();
}

void RingCanvas::render(QPointF center, double radius, double width, QColor color) {
    // Must come before runs_ is resized and refilled, since it still needs the old ring's runs.
    clear_ring();
    if (backdrop_ == nullptr || image_.isNull()) return;

    // The premultiplied pixel for every coverage from 0 to 255.
    std::array<QRgb, 256> shade;
    const float a = static_cast<float>(color.alphaF());
    const float pr = static_cast<float>(color.redF()) * a,
                pg = static_cast<float>(color.greenF()) * a,
                pb = static_cast<float>(color.blueF()) * a;
    for (int c = 0; c < 256; ++c) {
        const float k = static_cast<float>(c);
        shade[static_cast<size_t>(c)] =
            qRgba(static_cast<int>(pr * k + 0.5f), static_cast<int>(pg * k + 0.5f),
                  static_cast<int>(pb * k + 0.5f), static_cast<int>(a * k + 0.5f));
    }

    const qreal dpr = image_.devicePixelRatio();
    const double cx = center.x() * dpr, cy = center.y() * dpr, r = radius * dpr;
    const double half = width * dpr / 2;
    // Pixels whose centres lie within half a pixel of the band get some of it.
    const double outer = r + half + 0.5, inner = r - half - 0.5;
    const int w = image_.width();
    const int top = std::max(0, static_cast<int>(std::floor(cy - outer)));
    const int bottom = std::min(image_.height(), static_cast<int>(std::ceil(cy + outer)));
    if (top >= bottom) return;
    runs_.resize(static_cast<size_t>(bottom - top));
    int left = w, right = 0;
    for (int y = top; y < bottom; ++y) {
        Runs& run = runs_[static_cast<size_t>(y - top)];
        // The vector is reused between rings, so a row skipped below must be left with empty runs,
        // or clear_ring would follow stale ones.
        run = Runs{};
        const double dy = y + 0.5 - cy;
        const double dy2 = dy * dy;
        if (dy2 >= outer * outer) continue;
        const double xo = std::sqrt(outer * outer - dy2);
        const int from = std::max(0, static_cast<int>(std::floor(cx - xo)));
        const int to = std::min(w, static_cast<int>(std::ceil(cx + xo)));
        if (from >= to) continue;
        run.left_from = from;
        run.left_to = to;
        if (inner > 0 && dy2 < inner * inner) {
            // The row crosses the hole: a run on either side of it.
            const double xi = std::sqrt(inner * inner - dy2);
            run.left_to = std::clamp(static_cast<int>(std::ceil(cx - xi)), from, to);
            // Starting no earlier than left_to keeps the runs apart when the hole is narrower than
            // a pixel. With cx 100, xo 60 and xi 50 the runs are 40 to 50 and 150 to 160.
            run.right_from = std::clamp(static_cast<int>(std::floor(cx + xi)), run.left_to, to);
            run.right_to = to;
        }
        left = std::min(left, from);
        right = std::max(right, to);
        const auto* under = reinterpret_cast<const QRgb*>(backdrop_->constScanLine(y));
        auto* row = reinterpret_cast<QRgb*>(image_.scanLine(y));
        const auto lay = [&](int x0, int x1) {
            const float fy2 = static_cast<float>(dy2), fr = static_cast<float>(r);
            const float edge = static_cast<float>(half) + 0.5f;
            float dx = static_cast<float>(x0 + 0.5 - cx);
            for (int x = x0; x < x1; ++x, dx += 1) {
                // Full cover reaches to half a pixel inside the band's edge and falls to nothing
                // half a pixel outside it. For half 4, a pixel 4 away from the circle gets 0.5,
                // which picks shade 128.
                const float cover = edge - std::abs(std::sqrt(dx * dx + fy2) - fr);
                if (cover <= 0) continue;
                const QRgb top_px = shade[static_cast<size_t>(std::min(cover, 1.0f) * 255 + 0.5f)];
                row[x] = over(top_px, under[x]);
            }
        };
        lay(run.left_from, run.left_to);
        lay(run.right_from, run.right_to);
    }
    if (left >= right) return;
    // QRect takes its last row and column as inclusive, hence the minus 1. Its top must stay the
    // row that runs_ starts from.
    drawn_ = QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

void RimImage::draw(QPainter& painter, QPointF center, double radius, double width, QColor color,
                    qreal dpr) {
    const double half = radius + width / 2 + 2;
    // The centre is not compared, because moving the rim only changes where the finished image is
    // placed.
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
        // The image may be reused at the same size, so the old rim has to be wiped first.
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
    // Whole coordinates keep the image from being resampled between pixels as the centre moves.
    painter.drawImage(QPointF(std::round(at.x()), std::round(at.y())), image_);
}

}  // namespace brassvale

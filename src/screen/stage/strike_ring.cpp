#include "screen/stage/strike_ring.h"

#include <QPainter>
#include <QPen>
#include <algorithm>
#include <array>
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

namespace {

// A premultiplied pixel laid over another.
inline QRgb over(QRgb top, QRgb under) {
    const uint32_t keep = 255 - qAlpha(top);
    uint32_t rb = (under & 0xff00ff) * keep;
    uint32_t ag = ((under >> 8) & 0xff00ff) * keep;
    rb = ((rb + ((rb >> 8) & 0xff00ff) + 0x800080) >> 8) & 0xff00ff;
    ag = (ag + ((ag >> 8) & 0xff00ff) + 0x800080) & 0xff00ff00;
    return top + (rb | ag);
}

}  // namespace

void RingCanvas::reset(const QImage& backdrop) {
    backdrop_ = &backdrop;
    backdrop_key_ = backdrop.cacheKey();
    image_ = backdrop.copy();
    image_.setDevicePixelRatio(backdrop.devicePixelRatio());
    drawn_ = QRect();
}

bool RingCanvas::holds(const QImage& backdrop) const {
    return backdrop_ == &backdrop && backdrop_key_ == backdrop.cacheKey() &&
           image_.size() == backdrop.size();
}

void RingCanvas::clear_ring() {
    if (backdrop_ == nullptr) return;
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
    // The centre on whole device pixels, at most half a pixel off: the band is then symmetric
    // about both axes, and each coverage worked out serves four pixels.
    const int cx = static_cast<int>(std::lround(center.x() * dpr));
    const int cy = static_cast<int>(std::lround(center.y() * dpr));
    const double r = radius * dpr, half = width * dpr / 2;
    // Pixels whose centres lie within half a pixel of the band get some of it.
    const double outer = r + half + 0.5, inner = r - half - 0.5;
    const int w = image_.width();
    const int reach = static_cast<int>(std::ceil(outer));
    const int top = std::max(0, cy - reach);
    const int bottom = std::min(image_.height(), cy + reach);
    if (top >= bottom) return;
    runs_.assign(static_cast<size_t>(bottom - top), Runs{});
    const float fr = static_cast<float>(r), edge = static_cast<float>(half) + 0.5f;
    int left = w, right = 0, first = bottom, last = top - 1;
    for (int k = 0; k < reach; ++k) {
        // The rows k above and k below the centre.
        const std::array<int, 2> rows = {cy - 1 - k, cy + k};
        const bool upper = rows[0] >= top && rows[0] < bottom;
        const bool lower = rows[1] >= top && rows[1] < bottom;
        if (!upper && !lower) continue;
        const double dy = k + 0.5;
        const double dy2 = dy * dy;
        if (dy2 >= outer * outer) break;
        const int from = static_cast<int>(std::floor(cx - std::sqrt(outer * outer - dy2)));
        int hole = cx;  // the left run ends at the hole, or at the middle above and below it
        if (inner > 0 && dy2 < inner * inner)
            hole = std::clamp(static_cast<int>(std::ceil(cx - std::sqrt(inner * inner - dy2))),
                              from, cx);
        const Runs run{std::clamp(from, 0, w), std::clamp(hole, 0, w),
                       std::clamp(2 * cx - hole, 0, w), std::clamp(2 * cx - from, 0, w)};
        std::array<QRgb*, 2> out{};
        std::array<const QRgb*, 2> under{};
        for (size_t i = 0; i < 2; ++i) {
            if (i == 0 ? !upper : !lower) continue;
            runs_[static_cast<size_t>(rows[i] - top)] = run;
            out[i] = reinterpret_cast<QRgb*>(image_.scanLine(rows[i]));
            under[i] = reinterpret_cast<const QRgb*>(backdrop_->constScanLine(rows[i]));
            first = std::min(first, rows[i]);
            last = std::max(last, rows[i]);
        }
        left = std::min(left, run.left_from);
        right = std::max(right, run.right_to);
        // The coverage of the run's pixels first, in a loop the compiler can vectorise; then
        // the four mirrored places of each covered one.
        const int n = hole - from;
        if (n <= 0) continue;
        cover_.resize(static_cast<size_t>(n));
        const float fy2 = static_cast<float>(dy2);
        const float dx0 = static_cast<float>(from - cx) + 0.5f;
        for (int j = 0; j < n; ++j) {
            const float dx = dx0 + static_cast<float>(j);
            const float c = edge - std::abs(std::sqrt(dx * dx + fy2) - fr);
            cover_[static_cast<size_t>(j)] =
                static_cast<uint8_t>(std::clamp(c, 0.0f, 1.0f) * 255 + 0.5f);
        }
        for (int j = 0; j < n; ++j) {
            const uint8_t c = cover_[static_cast<size_t>(j)];
            if (c == 0) continue;
            const QRgb ink = shade[c];
            const int x = from + j, mirror = 2 * cx - 1 - x;
            for (size_t i = 0; i < 2; ++i) {
                if (out[i] == nullptr) continue;
                if (x >= 0 && x < w) out[i][x] = over(ink, under[i][x]);
                if (mirror >= 0 && mirror < w) out[i][mirror] = over(ink, under[i][mirror]);
            }
        }
    }
    if (left >= right || first > last) return;
    drawn_ = QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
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

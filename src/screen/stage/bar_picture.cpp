#include "screen/stage/bar_picture.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace brassvale {

namespace {

// The fills of one bar on a large screen could take megabytes; past this many device pixels,
// further lengths are drawn as they are shown.
constexpr long long MAX_FILL_PIXELS = 600'000;

const QColor& track_color() {
    static const QColor c = QColor::fromRgbF(0, 0, 0, 0.45f);
    return c;
}

}  // namespace

int BarPicture::fill_step(QRectF box_px, double fraction, qreal dpr) {
    const double f = std::clamp(fraction, 0.0, 1.0);
    if (f <= 0) return -1;
    const double length = std::round(box_px.width() * dpr * f);
    // Lengths within the bar's height all show the same dot.
    return static_cast<int>(std::max(length, std::floor(box_px.height() * dpr)));
}

void BarPicture::draw_shapes(QPainter& painter, QRectF box, QColor color, int step, qreal dpr) {
    const double r = box.height() / 2;
    painter.setPen(Qt::NoPen);
    if (step < 0) {
        painter.setBrush(track_color());
        painter.drawRoundedRect(box, r, r);
        return;
    }
    painter.setBrush(color);
    painter.drawRoundedRect(
        QRectF(box.topLeft(), QSizeF(std::max(box.height(), step / dpr), box.height())), r, r);
}

QImage BarPicture::_picture(int step) {
    // Whole device pixels about the box, so that the shapes lie on the picture's pixels as they
    // lie on the stage's.
    const QRectF device(box_.topLeft() * dpr_ - corner_ * dpr_, box_.size() * dpr_);
    QImage image(QSize(static_cast<int>(std::ceil(device.right())) + 1,
                       static_cast<int>(std::ceil(device.bottom())) + 1),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr_);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(-corner_);
    draw_shapes(p, box_, color_, step, dpr_);
    ++made_;
    return image;
}

void BarPicture::draw(QPainter& painter, QRectF box_px, QColor color, double fraction, qreal dpr) {
    if (box_px.isEmpty()) return;
    if (box_px != box_ || color != color_ || dpr != dpr_) {
        box_ = box_px;
        color_ = color;
        dpr_ = dpr;
        corner_ = QPointF(std::floor(box_px.left() * dpr), std::floor(box_px.top() * dpr)) / dpr;
        track_ = _picture(-1);
        fills_.clear();
        fills_.resize(static_cast<size_t>(fill_step(box_px, 1, dpr)) + 1);
        pixels_ = 0;
    }
    painter.drawImage(corner_, track_);
    const int step = fill_step(box_px, fraction, dpr);
    if (step < 0) return;
    if (fills_.size() <= static_cast<size_t>(step)) fills_.resize(static_cast<size_t>(step) + 1);
    QImage& fill = fills_[static_cast<size_t>(step)];
    if (fill.isNull()) {
        const long long pixels = static_cast<long long>(track_.width()) * track_.height();
        if (pixels_ + pixels > MAX_FILL_PIXELS) {
            draw_shapes(painter, box_px, color, step, dpr);
            return;
        }
        pixels_ += pixels;
        fill = _picture(step);
    }
    painter.drawImage(corner_, fill);
}

}  // namespace brassvale

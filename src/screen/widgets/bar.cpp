/*
 * Draws a rounded track and fills it from the left in proportion to the stored value.
 */
#include "screen/widgets/bar.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace brassvale {

Bar::Bar(const LayoutUnits& units, Rgba color, double height, QWidget* parent)
    : QWidget(parent), units_(units), color_(color) {
    size_units.h = height;
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    apply_units();
}

void Bar::set_value(double v) {
    // clamp() alone would let NaN through, since every comparison with it is false.
    v = std::isnan(v) ? 0 : std::clamp(v, 0.0, 100.0);
    // Repaint only when the fill visibly moves: most refreshes change nothing on screen.
    value_ = v;
    // Measured from painted_ rather than the previous value, so small steps add up: on a bar 200
    // pixels wide a repaint comes once they total about 0.05.
    const double moved = std::abs(v - painted_) * width() / 100.0;
    if (moved >= 0.1 || (v != painted_ && (v == 0 || v == 100))) {
        painted_ = v;
        update();
    }
}

void Bar::set_color(Rgba c) {
    if (c.r == color_.r && c.g == color_.g && c.b == color_.b && c.a == color_.a) return;
    color_ = c;
    update();
}

void Bar::apply_units() {
    size_units.apply(this, units_);
}

void Bar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = rect();
    const double radius = r.height() / 2;
    QPainterPath track;
    track.addRoundedRect(r, radius, radius);
    p.fillPath(track, QColor::fromRgbF(0, 0, 0, 0.45f));
    if (value_ <= 0) return;
    // The fill is a plain rectangle; the clip gives it the track's rounded ends, even when it is
    // only a few pixels wide.
    p.setClipPath(track);
    p.fillRect(QRectF(0, 0, r.width() * value_ / 100.0, r.height()), qcolor(color_));
}

}  // namespace brassvale

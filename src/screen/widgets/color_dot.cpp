/*
 * Fills its whole square with one antialiased circle, whose side follows the layout units.
 */
#include "screen/widgets/color_dot.h"

#include <QPainter>

#include "screen/widgets/palette.h"

namespace brassvale {

ColorDot::ColorDot(const LayoutUnits& units, Rgba color, double side, QWidget* parent)
    : QWidget(parent), units_(units), color_(color), side_(side) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    apply_units();
}

void ColorDot::apply_units() {
    // Converted once and used for both sides, so that the circle cannot become an oval.
    const int s = units_.px(side_);
    setFixedSize(s, s);
}

void ColorDot::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(qcolor(color_));
    p.drawEllipse(QRectF(rect()));
}

}  // namespace brassvale

/*
 * Draws the chip from corners given as fractions of its side, so one shape serves every size.
 * apply_units() fixes the square in pixels, and paintEvent() scales the corners to the size the
 * widget then has.
 */
#include "screen/widgets/ingot_chip.h"

#include <QPainter>
#include <QPolygonF>

#include "screen/widgets/palette.h"

namespace brassvale {

namespace {

// At a side of 40, the body's first corner (0.22, 0.28) lands at (8.8, 11.2).
QPolygonF corners(const IngotChip::Corner (&c)[4], double w, double h) {
    QPolygonF poly;
    poly.reserve(4);
    for (const auto& p : c)
        poly << QPointF(p.x * w, p.y * h);
    return poly;
}

}  // namespace

IngotChip::IngotChip(const LayoutUnits& units, Rgba color, double side, QWidget* parent)
    : QWidget(parent), units_(units), color_(color), side_(side) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    apply_units();
}

void IngotChip::apply_units() {
    const int s = units_.px(side_);
    setFixedSize(s, s);
    // The outline's width follows the units as well, so it is painted again even when the rounded
    // side stays the same.
    update();
}

void IngotChip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = width();
    const double h = height();
    const QPolygonF body = corners(BODY, w, h);
    p.setPen(Qt::NoPen);
    p.setBrush(qcolor(color_));
    p.drawPolygon(body);
    p.setBrush(qcolor(lightened(color_, FACET_LIGHTEN)));
    p.drawPolygon(corners(FACET, w, h));
    QPen pen(qcolor(darkened(color_, OUTLINE_DARKEN)), units_.pxf(OUTLINE_W));
    pen.setJoinStyle(Qt::MiterJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawPolygon(body);  // closed back to the first corner
}

}  // namespace brassvale

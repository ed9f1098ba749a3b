/*
 * Paints two discs over each other, so that the rim of the lower one left showing becomes the ring
 * around the gold dot.
 */
#include "screen/widgets/badge_dot.h"

#include "screen/widgets/palette.h"

#include <QPainter>

namespace brassvale {

BadgeDot::BadgeDot(const LayoutUnits& units, double dot, double ring, QWidget* parent)
    : QWidget(parent), units_(units), dot_(dot), ring_(ring) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    apply_units();
}

void BadgeDot::apply_units() {
    // The ring counts on both sides: a 10 unit dot with a 2 unit ring makes a side of 14 units.
    const int side = units_.px(dot_ + 2 * ring_);
    setFixedSize(side, side);
}

void BadgeDot::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(qcolor(C_BG));
    p.drawEllipse(QRectF(rect()));
    const double ring = units_.pxf(ring_);
    p.setBrush(qcolor(C_GOLD));
    p.drawEllipse(QRectF(rect()).adjusted(ring, ring, -ring, -ring));
}

}  // namespace brassvale

/*
 * Paints a rounded panel and tells whether a part of it would show plain fill alone. Both
 * functions work out border width, outline and radius by the same steps, so a change to that
 * geometry belongs in both; otherwise inside_fill would answer for a shape that paint_look no
 * longer draws.
 */
#include "screen/widgets/panel_look.h"

#include <algorithm>

namespace brassvale {

void paint_look(QPainter& p, const QRectF& rect, const PanelLook& look, const LayoutUnits& units) {
    const bool bordered = look.border && look.border_w > 0;
    const double bw = bordered ? units.pxf(look.border_w) : 0;
    // The pen is centred on the outline, so a 4 px border moves it in by 2 px and the border's
    // outer edge meets rect.
    const QRectF r = rect.adjusted(bw / 2, bw / 2, -bw / 2, -bw / 2);
    const double radius = std::min(units.pxf(look.radius), std::min(r.width(), r.height()) / 2);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(bordered ? QPen(qcolor(*look.border), bw) : QPen(Qt::NoPen));
    p.setBrush(qcolor(look.fill));
    p.drawRoundedRect(r, radius, radius);
}

bool inside_fill(const QRectF& rect, const PanelLook& look, const LayoutUnits& units,
                 const QRect& part) {
    if (part.isEmpty()) return false;
    const bool bordered = look.border && look.border_w > 0;
    const double bw = bordered ? units.pxf(look.border_w) : 0;
    const QRectF r = rect.adjusted(bw / 2, bw / 2, -bw / 2, -bw / 2);
    const double radius = std::min(units.pxf(look.radius), std::min(r.width(), r.height()) / 2);
    // The border's inner edge, and a pixel more for the edge's antialiasing: the corners keep
    // their centres.
    const double clear = bw / 2 + 1;
    const QRectF inner = r.adjusted(clear, clear, -clear, -clear);
    if (inner.isEmpty()) return false;
    // The arc shrinks with the inset: radius 14 and a 2 px border give a clear of 2 and a round of
    // 12.
    const double round = std::max(0.0, radius - clear);
    const auto inside = [&](double x, double y) {
        if (x < inner.left() || x > inner.right() || y < inner.top() || y > inner.bottom())
            return false;
        // Finds the nearest arc centre, or the point's own coordinate between the arcs. The radius
        // cap keeps the lower bound from passing the upper one, as std::clamp requires.
        const double cx = std::clamp(x, inner.left() + round, inner.right() - round);
        const double cy = std::clamp(y, inner.top() + round, inner.bottom() - round);
        return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= round * round;
    };
    // The shape is convex: a rectangle whose corners are inside it is.
    const QRectF q(part);
    return inside(q.left(), q.top()) && inside(q.right(), q.top()) &&
           inside(q.left(), q.bottom()) && inside(q.right(), q.bottom());
}

}  // namespace brassvale

#include "screen/widgets/panel_look.h"

#include <algorithm>

namespace brassvale {

void paint_look(QPainter& p, const QRectF& rect, const PanelLook& look, const LayoutUnits& units) {
    const bool bordered = look.border && look.border_w > 0;
    const double bw = bordered ? units.pxf(look.border_w) : 0;
    const QRectF r = rect.adjusted(bw / 2, bw / 2, -bw / 2, -bw / 2);
    const double radius = std::min(units.pxf(look.radius), std::min(r.width(), r.height()) / 2);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(bordered ? QPen(qcolor(*look.border), bw) : QPen(Qt::NoPen));
    p.setBrush(qcolor(look.fill));
    p.drawRoundedRect(r, radius, radius);
}

}  // namespace brassvale

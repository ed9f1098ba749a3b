#pragma once
// A flat panel look (fill, rounded corners, border, inner margins), shared between widgets
// that are drawn alike.

#include <QPainter>
#include <QRectF>
#include <memory>
#include <optional>

#include "screen/widgets/layout_units.h"
#include "screen/widgets/palette.h"

namespace brassvale {

// A flat panel look: fill, rounded corners, an optional border and the inner margins.
struct PanelLook {
    Rgba fill;
    double radius = 14;
    std::optional<Rgba> border;
    double border_w = 0;
    double margin_x = 14;
    double margin_y = 10;
};

using Look = std::shared_ptr<const PanelLook>;

// Paints a look into rect (pixels).
void paint_look(QPainter& p, const QRectF& rect, const PanelLook& look, const LayoutUnits& units);

// Whether part (pixels) lies wholly inside the fill of the look painted into rect, a pixel clear
// of its rounded corners and of its border: there, painting the look only blends its fill
// colour over every pixel, as filling part with that colour does.
bool inside_fill(const QRectF& rect, const PanelLook& look, const LayoutUnits& units,
                 const QRect& part);

}  // namespace brassvale

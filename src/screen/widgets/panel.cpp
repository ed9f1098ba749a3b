#include "screen/widgets/panel.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <cmath>

#include "screen/widgets/paint_bands.h"

namespace brassvale {

Panel::Panel(const LayoutUnits& units, Look look, QWidget* parent)
    : QFrame(parent), units_(units), look_(std::move(look)) {
    apply_units();
}

void Panel::set_look(Look look) {
    if (look == look_) return;
    const bool margins_change =
        !look || !look_ || look->margin_x != look_->margin_x || look->margin_y != look_->margin_y;
    look_ = std::move(look);
    if (margins_change) apply_units();
    repaint_all();
}

void Panel::set_scale(double s) {
    scale_ = s;
    repaint_all();
}

namespace {

// Walked rather than collected: a pulse changes the panel's scale on every frame it lasts.
void update_opaque_within(const QObject& parent) {
    for (QObject* o : parent.children()) {
        if (!o->isWidgetType()) continue;
        auto* w = static_cast<QWidget*>(o);
        if (w->testAttribute(Qt::WA_OpaquePaintEvent)) w->update();
        update_opaque_within(*w);
    }
}

}  // namespace

void Panel::repaint_all() {
    update();
    // A widget on the panel that paints what lies under it itself (a steady label) is opaque
    // to the toolkit, which repaints the panel around it only.
    update_opaque_within(*this);
}

void Panel::apply_units() {
    size_units.apply(this, units_);
    if (!look_) return;
    const int mx = units_.px(look_->margin_x);
    const int my = units_.px(look_->margin_y);
    setContentsMargins(mx, my, mx, my);
}

void Panel::paintEvent(QPaintEvent* e) {
    if (!look_) return;
    QPainter p(this);
    paint_part(p, e->region());
}

void Panel::paint_part(QPainter& p, const QRegion& area) const {
    if (!look_) return;
    // A child's repaint (a label whose text changed) asks for the part under it alone: inside
    // the fill that is one colour, where rasterising the whole rounded outline to paint it
    // costs about 60 k instructions.
    const QRect part = area.boundingRect();
    const qreal dpr = devicePixelRatioF();
    if (scale_ == 1 && dpr == std::floor(dpr) && inside_fill(rect(), *look_, units_, part)) {
        const QColor fill = qcolor(look_->fill);
        paint_in_bands(area, dpr, [&](QRect band) { p.fillRect(band, fill); });
        return;
    }
    p.save();
    if (scale_ != 1) {
        const QPointF c = QRectF(rect()).center();
        p.translate(c);
        p.scale(scale_, scale_);
        p.translate(-c);
    }
    paint_look(p, rect(), *look_, units_);
    p.restore();
}

// Presses on a panel stop there: a dialog's panel must not pass them to the dim layer.
void Panel::mousePressEvent(QMouseEvent* e) {
    e->accept();
}

}  // namespace brassvale

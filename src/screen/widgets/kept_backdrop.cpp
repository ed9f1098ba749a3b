/*
 * Keeps a picture of what lies under a widget and paints it again only when something it depends
 * on differs. refresh() gets the painting ancestors from layers_of(), compares them with those of
 * the last picture, and on a difference has each paint its part into image_, the window first and
 * the innermost card last. When layers_of() meets something it can't reproduce, the picture is
 * dropped and the caller has to paint without it. paint_opaque() copies parts of a picture onto
 * the widget.
 */
#include "screen/widgets/kept_backdrop.h"

#include <QAbstractScrollArea>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cmath>

#include "screen/widgets/panel.h"
#include "screen/widgets/window_background.h"

namespace brassvale {
namespace {

// Whether a container (a plain widget, or a scroll area) paints nothing of its own now: a
// scroll area then has no frame.
bool paints_nothing(const QWidget& w, bool scroll_area) {
    if (w.autoFillBackground() || w.testAttribute(Qt::WA_StyledBackground) ||
        w.graphicsEffect() != nullptr)
        return false;
    return !scroll_area ||
           static_cast<const QAbstractScrollArea&>(w).frameShape() == QFrame::NoFrame;
}

// Whether a widget under `child` in parent's stacking order lies over place (parent's pixels).
bool covered_below(const QWidget& parent, const QWidget& child, QRect place) {
    // children() runs from the bottom of the stacking order up, so siblings met before child lie
    // beneath it. One whose rectangle overlaps place counts, whatever it paints.
    for (const QObject* o : parent.children()) {
        if (o == &child) return false;
        if (!o->isWidgetType()) continue;
        const auto* s = static_cast<const QWidget*>(o);
        if (!s->isHidden() && !s->isWindow() && s->geometry().intersects(place)) return true;
    }
    return false;
}

}  // namespace

const KeptBackdrop::Ancestor& KeptBackdrop::_ancestor(int height, const QWidget& widget) {
    Ancestor& known = ancestors_[static_cast<size_t>(height)];
    // The window state is compared too, since the same object can become a window or stop being
    // one.
    if (known.widget.data() == &widget && (known.kind == Kind::Window) == widget.isWindow())
        return known;
    auto* w = const_cast<QWidget*>(&widget);
    known.widget = w;
    known.background = nullptr;
    if (widget.isWindow()) {
        known.background = dynamic_cast<const WindowBackground*>(&widget);
        known.kind = known.background != nullptr ? Kind::Window : Kind::Other;
    } else if (qobject_cast<const Panel*>(&widget) != nullptr) {
        known.kind = Kind::Panel;
    } else if (widget.metaObject() == &QWidget::staticMetaObject) {
        // Only QWidget itself is taken as plain: a subclass could draw something in its own
        // paintEvent().
        known.kind = Kind::Plain;
    } else if (qobject_cast<const QAbstractScrollArea*>(&widget) != nullptr) {
        known.kind = Kind::ScrollArea;
    } else {
        known.kind = Kind::Other;
    }
    return known;
}

bool KeptBackdrop::layers_of(const QWidget& w, Layers& layers, int& count) {
    // Collected from w outwards, then turned to run from the window in.
    count = 0;
    QRect place = w.rect();
    int height = 0;
    for (const QWidget* c = &w; !c->isWindow(); ++height) {
        const QWidget* parent = c->parentWidget();
        if (parent == nullptr || height == MAX_DEPTH) return false;
        // From c's pixels to its parent's: w at (10, 5) in a card at (20, 30) gives (10, 5), then
        // (30, 35).
        place.translate(c->pos());
        if (covered_below(*parent, *c, place)) return false;
        const Ancestor& known = _ancestor(height, *parent);
        Layer layer{parent, place, parent->size()};
        switch (known.kind) {
            case Kind::Window:
                if (!parent->isWindow()) return false;
                layer.key = known.background->background_key();
                break;
            case Kind::Panel: {
                const auto* panel = static_cast<const Panel*>(parent);
                if (panel->graphicsEffect() != nullptr) return false;
                layer.look = panel->look().get();
                layer.scale = panel->scale();
                break;
            }
            case Kind::Plain:
            case Kind::ScrollArea:
                if (!paints_nothing(*parent, known.kind == Kind::ScrollArea)) return false;
                // A container that paints nothing adds no layer but still uses up a height, so
                // ancestors_ stays indexed by true depth.
                c = parent;
                continue;
            case Kind::Other:
                return false;
        }
        if (count == MAX_LAYERS) return false;
        layers[static_cast<size_t>(count++)] = layer;
        c = parent;
    }
    std::reverse(layers.begin(), layers.begin() + count);
    return count > 0 && layers[0].widget->isWindow();
}

bool KeptBackdrop::refresh(const QWidget& w, qreal dpr) {
    // At a fractional ratio a widget's place falls between device pixels, where the picture
    // would not match what the window paints there.
    if (dpr != std::floor(dpr) || w.size().isEmpty()) return false;
    Layers now{};
    int count = 0;
    if (!layers_of(w, now, count)) {
        count_ = 0;
        image_ = QImage();
        return false;
    }
    const QSize device = w.size() * dpr;
    // The same layers, ratio and size give the same pixels, so the kept picture stands.
    if (count == count_ && dpr == dpr_ && image_.size() == device &&
        std::equal(now.begin(), now.begin() + count, layers_.begin()))
        return true;
    layers_ = now;
    count_ = count;
    dpr_ = dpr;
    if (image_.size() != device) {
        image_ = QImage(device, QImage::Format_RGB32);
        image_.fill(Qt::black);  // the window's background covers it; never uninitialised
    }
    image_.setDevicePixelRatio(dpr);
    // Each layer as it paints itself in a paint event, within w's place in it.
    for (int i = 0; i < count; ++i) {
        const Layer& layer = layers_[static_cast<size_t>(i)];
        QPainter p(&image_);
        // Puts w's corner within the layer at the picture's origin, so what the layer paints lands
        // where it lies under w.
        p.translate(-layer.place.topLeft());
        p.setClipRect(layer.place);
        QWidget* widget = const_cast<QWidget*>(layer.widget);
        // layers_of() lets through only a WindowBackground as the first layer and Panels after it,
        // which both casts rely on.
        if (i == 0)
            dynamic_cast<WindowBackground*>(widget)->paint_background(p, QRegion(layer.place));
        else
            static_cast<Panel*>(widget)->paint_part(p, QRegion(layer.place));
    }
    // Label compares this count with the one it last saw to know that its own composed picture is
    // out of date.
    ++made_;
    return true;
}

void KeptBackdrop::paint_opaque(QPainter& p, const QImage& picture, const QRegion& area) {
    if (picture.isNull()) return;
    const qreal dpr = picture.devicePixelRatio();
    // The source is in device pixels: at a ratio of 2, a rectangle at (3, 4) of 10 by 5 reads 20
    // by 10 from (6, 8).
    for (const QRect& r : area)
        p.drawImage(QPointF(r.topLeft()), picture,
                    QRectF(QPointF(r.topLeft()) * dpr, QSizeF(r.size()) * dpr));
}

}  // namespace brassvale

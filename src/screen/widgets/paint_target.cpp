#include "screen/widgets/paint_target.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QTransform>
#include <QWidget>
#include <cmath>
#include <cstring>

namespace brassvale {

qreal PaintTarget::pixel_ratio(const QWidget& w, const QPaintDevice* device) {
    return device != nullptr ? device->devicePixelRatio() : w.devicePixelRatioF();
}

PaintTarget PaintTarget::redirected(QPaintDevice* device, QPoint offset) {
    // During a paint event the toolkit sends the widget's painting to the device it paints,
    // with the widget's top left at minus the offset, and has set the engine's clip to the
    // event's region. One to one only: at another pixel ratio a painter scales.
    if (device == nullptr || device->devicePixelRatio() != 1) return {};
    return of(device, device->paintEngine(), QTransform::fromTranslate(-offset.x(), -offset.y()));
}

PaintTarget PaintTarget::of(QPaintDevice* device, const QPaintEngine* engine, const QTransform& t) {
    if (engine == nullptr || engine->type() != QPaintEngine::Raster || device == nullptr ||
        device->devType() != QInternal::Image)
        return {};
    auto* target = static_cast<QImage*>(device);
    if (t.type() > QTransform::TxTranslate || t.dx() != std::round(t.dx()) ||
        t.dy() != std::round(t.dy()) ||
        (target->format() != QImage::Format_RGB32 &&
         target->format() != QImage::Format_ARGB32_Premultiplied))
        return {};
    return {target->bits(),
            target->bytesPerLine(),
            target->rect(),
            QPoint(static_cast<int>(t.dx()), static_cast<int>(t.dy())),
            engine->systemClip().boundingRect(),
            device};
}

bool PaintTarget::copy(const QImage& from, QRect area) const {
    if (from.format() != QImage::Format_RGB32 || from.devicePixelRatio() != 1) return false;
    return copy(from.constBits(), from.bytesPerLine(), from.rect(), area);
}

bool PaintTarget::copy(const uchar* from, qsizetype from_stride, QRect from_rect,
                       QRect area) const {
    if (bits == nullptr || from == nullptr) return false;
    const QRect to = area.translated(offset);
    // Within what the window asked to have painted (the event's region, moved into the
    // target), as the painter would keep it.
    if (!to_paint.isNull() && !to_paint.contains(to)) return false;
    if (!from_rect.contains(area) || !rect.contains(to)) return false;
    const size_t bytes = static_cast<size_t>(area.width()) * 4;
    const uchar* row = from + area.top() * from_stride + area.left() * 4;
    uchar* into = bits + to.top() * stride + to.left() * 4;
    for (int y = 0; y < area.height(); ++y, row += from_stride, into += stride)
        std::memcpy(into, row, bytes);
    return true;
}

}  // namespace brassvale

#pragma once
// Where a widget's paint event lands, when its pixels may be written there directly: the raster
// image the toolkit paints the window into (or a grab renders into), one pixel to one. A widget
// that only copies a picture it keeps then needs no painter at all: starting one sets up its
// state and clip from the whole region, and costs more than copying a small readout.

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QtGlobal>

class QPaintDevice;
class QPaintEngine;
class QTransform;
class QWidget;

namespace brassvale {

struct PaintTarget {
    uchar* bits = nullptr;  // null when the paint cannot be written directly
    qsizetype stride = 0;   // bytes per row
    QRect rect;             // the target's pixels
    QPoint offset;          // the widget's top left in the target
    QRect to_paint;         // about what the toolkit asked to have painted, in the target
    const QPaintDevice* device = nullptr;

    // The target of the paint event under way, before any painter is started on the widget:
    // what the widget's redirected() gives (the device, and minus the widget's top left in it).
    // None when it is not a one-to-one raster image.
    static PaintTarget redirected(QPaintDevice* device, QPoint offset);
    // The device a painter paints on, with the painter's transform.
    static PaintTarget of(QPaintDevice* device, const QPaintEngine* engine, const QTransform& t);
    // The pixel ratio of what a paint of w lands in (the window's buffer, or a grab's picture),
    // given w's redirected() device: the device holds it, where w would walk up to the screen.
    static qreal pixel_ratio(const QWidget& w, const QPaintDevice* device);

    bool usable() const { return bits != nullptr; }
    // Copies area (the widget's pixels, within from) of from, an opaque 32-bit picture whose top
    // left lies at the widget's, as a painter's plain copy would put it. False, and nothing
    // written, when area lies outside what the toolkit asked to have painted or outside the
    // target.
    bool copy(const QImage& from, QRect area) const;
    bool copy(const uchar* from, qsizetype from_stride, QRect from_rect, QRect area) const;
};

}  // namespace brassvale

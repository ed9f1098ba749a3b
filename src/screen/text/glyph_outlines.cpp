#include "screen/text/glyph_outlines.h"

#include <QGlyphRun>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPointF>
#include <cmath>

namespace brassvale {

namespace {

// A paint engine that keeps the paths it is asked to draw. Text drawn through it reaches it as
// one path of all its glyphs' outlines, which the font makes in a single pass.
class PathCatcher final : public QPaintEngine {
  public:
    PathCatcher() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPath(const QPainterPath& path) override { caught.addPath(path); }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    Type type() const override { return QPaintEngine::User; }

    QPainterPath caught;
};

class PathDevice final : public QPaintDevice {
  public:
    QPaintEngine* paintEngine() const override { return &engine; }
    mutable PathCatcher engine;

  protected:
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
            case PdmWidth:
            case PdmHeight:
                return 1 << 20;
            case PdmDpiX:
            case PdmDpiY:
            case PdmPhysicalDpiX:
            case PdmPhysicalDpiY:
                return 96;
            case PdmDevicePixelRatio:
                return 1;
            case PdmDevicePixelRatioScaled:
                return static_cast<int>(devicePixelRatioFScale());
            default:
                return QPaintDevice::metric(m);
        }
    }
};

}  // namespace

std::vector<QPainterPath> glyph_outlines(const QRawFont& raw, std::span<const quint32> glyphs) {
    std::vector<QPainterPath> out(glyphs.size());
    if (glyphs.empty() || !raw.isValid()) return out;
    // Each glyph at its own whole-pixel place along the baseline, far enough from the next one
    // that every contour can be told by where it starts.
    const double spacing = std::ceil(raw.pixelSize()) * 8 + 64;
    QList<quint32> indexes(glyphs.begin(), glyphs.end());
    QList<QPointF> positions;
    positions.reserve(indexes.size());
    for (qsizetype i = 0; i < indexes.size(); ++i)
        positions.append(QPointF(static_cast<double>(i) * spacing, 0));
    QGlyphRun run;
    run.setRawFont(raw);
    run.setGlyphIndexes(indexes);
    run.setPositions(positions);
    PathDevice device;
    {
        QPainter p(&device);
        p.drawGlyphRun(QPointF(0, 0), run);
    }
    const QPainterPath& all = device.engine.caught;

    // Each contour goes to the glyph it starts nearest to, moved back to that glyph's origin.
    QPainterPath* into = nullptr;
    double origin = 0;
    for (int i = 0; i < all.elementCount(); ++i) {
        const QPainterPath::Element e = all.elementAt(i);
        switch (e.type) {
            case QPainterPath::MoveToElement: {
                const auto slot = static_cast<qsizetype>(std::lround(e.x / spacing));
                into = slot >= 0 && static_cast<size_t>(slot) < out.size()
                           ? &out[static_cast<size_t>(slot)]
                           : nullptr;
                origin = static_cast<double>(slot) * spacing;
                if (into) into->moveTo(e.x - origin, e.y);
                break;
            }
            case QPainterPath::LineToElement:
                if (into) into->lineTo(e.x - origin, e.y);
                break;
            case QPainterPath::CurveToElement: {
                const QPainterPath::Element c2 = all.elementAt(i + 1);
                const QPainterPath::Element end = all.elementAt(i + 2);
                if (into)
                    into->cubicTo(e.x - origin, e.y, c2.x - origin, c2.y, end.x - origin, end.y);
                i += 2;
                break;
            }
            case QPainterPath::CurveToDataElement:
                break;
        }
    }
    return out;
}

}  // namespace brassvale

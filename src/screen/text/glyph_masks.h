#pragma once
// Outlined text put together from glyph coverage masks kept per font. Each glyph's fill and its
// outline (the glyph stroked with a round pen) are rasterised once per font, outline width and
// quarter-pixel position; a text is then composed from them with a few byte loops. Stroking a
// whole readout's outline path anew on every change cost about a millisecond.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainterPath>
#include <QPoint>
#include <QPointF>
#include <QRawFont>
#include <QString>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace brassvale {

class GlyphMasks {
  public:
    static constexpr int PHASES = 4;         // horizontal positions of a glyph per pixel
    static constexpr size_t MAX_FACES = 16;  // fonts kept; the least recently used goes first

    // Draws text into image, which must be premultiplied ARGB32 and transparent where the text
    // goes, in device pixels: the pen starts at pen (on the baseline), the outline outline_px
    // wide (0 for none) in outline_color lies under the glyphs in color. font is sized in
    // pixels of a screen with dpr device pixels per pixel. Draws nothing and returns false when
    // the font lacks a character of text.
    bool compose(QImage& image, QPointF pen, const QFont& font, qreal dpr, double outline_px,
                 const QString& text, QColor color, QColor outline_color);

    size_t faces() const { return faces_.size(); }

  private:
    struct Mask {
        QImage fill;    // Alpha8 coverage of the glyph
        QImage stroke;  // Alpha8 coverage of its outline; null without one
        QPoint offset;  // top left from the pen's whole-pixel position
    };
    struct Face {
        QFont font;
        qreal dpr = 1;
        double outline = 0;
        QRawFont raw;
        std::unordered_map<uint32_t, Mask> masks;  // by glyph index * PHASES + phase
        // Outlines by glyph index, loaded together for the glyphs a text lacks masks for.
        std::unordered_map<uint32_t, QPainterPath> paths;
    };
    // Loads the outlines of the text's glyphs that a mask is still to be made from.
    void _load_paths(Face& face, size_t count);

    Face& _face(const QFont& font, qreal dpr, double outline);
    const Mask& _mask(Face& face, uint32_t glyph, int phase);

    std::vector<std::unique_ptr<Face>> faces_;  // most recently used last
    // Scratch kept between texts.
    std::vector<quint32> glyphs_;
    std::vector<QPointF> advances_;
    std::vector<QPoint> placed_;  // each glyph's whole-pixel pen position
    std::vector<int> phases_;
    std::vector<uint8_t> fill_, stroke_;  // the text's coverage over its bounds
    std::vector<quint32> missing_;        // glyphs whose outlines are to be loaded
};

}  // namespace brassvale

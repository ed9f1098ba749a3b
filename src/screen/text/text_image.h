#pragma once
// A line of text drawn once into an image, with an optional dark outline, so that painting it
// each frame is one image blit. It is drawn again only when its text or look changes.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPointF>
#include <QRect>
#include <QSizeF>
#include <QString>

#include "screen/text/glyph_masks.h"

class QPainter;

namespace brassvale {

struct TextLook {
    QFont font;
    QColor color;
    QColor outline;         // used when outline_px > 0
    double outline_px = 0;  // width of the outline stroke
    bool centered = true;   // else left-aligned
    bool cut = false;       // shorten with an ellipsis to fit the box's width
    // Glyph masks to compose the text from; without them (or for a character they lack) the
    // text's outline path is stroked.
    GlyphMasks* glyphs = nullptr;
};

class TextImage {
  public:
    // Lays text out in a box of box_px pixels (vertically centred) for a screen of dpr device
    // pixels per pixel. A centred text wider than its box spills out evenly on both sides.
    void render(const QString& text, QSizeF box_px, const TextLook& look, qreal dpr);
    // Draws it with its box's top left at top_left (pixels).
    void draw(QPainter& painter, QPointF top_left) const;
    // Lays it over an opaque picture of the same whole pixel ratio as draw() would paint it
    // there, but only within part (the picture's device pixels): a readout whose few digits
    // changed is put together with what lies under it in one small loop, and then copied.
    void blend_into(QImage& opaque, QPointF top_left, QRect part) const;

    void clear();
    // Forgets which glyphs the picture holds, as for a picture composed with other glyph masks:
    // the next text drawn into it clears it first.
    void forget_glyphs() { run_.forget(image_.rect()); }
    bool empty() const { return text_.isEmpty(); }
    const QString& text() const { return text_; }
    QColor color() const { return color_; }
    // Width in pixels of the text itself, without the outline.
    double text_width() const;
    // The part of the box (pixels) where the last render may have changed what draw() shows.
    QRectF changed() const { return changed_; }

  private:
    // Where draw() puts a part of the image, from the box's top left, pixels.
    QRectF placed(const QRect& part) const;
    QRectF on_screen() const { return text_.isEmpty() ? QRectF() : placed(drawn_); }

    QImage image_;
    QPointF offset_;   // the image's top left from the box's top left, pixels
    ComposedRun run_;  // what the glyph masks last left in the image
    QRect drawn_;      // the part of the image that may be other than transparent
    QRectF changed_;
    QString text_;
    QColor color_;
    // Measured when asked for, for a text composed without it.
    mutable double text_width_ = 0;
    mutable bool width_known_ = true;
    QFont width_font_;
    // The font's height and its ascent less its descent, measured once per font and pixel
    // ratio: a readout rewritten every frame would otherwise ask the font engine each time.
    QFont measured_font_;
    qreal measured_dpr_ = 0;
    double font_height_ = 0, ascent_over_descent_ = 0;
};

}  // namespace brassvale

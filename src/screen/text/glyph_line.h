#pragma once
// A plain one-line text kept as a picture of its widget, put together from the glyph pictures
// of LineGlyphs. A new text rewrites only the pixels from its first glyph that moved or changed,
// so a line whose numbers tick over costs a few small copies instead of the text engine's
// shaping and drawing of the whole line.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

#include "screen/text/line_glyphs.h"

class QPainter;

namespace brassvale {

class GlyphLine {
  public:
    // What the line is drawn as: a label's font, text colour, contents and size (pixels), on a
    // screen of dpr device pixels per pixel. The text is left-aligned and centred down.
    struct Look {
        QFont font;
        QColor color;
        QRect contents;
        QSize size;
        qreal dpr = 1;
        bool operator==(const Look&) const = default;
    };

    // Makes the picture show text as a plain label of that look draws it; false when the text
    // cannot be put together from glyph pictures, and the picture is then forgotten.
    bool compose(LineGlyphs& glyphs, const QString& text, const Look& look);
    // The part of the widget (pixels) the last compose changed.
    QRect changed() const { return changed_; }
    // Copies what the picture shows within exposed (widget pixels).
    void draw(QPainter& painter, const QRect& exposed) const;
    void forget() { shown_ = false; }
    // How many times the picture was made whole, and a new text composed into it (for tests).
    int pictures() const { return pictures_; }
    int rewrites() const { return rewrites_; }

  private:
    void _blend(const LineGlyphs::Placed& glyph, QRect within);

    QImage image_;
    bool shown_ = false;  // the picture shows text_ in look_
    QString text_;
    Look look_;
    uint64_t face_ = 0;
    std::vector<LineGlyphs::Placed> run_, next_;  // the glyphs shown, and those being laid out
    QRect drawn_;                                 // what the glyphs cover, device pixels
    QRect clip_;                                  // what they may cover
    QRect changed_;
    // The text's colour times each coverage, as the engine rounds it; for colour_.
    std::array<uint32_t, 256> shade_{};
    uint32_t colour_ = 0;
    bool shaded_ = false;
    int pictures_ = 0;
    int rewrites_ = 0;
};

}  // namespace brassvale

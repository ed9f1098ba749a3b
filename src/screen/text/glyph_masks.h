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
#include <QRect>
#include <QRgb>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace brassvale {

// What a text composed into an image left there: the glyphs and where they went. Given back
// with the next text composed into the same image, only the part where the two differ is drawn
// again; a readout whose last digits tick over touches only those digits.
struct ComposedRun {
    uint64_t face = 0;               // the glyph masks' font it was composed with; 0 for none
    quint64 color = 0, outline = 0;  // the colours, as QRgba64
    std::vector<quint32> glyphs;
    std::vector<QPoint> placed;  // each glyph's whole-pixel pen position
    std::vector<int> phases;
    std::vector<QRect> boxes;  // each glyph's mask in the image; empty for a space
    QRect drawn;               // everything composed, within the image
    QRect inked;               // the pixels the glyphs reach, even outside the image
    QRect redrawn;             // the part the last text wrote
    QRect unknown;             // pixels drawn by other means, to be cleared first

    // Forgets the glyphs; the image is then taken to hold what `area` covers.
    void forget(QRect area) {
        face = 0;
        glyphs.clear();
        placed.clear();
        phases.clear();
        boxes.clear();
        drawn = QRect();
        inked = QRect();
        redrawn = QRect();
        unknown = area;
    }
};

class GlyphMasks {
  public:
    static constexpr int PHASES = 4;         // horizontal positions of a glyph per pixel
    static constexpr size_t MAX_FACES = 16;  // fonts kept; the least recently used goes first
    static constexpr size_t MAX_SHADES = 6;  // colour pairs kept

    // Draws text into image, which must be premultiplied ARGB32, in device pixels: the pen
    // starts at pen (on the baseline), the outline outline_px wide (0 for none) in
    // outline_color lies under the glyphs in color. font is sized in pixels of a screen with dpr
    // device pixels per pixel. With run, the image holds what run says and nothing else, and
    // only the pixels where the new text differs from it are written (cleared or drawn); run
    // then describes the new text. Without it, the image must be transparent where the text
    // goes. Draws nothing and returns false when the font lacks a character of text.
    bool compose(QImage& image, QPointF pen, const QFont& font, qreal dpr, double outline_px,
                 const QString& text, QColor color, QColor outline_color,
                 ComposedRun* run = nullptr);

    // Makes the masks of the characters of chars at every quarter-pixel place, as texts in
    // that font and outline will use them, so that the first of those texts makes none: at most
    // budget masks, which is used up by those made. Returns whether all of them are made
    // (characters the font lacks count as made).
    bool prepare(const QFont& font, qreal dpr, double outline_px, const QString& chars,
                 int& budget);

    size_t faces() const { return faces_.size(); }
    // How many glyph masks have been rasterised (for tests).
    int masks_made() const { return masks_made_; }
    // How many glyph pictures in a pair of colours have been made (for tests).
    int pictures_made() const { return pictures_made_; }

  private:
    struct Mask {
        QImage fill;    // Alpha8 coverage of the glyph
        QImage stroke;  // Alpha8 coverage of its outline; null without one
        QPoint offset;  // top left from the pen's whole-pixel position
        QRect ink;      // the part of the mask either coverage reaches; empty for a space
        // The glyph alone in one pair of colours, over its ink: where no neighbour's ink reaches,
        // a text shows exactly this, so a readout ticking over copies it instead of composing.
        // Made the second time in a row the glyph is drawn in a pair, so that a fading text
        // makes none.
        QImage picture;
        quint64 picture_color = 0, picture_outline = 0;
        quint64 seen_color = 0, seen_outline = 0;
        bool seen = false;
    };
    struct Face {
        QFont font;
        qreal dpr = 1;
        double outline = 0;
        uint64_t serial = 0;
        QRawFont raw;
        std::unordered_map<uint32_t, Mask> masks;  // by glyph index * PHASES + phase
        // Outlines by glyph index, loaded together for the glyphs a text lacks masks for.
        std::unordered_map<uint32_t, QPainterPath> paths;
        std::unordered_map<uint32_t, QPainterPath> strokes;  // their outlines' shapes
        // The glyphs of the ASCII characters, and each one's advance kerned against the
        // character after it (or none, at ASCII), asked of the font as first met: a readout
        // rewritten every frame would otherwise ask the font engine for them on every text.
        // The engine kerns pair by pair, so a pair's advance is the same in any text.
        std::array<quint32, 128> ascii_glyphs;  // UNASKED until asked
        std::vector<double> ascii_advances;     // [a * 129 + b]; NaN until asked
        // Their masks at each position, as found in masks, whose entries stay where they are:
        // [character * PHASES + phase]; null until found.
        std::vector<Mask*> ascii_masks;
    };
    static constexpr quint32 UNASKED = 0xffffffffu;
    static constexpr char16_t ASCII = 128;
    // The glyphs and kerned advances of an ASCII text into glyphs_ and advances_, from the
    // face's tables; false for a character the font lacks.
    bool _ascii_run(Face& face, const QString& text);
    // The pixel of each fill and outline coverage pair for two colours, worked out a row of
    // fill coverage at a time as the rows are first needed.
    struct Shade {
        quint64 color = 0, outline = 0;               // as QRgba64
        float fill_premul[4]{}, outline_premul[4]{};  // alpha, red, green, blue, 0 to 255
        std::unique_ptr<QRgb[]> table;                // [fill * 256 + outline]
        std::array<bool, 256> ready{};
        std::array<uint16_t, 256> misses{};  // pixels of a row worked out one at a time
    };
    // Pixels of a fill coverage worked out one at a time before its row is: a colour pair seen
    // once (a fading or blending text) costs no more than the pixels it has.
    static constexpr uint16_t ROW_AFTER = 96;
    static QRgb shade_of(const Shade& shade, int fill, int outline);
    // Loads the outlines of the text's glyphs that a mask is still to be made from.
    void _load_paths(Face& face, size_t count);

    Face& _face(const QFont& font, qreal dpr, double outline);
    Mask& _mask(Face& face, uint32_t glyph, int phase);
    Shade& _shade(QColor color, QColor outline_color);
    static void _fill_row(Shade& shade, int fill);
    // Maps w pairs of coverage to pixels; zero coverage writes a transparent pixel only if clear.
    static void _shade_span(Shade& shade, const uint8_t* fill, const uint8_t* stroke, int w,
                            QRgb* out, bool clear);
    // The glyph's picture in the shade's colours, if it has one or is due one; else null.
    const QImage* _picture(Mask& mask, Shade& shade);
    // Writes the part of the image from the text's masks (masks_, boxes_, inks_ for n glyphs).
    void _draw(QImage& image, QRect part, size_t n, Shade& shade, bool clear);

    std::vector<std::unique_ptr<Face>> faces_;  // most recently used last
    std::vector<Shade> shades_;                 // most recently used last
    uint64_t next_serial_ = 1;
    int masks_made_ = 0;
    int pictures_made_ = 0;
    // Scratch kept between texts.
    std::vector<quint32> glyphs_;
    std::vector<QPointF> advances_;
    std::vector<QPoint> placed_;
    std::vector<int> phases_;
    std::vector<QRect> boxes_;
    std::vector<Mask*> masks_;
    std::vector<QRect> inks_;                // each glyph's ink in the image
    std::vector<size_t> reaching_, column_;  // glyphs whose ink reaches the part, a column
    std::vector<const QImage*> pictures_;    // of the reaching glyphs, or null
    std::vector<int> xs_, ys_;               // the edges the part is cut into cells at
    std::vector<uint8_t> fill_, stroke_;     // the coverage of a row of a cell
    std::vector<uint8_t> zeros_;             // for a glyph without an outline
    std::vector<quint32> missing_;           // glyphs whose outlines are to be loaded
};

}  // namespace brassvale

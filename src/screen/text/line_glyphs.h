#pragma once
// The glyphs of plain one-line texts, kept per font as the text engine itself draws them, and
// where it places them: a line whose numbers tick over is then put together from kept glyph
// pictures instead of being shaped and drawn afresh, which cost about 100 k instructions.
//
// A glyph's place is the sum of the advances before it, each as the engine gives it after the
// character that follows (its kerning), measured once per pair of characters. A pair that the
// engine joins into one glyph, or a character the font lacks, makes the text one this cannot
// place; the caller then draws it the ordinary way.

#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace brassvale {

class LineGlyphs {
  public:
    static constexpr size_t MAX_FACES = 12;  // fonts kept; the least recently used goes first

    // A glyph's coverage as the text engine draws it at one position within a device pixel.
    struct Coverage {
        QImage alpha;  // Alpha8; null for a glyph that covers nothing (a space)
        QRect area;    // where it goes from the pen's whole device pixel; empty for nothing
    };
    // A glyph of a laid-out text.
    struct Placed {
        const Coverage* coverage = nullptr;
        QRect box;       // where its coverage goes, device pixels; empty when it covers nothing
        int x = 0;       // the pen across before it, 64ths of a device pixel
        uint16_t c = 0;  // its character
    };
    // The line's height and its baseline below its top, pixels, as the text engine lays one
    // line of the font out.
    struct LineMetrics {
        double height = 0;
        double ascent = 0;
    };

    // Whether texts of this font on a screen of dpr device pixels per pixel can be put
    // together here at all.
    static bool suits(const QFont& font, qreal dpr);
    LineMetrics metrics(const QFont& font, qreal dpr);
    // Lays text out from pen (pixels, on the baseline) for a screen of dpr, as the text engine
    // would draw it; false when it cannot. Given the glyphs of the text laid out before from the
    // same pen in the same font, whose last_face() was before_face, the glyphs before the first
    // changed character are taken from them as they are, and so is any later one that is the
    // same character at the same place: a number ticking over in a line places only its digits.
    bool lay_out(const QFont& font, qreal dpr, const QString& text, QPointF pen,
                 std::vector<Placed>& out, const std::vector<Placed>* before = nullptr,
                 uint64_t before_face = 0);
    // The font the last lay_out used: a font dropped and made again has another, and the
    // glyph pictures of the old one are gone.
    uint64_t last_face() const { return last_face_; }
    // The width (pixels) of the last text laid out, without its trailing spaces, as the text
    // engine measures a line.
    double last_width() const { return last_width_; }
    // How many glyph pictures and pair advances have been worked out (for tests).
    int coverages_made() const { return coverages_made_; }
    int pairs_measured() const { return pairs_measured_; }

  private:
    static constexpr int CHARS = 256;
    // Places within a device pixel across that a glyph is drawn at, in 64ths. On a screen of
    // scale 1 the engine draws a glyph at a quarter of a pixel, picked after adding a 64th:
    // pens from 0, 15, 31, 47 and 63 64ths on look alike up to the next of these. Scaled, it
    // is drawn as the 64th falls.
    static constexpr int PLACES = 64;
    static constexpr int16_t UNKNOWN = INT16_MIN;
    static constexpr int16_t JOINED = INT16_MAX;  // a pair drawn as other glyphs than its own
    struct Face {
        QFont font;
        qreal dpr = 1;
        uint64_t serial = 0;
        bool suits = false;  // whether its texts can be put together here
        LineMetrics line;
        std::vector<int32_t> advance;  // by character, 64ths of a pixel; -1 unknown, -2 lacking
        std::vector<uint32_t> glyph;   // by character: its glyph index
        std::vector<int16_t> kerning;  // by pair: change to the first one's advance, 64ths
        bool digit_pairs = false;      // whether the pairs of digits were laid out together
        // The engine draws a glyph at one of a few places within a device pixel across; each
        // is kept per place down (one per label, in practice).
        struct Kept {
            int y256 = 0;
            int32_t next = -1;  // another place down of the same glyph and place across
            Coverage coverage;
        };
        std::vector<int32_t> first;  // by character * PLACES + place across; -1 for none
        std::deque<Kept> kept;
    };
    Face& _face(const QFont& font, qreal dpr);
    bool _measure(Face& face, uint16_t c);
    int16_t _kerning(Face& face, uint16_t a, uint16_t b);
    // Every pair of digits, laid out in one line: numbers that tick over meet most of the
    // hundred, and shaping each pair alone cost 15 k instructions.
    void _measure_digit_pairs(Face& face);
    static int place_of(const Face& face, int x64);
    static int pen_of(const Face& face, int place);
    const Coverage& _coverage(Face& face, uint16_t c, int place, int y256);

    std::vector<std::unique_ptr<Face>> faces_;  // most recently used last
    uint64_t next_serial_ = 1;
    uint64_t last_face_ = 0;
    double last_width_ = 0;
    int coverages_made_ = 0;
    int pairs_measured_ = 0;
};

}  // namespace brassvale

#include "screen/text/line_glyphs.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <cstddef>

#include "screen/text/text_util.h"

namespace brassvale {

namespace {

constexpr int32_t UNMEASURED = -1;
constexpr int32_t LACKING = -2;  // a character the font lacks, or one laid out otherwise

// The glyph runs of a text laid out on one line in a font.
QList<QGlyphRun> runs_of(const QString& text, const QFont& font) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    return layout.glyphRuns();
}

int to64(double pixels) {
    return static_cast<int>(std::lround(pixels * 64));
}

// Characters laid out one after another with nothing around them: printable Latin-1, without
// the soft hyphen (shown only at a break).
bool placeable(uint16_t c) {
    return (c >= 0x20 && c < 0x7F) || (c >= 0xA0 && c < 0x100 && c != 0xAD);
}

}  // namespace

bool LineGlyphs::suits(const QFont& font, qreal dpr) {
    // Whole scales only: a fractional one puts a widget between device pixels. Large glyphs are
    // drawn by the engine as one path, not from its glyph pictures.
    return dpr >= 1 && dpr <= 4 && dpr == std::floor(dpr) && font.pixelSize() > 0 &&
           font.pixelSize() * dpr <= 48 && font.letterSpacing() == 0 && font.wordSpacing() == 0 &&
           font.capitalization() == QFont::MixedCase &&
           !(font.styleStrategy() & QFont::NoAntialias);
}

LineGlyphs::Face& LineGlyphs::_face(const QFont& font, qreal dpr) {
    for (auto it = faces_.rbegin(); it != faces_.rend(); ++it) {
        if ((*it)->dpr == dpr && same_font((*it)->font, font)) {
            std::rotate(it.base() - 1, it.base(), faces_.end());
            return *faces_.back();
        }
    }
    if (faces_.size() >= MAX_FACES) faces_.erase(faces_.begin());
    auto f = std::make_unique<Face>();
    f->font = font;
    f->dpr = dpr;
    f->serial = next_serial_++;
    f->suits = suits(font, dpr);
    f->advance.assign(CHARS, UNMEASURED);
    f->glyph.assign(CHARS, 0);
    f->kerning.assign(static_cast<size_t>(CHARS) * CHARS, UNKNOWN);
    f->first.assign(static_cast<size_t>(CHARS) * PLACES, -1);
    QTextLayout probe(QStringLiteral("0"), font);
    probe.beginLayout();
    const QTextLine line = probe.createLine();
    probe.endLayout();
    // As a label lays one line out: its height without the leading.
    f->line.ascent = line.ascent();
    f->line.height = line.ascent() + line.descent();
    faces_.push_back(std::move(f));
    return *faces_.back();
}

LineGlyphs::LineMetrics LineGlyphs::metrics(const QFont& font, qreal dpr) {
    return _face(font, dpr).line;
}

bool LineGlyphs::_measure(Face& face, uint16_t c) {
    int32_t& advance = face.advance[c];
    if (advance != UNMEASURED) return advance != LACKING;
    advance = LACKING;
    const QString text(QChar{c});
    if (!QFontMetricsF(face.font).inFont(QChar{c})) return false;
    const QList<QGlyphRun> runs = runs_of(text, face.font);
    if (runs.size() != 1 || runs[0].glyphIndexes().size() != 1) return false;
    face.glyph[c] = runs[0].glyphIndexes()[0];
    advance = to64(QFontMetricsF(face.font).horizontalAdvance(text));
    return true;
}

void LineGlyphs::_measure_digit_pairs(Face& face) {
    face.digit_pairs = true;
    // "0001020304...0910111213...9899": every pair of digits, each digit followed by every one.
    QString text;
    text.reserve(200);
    for (char16_t a = u'0'; a <= u'9'; ++a) {
        if (!_measure(face, a)) return;
        for (char16_t b = u'0'; b <= u'9'; ++b) {
            text += QChar(a);
            text += QChar(b);
        }
    }
    const QList<QGlyphRun> runs = runs_of(text, face.font);
    if (runs.size() != 1) return;
    const QList<quint32> glyphs = runs[0].glyphIndexes();
    const QList<QPointF> at = runs[0].positions();
    // Each digit drawn as its own glyph, on one baseline; else each pair is shaped alone.
    if (glyphs.size() != text.size() || at.size() != text.size()) return;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (glyphs[i] != face.glyph[text[i].unicode()] || at[i].y() != at[0].y()) return;
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        const uint16_t a = text[i].unicode(), b = text[i + 1].unicode();
        int16_t& k = face.kerning[static_cast<size_t>(a) * CHARS + b];
        if (k != UNKNOWN) continue;
        const int kerned = to64(at[i + 1].x()) - to64(at[i].x()) - face.advance[a];
        if (std::abs(kerned) >= 4096) continue;
        k = static_cast<int16_t>(kerned);
        ++pairs_measured_;
    }
}

int16_t LineGlyphs::_kerning(Face& face, uint16_t a, uint16_t b) {
    int16_t& k = face.kerning[static_cast<size_t>(a) * CHARS + b];
    if (k != UNKNOWN) return k;
    const auto digit = [](uint16_t c) { return c >= u'0' && c <= u'9'; };
    if (digit(a) && digit(b) && !face.digit_pairs) {
        _measure_digit_pairs(face);
        if (k != UNKNOWN) return k;
    }
    ++pairs_measured_;
    k = JOINED;
    // The pair as the engine shapes it: its own two glyphs, the second where the first's
    // advance, kerned against it, puts it.
    const QList<QGlyphRun> runs = runs_of(QString(QChar{a}) + QChar{b}, face.font);
    if (runs.size() != 1) return k;
    const QList<quint32> glyphs = runs[0].glyphIndexes();
    const QList<QPointF> at = runs[0].positions();
    if (glyphs.size() != 2 || glyphs[0] != face.glyph[a] || glyphs[1] != face.glyph[b] ||
        at[0] != QPointF(0, at[1].y()))
        return k;
    const int kerned = to64(at[1].x()) - face.advance[a];
    if (std::abs(kerned) < 4096) k = static_cast<int16_t>(kerned);
    return k;
}

int LineGlyphs::place_of(const Face& face, int x64) {
    return face.dpr == 1 ? (x64 + 1) >> 4 : x64;
}

int LineGlyphs::pen_of(const Face& face, int place) {
    return face.dpr == 1 ? std::max(0, place * 16 - 1) : place;
}

const LineGlyphs::Coverage& LineGlyphs::_coverage(Face& face, uint16_t c, int place, int y256) {
    int32_t* link = &face.first[static_cast<size_t>(c) * PLACES + static_cast<size_t>(place)];
    while (*link >= 0) {
        Face::Kept& k = face.kept[static_cast<size_t>(*link)];
        if (k.y256 == y256) return k.coverage;
        link = &k.next;
    }
    *link = static_cast<int32_t>(face.kept.size());
    face.kept.emplace_back();
    face.kept.back().y256 = y256;
    Coverage& cov = face.kept.back().coverage;
    ++coverages_made_;
    // The glyph drawn by the engine, in white on nothing, at the same place within a device
    // pixel as in the text: its alpha is the coverage the engine blends the text's colour by.
    const double px = face.font.pixelSize();
    const int pad = static_cast<int>(std::ceil(px)) + 2;
    const int side = static_cast<int>(std::ceil((3 * px + 4) * face.dpr));
    QImage scratch(side, side, QImage::Format_ARGB32_Premultiplied);
    scratch.setDevicePixelRatio(face.dpr);
    scratch.fill(Qt::transparent);
    {
        QPainter p(&scratch);
        p.setFont(face.font);
        p.setPen(Qt::white);
        const int x64 = pen_of(face, place);
        p.drawText(QPointF(pad + x64 / 64.0 / face.dpr, pad + y256 / 256.0 / face.dpr),
                   QString(QChar{c}));
    }
    int top = side, bottom = -1, left = side, right = -1;
    for (int y = 0; y < side; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(scratch.constScanLine(y));
        for (int x = 0; x < side; ++x) {
            if (qAlpha(row[x]) == 0) continue;
            top = std::min(top, y);
            bottom = y;
            left = std::min(left, x);
            right = std::max(right, x);
        }
    }
    if (bottom < 0) return cov;
    const int origin = static_cast<int>(pad * face.dpr);
    cov.area = QRect(left - origin, top - origin, right - left + 1, bottom - top + 1);
    cov.alpha = QImage(right - left + 1, bottom - top + 1, QImage::Format_Alpha8);
    for (int y = top; y <= bottom; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(scratch.constScanLine(y));
        uchar* out = cov.alpha.scanLine(y - top);
        for (int x = left; x <= right; ++x)
            out[x - left] = static_cast<uchar>(qAlpha(row[x]));
    }
    return cov;
}

bool LineGlyphs::lay_out(const QFont& font, qreal dpr, const QString& text, QPointF pen,
                         std::vector<Placed>& out, const std::vector<Placed>* before,
                         uint64_t before_face) {
    out.clear();
    Face& face = _face(font, dpr);
    last_face_ = face.serial;
    if (!face.suits) return false;
    const auto n = static_cast<size_t>(text.size());
    // Glyphs of another face point at pictures that are gone.
    const std::vector<Placed>* was = before_face == face.serial ? before : nullptr;
    const size_t had = was != nullptr ? was->size() : 0;
    size_t keep = 0;
    while (keep < std::min(n, had) &&
           (*was)[keep].c == text[static_cast<qsizetype>(keep)].unicode())
        ++keep;
    // The last kept glyph is placed again too: its kerning is against the next character.
    const size_t from = keep > 0 ? keep - 1 : 0;
    for (size_t i = from; i < n; ++i) {
        const uint16_t c = text[static_cast<qsizetype>(i)].unicode();
        if (!placeable(c) || !_measure(face, c)) return false;
    }
    const int scale = static_cast<int>(dpr);
    // Across in 64ths of a device pixel, as the engine sums advances; down as it is given.
    const int start = to64(pen.x()) * scale;
    const double down = pen.y() * dpr;
    int whole_y = static_cast<int>(std::floor(down));
    int y256 = static_cast<int>(std::lround((down - whole_y) * 256));
    if (y256 == 256) {
        ++whole_y;
        y256 = 0;
    }
    if (was != nullptr) out.assign(was->begin(), was->begin() + static_cast<std::ptrdiff_t>(from));
    out.resize(n);
    int x = keep > 0 ? (*was)[from].x : start;
    int inked = start;  // where the last glyph other than a space ends
    for (size_t i = from; i-- > 0;) {
        if (out[i].c != ' ') {
            inked = i + 1 < from ? out[i + 1].x : x;
            break;
        }
    }
    for (size_t i = from; i < n; ++i) {
        const uint16_t c = text[static_cast<qsizetype>(i)].unicode();
        Placed& p = out[i];
        const bool same = i < had && (*was)[i].c == c && (*was)[i].x == x;
        if (same) {
            // The same glyph at the same place: the same picture where it was.
            p = (*was)[i];
            // Before the same character as then, it advances as far as then.
            if (i + 1 < n && i + 1 < had &&
                (*was)[i + 1].c == text[static_cast<qsizetype>(i) + 1].unicode()) {
                x = (*was)[i + 1].x;
                if (c != ' ') inked = x;
                continue;
            }
        } else {
            const Coverage& cov = _coverage(face, c, place_of(face, x & 63), y256);
            p.coverage = &cov;
            p.box = cov.area.isEmpty() ? QRect() : cov.area.translated(x >> 6, whole_y);
            p.x = x;
            p.c = c;
        }
        int advance = face.advance[c];
        if (i + 1 < n) {
            const int16_t k = _kerning(face, c, text[static_cast<qsizetype>(i) + 1].unicode());
            if (k == JOINED) {
                out.clear();
                return false;
            }
            advance += k;
        }
        x += advance * scale;
        if (c != ' ') inked = x;
    }
    last_width_ = (inked - start) / 64.0 / dpr;
    return true;
}

}  // namespace brassvale

#include "screen/text/glyph_masks.h"

#include <QFontInfo>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPen>
#include <QRect>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

#include "screen/text/glyph_outlines.h"
#include "screen/text/text_util.h"

namespace brassvale {

namespace {

// Coverage laid over coverage: a + b - a * b, in bytes.
inline uint8_t over(uint8_t a, uint8_t b) {
    const int ab = a * b + 128;
    return static_cast<uint8_t>(a + b - ((ab + (ab >> 8)) >> 8));
}

// A path's coverage as an Alpha8 image covering `bounds` (whole pixels).
QImage coverage(const QPainterPath& path, QRect bounds, const QPen* stroke) {
    QImage image(bounds.size(), QImage::Format_Alpha8);
    image.fill(0);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(-bounds.left(), -bounds.top());
    if (stroke != nullptr)
        p.strokePath(path, *stroke);
    else
        p.fillPath(path, Qt::black);
    return image;
}

// The bounds of the pixels either coverage reaches (the two are the same size, or stroke null).
QRect inked(const QImage& fill, const QImage& stroke) {
    int top = fill.height(), bottom = -1, left = fill.width(), right = -1;
    for (int y = 0; y < fill.height(); ++y) {
        const uchar* f = fill.constScanLine(y);
        const uchar* o = stroke.isNull() ? nullptr : stroke.constScanLine(y);
        for (int x = 0; x < fill.width(); ++x) {
            if (f[x] == 0 && (o == nullptr || o[x] == 0)) continue;
            top = std::min(top, y);
            bottom = y;
            left = std::min(left, x);
            right = std::max(right, x);
        }
    }
    if (bottom < 0) return {};
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// Premultiplied channels of a colour, 0 to 255: alpha, red, green, blue.
void premul(QColor c, float (&out)[4]) {
    const float a = c.alphaF();
    out[0] = a * 255;
    out[1] = c.redF() * a * 255;
    out[2] = c.greenF() * a * 255;
    out[3] = c.blueF() * a * 255;
}

// A fill and outline coverage pair as a pixel: the glyphs over their outline, as a stroke of
// the whole text and then its fill would be.
inline QRgb shade_pixel(const float* fc, const float* oc, int fill, int outline) {
    const float fv = fill / 255.0f;
    const float ov = (outline / 255.0f) * (1 - fc[0] / 255 * fv);
    const auto ch = [&](float a, float b) {
        return static_cast<int>(std::min(255.0f, a * fv + b * ov + 0.5f));
    };
    return qRgba(ch(fc[1], oc[1]), ch(fc[2], oc[2]), ch(fc[3], oc[3]), ch(fc[0], oc[0]));
}

// Whether 8 bytes from p are all zero.
inline bool zero8(const uint8_t* p) {
    uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v == 0;
}

}  // namespace

GlyphMasks::Face& GlyphMasks::_face(const QFont& font, qreal dpr, double outline) {
    // From the most recently used: a readout composes in the face it composed in last.
    for (auto it = faces_.rbegin(); it != faces_.rend(); ++it) {
        Face& f = **it;
        if (f.dpr == dpr && f.outline == outline && same_font(f.font, font)) {
            std::rotate(it.base() - 1, it.base(), faces_.end());
            return *faces_.back();
        }
    }
    if (faces_.size() >= MAX_FACES) faces_.erase(faces_.begin());
    auto f = std::make_unique<Face>();
    f->font = font;
    f->dpr = dpr;
    f->outline = outline;
    f->serial = next_serial_++;
    f->ascii_glyphs.fill(UNASKED);
    f->raw = QRawFont::fromFont(font);
    const qreal size = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
    if (f->raw.isValid()) f->raw.setPixelSize(size * dpr);
    faces_.push_back(std::move(f));
    return *faces_.back();
}

GlyphMasks::Mask& GlyphMasks::_mask(Face& face, uint32_t glyph, int phase) {
    const uint32_t key = glyph * PHASES + static_cast<uint32_t>(phase);
    if (const auto it = face.masks.find(key); it != face.masks.end()) return it->second;
    Mask& m = face.masks[key];
    // Loading a glyph's outline from the font costs more than rasterising it: it is loaded once
    // for all its quarter-pixel positions.
    auto known = face.paths.find(glyph);
    if (known == face.paths.end())
        known = face.paths.emplace(glyph, face.raw.pathForGlyph(glyph)).first;
    if (known->second.isEmpty()) return m;  // a space: nothing to draw
    QPainterPath path = known->second;
    path.translate(static_cast<double>(phase) / PHASES, 0);
    const double grow = face.outline / 2 + 1;
    const QRect bounds = path.boundingRect().adjusted(-grow, -grow, grow, grow).toAlignedRect();
    m.offset = bounds.topLeft();
    m.fill = coverage(path, bounds, nullptr);
    if (face.outline > 0) {
        // The outline's shape is made once per glyph, like its path, and filled at each
        // position: stroking it anew for each costs five times as much as filling it.
        auto stroked = face.strokes.find(glyph);
        if (stroked == face.strokes.end()) {
            QPainterPathStroker stroker;
            stroker.setWidth(face.outline);
            stroker.setCapStyle(Qt::RoundCap);
            stroker.setJoinStyle(Qt::RoundJoin);
            QPainterPath shape = stroker.createStroke(known->second);
            shape.setFillRule(Qt::WindingFill);
            stroked = face.strokes.emplace(glyph, std::move(shape)).first;
        }
        QPainterPath outline = stroked->second;
        outline.translate(static_cast<double>(phase) / PHASES, 0);
        m.stroke = coverage(outline, bounds, nullptr);
    }
    m.ink = inked(m.fill, m.stroke);
    ++masks_made_;
    return m;
}

void GlyphMasks::_load_paths(Face& face, size_t count) {
    missing_.clear();
    for (size_t i = 0; i < count; ++i) {
        const uint32_t glyph = glyphs_[i];
        if (face.masks.count(glyph * PHASES + static_cast<uint32_t>(phases_[i])) != 0 ||
            face.paths.count(glyph) != 0 ||
            std::find(missing_.begin(), missing_.end(), glyph) != missing_.end())
            continue;
        missing_.push_back(glyph);
    }
    if (missing_.empty()) return;
    std::vector<QPainterPath> loaded = glyph_outlines(face.raw, missing_);
    for (size_t i = 0; i < missing_.size(); ++i)
        face.paths.emplace(missing_[i], std::move(loaded[i]));
}

GlyphMasks::Shade& GlyphMasks::_shade(QColor color, QColor outline_color) {
    const quint64 ck = color.rgba64(), ok = outline_color.rgba64();
    for (auto it = shades_.begin(); it != shades_.end(); ++it) {
        if (it->color == ck && it->outline == ok) {
            std::rotate(it, it + 1, shades_.end());
            return shades_.back();
        }
    }
    if (shades_.size() < MAX_SHADES) {
        shades_.emplace_back();
        shades_.back().table = std::make_unique<QRgb[]>(256 * 256);
    } else {
        // The least recently used pair's table is reused.
        std::rotate(shades_.begin(), shades_.begin() + 1, shades_.end());
    }
    Shade& s = shades_.back();
    s.color = ck;
    s.outline = ok;
    s.ready.fill(false);
    s.misses.fill(0);
    premul(color, s.fill_premul);
    premul(outline_color, s.outline_premul);
    return s;
}

QRgb GlyphMasks::shade_of(const Shade& shade, int fill, int outline) {
    return shade_pixel(shade.fill_premul, shade.outline_premul, fill, outline);
}

void GlyphMasks::_fill_row(Shade& shade, int fill) {
    QRgb* row = shade.table.get() + static_cast<size_t>(fill) * 256;
    for (int o = 0; o < 256; ++o)
        row[o] = shade_of(shade, fill, o);
    shade.ready[static_cast<size_t>(fill)] = true;
}

void GlyphMasks::_shade_span(Shade& shade, const uint8_t* f, const uint8_t* o, int w, QRgb* out,
                             bool clear) {
    // Each pair of coverages maps to one pixel through the colours' table.
    const QRgb* table = shade.table.get();
    int i = 0;
    while (i < w) {
        if (i + 8 <= w && zero8(f + i) && zero8(o + i)) {
            if (clear) std::memset(out + i, 0, 8 * sizeof(QRgb));
            i += 8;
            continue;
        }
        const int fv = f[i], ov = o[i];
        if ((fv | ov) == 0) {
            if (clear) out[i] = 0;
        } else {
            const auto row = static_cast<size_t>(fv);
            if (shade.ready[row]) {
                out[i] = table[fv * 256 + ov];
            } else if (++shade.misses[row] < ROW_AFTER) {
                // A colour seen once (a fading or blending one) is not worth a row.
                out[i] = shade_of(shade, fv, ov);
            } else {
                _fill_row(shade, fv);
                out[i] = table[fv * 256 + ov];
            }
        }
        ++i;
    }
}

const QImage* GlyphMasks::_picture(Mask& mask, Shade& shade) {
    if (!mask.picture.isNull() && mask.picture_color == shade.color &&
        mask.picture_outline == shade.outline)
        return &mask.picture;
    if (!mask.seen || mask.seen_color != shade.color || mask.seen_outline != shade.outline) {
        mask.seen = true;
        mask.seen_color = shade.color;
        mask.seen_outline = shade.outline;
        return nullptr;
    }
    const QRect ink = mask.ink;
    if (mask.picture.size() != ink.size())
        mask.picture = QImage(ink.size(), QImage::Format_ARGB32_Premultiplied);
    const auto w = static_cast<size_t>(ink.width());
    if (zeros_.size() < w) zeros_.resize(w, 0);
    for (int y = 0; y < ink.height(); ++y) {
        const uchar* f = mask.fill.constScanLine(ink.top() + y) + ink.left();
        const uchar* o = mask.stroke.isNull()
                             ? zeros_.data()
                             : mask.stroke.constScanLine(ink.top() + y) + ink.left();
        _shade_span(shade, f, o, ink.width(), reinterpret_cast<QRgb*>(mask.picture.scanLine(y)),
                    true);
    }
    mask.picture_color = shade.color;
    mask.picture_outline = shade.outline;
    ++pictures_made_;
    return &mask.picture;
}

void GlyphMasks::_draw(QImage& image, QRect part, size_t n, Shade& shade, bool clear) {
    // The part is cut into cells at the edges of the glyphs' ink, so that in each cell the same
    // glyphs reach every pixel. Where one glyph alone does, the pixels are its picture's; where
    // several do, their coverages are laid over each other in the text's order and mapped to
    // colours, as composing the whole text would.
    reaching_.clear();
    pictures_.clear();
    xs_.assign({part.left(), part.right() + 1});
    for (size_t i = 0; i < n; ++i) {
        const QRect& ink = inks_[i];
        if (!ink.intersects(part)) continue;
        reaching_.push_back(i);
        pictures_.push_back(_picture(*masks_[i], shade));
        if (ink.left() > part.left()) xs_.push_back(ink.left());
        if (ink.right() < part.right()) xs_.push_back(ink.right() + 1);
    }
    std::sort(xs_.begin(), xs_.end());
    xs_.erase(std::unique(xs_.begin(), xs_.end()), xs_.end());
    const size_t most = static_cast<size_t>(part.width());
    if (fill_.size() < most) {
        fill_.resize(most);
        stroke_.resize(most);
    }
    if (zeros_.size() < most) zeros_.resize(most, 0);
    // Rows found from one start and the stride: scanLine() asks whether the picture is shared
    // on every call, a hundred rows a frame for a readout.
    uchar* const rows = image.bits();
    const qsizetype stride = image.bytesPerLine();
    for (size_t c = 0; c + 1 < xs_.size(); ++c) {
        const int x0 = xs_[c], x1 = xs_[c + 1], w = x1 - x0;
        column_.clear();
        ys_.assign({part.top(), part.bottom() + 1});
        for (size_t k = 0; k < reaching_.size(); ++k) {
            const QRect& ink = inks_[reaching_[k]];
            if (ink.left() > x0 || ink.right() < x1 - 1) continue;
            column_.push_back(k);
            if (ink.top() > part.top()) ys_.push_back(ink.top());
            if (ink.bottom() < part.bottom()) ys_.push_back(ink.bottom() + 1);
        }
        std::sort(ys_.begin(), ys_.end());
        ys_.erase(std::unique(ys_.begin(), ys_.end()), ys_.end());
        for (size_t r = 0; r + 1 < ys_.size(); ++r) {
            const int y0 = ys_[r], y1 = ys_[r + 1];
            // The glyphs reaching this cell: the first, and whether there are others.
            size_t first = SIZE_MAX, count = 0;
            for (const size_t k : column_) {
                const QRect& ink = inks_[reaching_[k]];
                if (ink.top() > y0 || ink.bottom() < y1 - 1) continue;
                if (count++ == 0) first = k;
            }
            for (int y = y0; y < y1; ++y) {
                QRgb* out = reinterpret_cast<QRgb*>(rows + y * stride) + x0;
                if (count == 0) {
                    if (clear) std::memset(out, 0, static_cast<size_t>(w) * sizeof(QRgb));
                    continue;
                }
                if (count == 1 && pictures_[first] != nullptr) {
                    const QRect& ink = inks_[reaching_[first]];
                    const auto* from = reinterpret_cast<const QRgb*>(
                                           pictures_[first]->constScanLine(y - ink.top())) +
                                       (x0 - ink.left());
                    std::memcpy(out, from, static_cast<size_t>(w) * sizeof(QRgb));
                    continue;
                }
                const uint8_t* f = nullptr;
                const uint8_t* o = nullptr;
                size_t laid = 0;
                for (size_t j = 0; j < column_.size() && laid < count; ++j) {
                    const size_t i = reaching_[column_[j]];
                    const QRect& ink = inks_[i];
                    if (ink.top() > y0 || ink.bottom() < y1 - 1) continue;
                    const Mask& m = *masks_[i];
                    const QPoint at(x0 - boxes_[i].left(), y - boxes_[i].top());
                    const uint8_t* mf = m.fill.constScanLine(at.y()) + at.x();
                    const uint8_t* mo =
                        m.stroke.isNull() ? zeros_.data() : m.stroke.constScanLine(at.y()) + at.x();
                    if (laid++ == 0) {
                        if (count == 1) {
                            f = mf;
                            o = mo;
                            break;
                        }
                        std::memcpy(fill_.data(), mf, static_cast<size_t>(w));
                        std::memcpy(stroke_.data(), mo, static_cast<size_t>(w));
                        f = fill_.data();
                        o = stroke_.data();
                        continue;
                    }
                    for (int x = 0; x < w; ++x) {
                        fill_[static_cast<size_t>(x)] = over(fill_[static_cast<size_t>(x)], mf[x]);
                        stroke_[static_cast<size_t>(x)] =
                            over(stroke_[static_cast<size_t>(x)], mo[x]);
                    }
                }
                _shade_span(shade, f, o, w, out, clear);
            }
        }
    }
}

bool GlyphMasks::prepare(const QFont& font, qreal dpr, double outline_px, const QString& chars,
                         int& budget) {
    Face& face = _face(font, dpr, std::max(0.0, outline_px));
    if (!face.raw.isValid()) return true;
    int count = static_cast<int>(chars.size());
    std::vector<quint32> glyphs(static_cast<size_t>(count));
    if (!face.raw.glyphIndexesForChars(chars.constData(), count, glyphs.data(), &count))
        return true;
    glyphs.resize(static_cast<size_t>(count));
    // The masks still to be made, as many as the budget allows, in the scratch lists that
    // loading the outlines reads.
    glyphs_.clear();
    phases_.clear();
    bool all = true;
    for (const quint32 glyph : glyphs) {
        if (glyph == 0) continue;  // a character the font lacks
        for (int phase = 0; phase < PHASES; ++phase) {
            if (face.masks.count(glyph * PHASES + static_cast<uint32_t>(phase)) != 0) continue;
            if (std::ssize(glyphs_) >= budget) {
                all = false;
                break;
            }
            glyphs_.push_back(glyph);
            phases_.push_back(phase);
        }
    }
    _load_paths(face, glyphs_.size());
    for (size_t i = 0; i < glyphs_.size(); ++i)
        _mask(face, glyphs_[i], phases_[i]);
    budget -= static_cast<int>(glyphs_.size());
    return all;
}

bool GlyphMasks::_ascii_run(Face& face, const QString& text) {
    const auto n = static_cast<size_t>(text.size());
    glyphs_.resize(n);
    advances_.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const char16_t c = text[static_cast<qsizetype>(i)].unicode();
        quint32& glyph = face.ascii_glyphs[c];
        if (glyph == UNASKED) {
            const QChar one(c);
            int count = 1;
            if (!face.raw.glyphIndexesForChars(&one, 1, &glyph, &count) || count != 1) glyph = 0;
        }
        if (glyph == 0) return false;  // a character the font lacks
        glyphs_[i] = glyph;
    }
    if (face.ascii_advances.empty())
        face.ascii_advances.assign(size_t{ASCII} * (ASCII + 1), std::nan(""));
    for (size_t i = 0; i < n; ++i) {
        const char16_t c = text[static_cast<qsizetype>(i)].unicode();
        const char16_t next = i + 1 < n ? text[static_cast<qsizetype>(i + 1)].unicode() : ASCII;
        double& advance = face.ascii_advances[size_t{c} * (ASCII + 1) + next];
        if (std::isnan(advance)) {
            const quint32 pair[2] = {glyphs_[i], i + 1 < n ? glyphs_[i + 1] : 0};
            QPointF advances[2];
            face.raw.advancesForGlyphIndexes(pair, advances, i + 1 < n ? 2 : 1,
                                             QRawFont::KernedAdvances);
            advance = advances[0].x();
        }
        advances_[i] = QPointF(advance, 0);
    }
    return true;
}

bool GlyphMasks::compose(QImage& image, QPointF pen, const QFont& font, qreal dpr,
                         double outline_px, const QString& text, QColor color, QColor outline_color,
                         ComposedRun* run) {
    if (image.format() != QImage::Format_ARGB32_Premultiplied) return false;
    Face& face = _face(font, dpr, std::max(0.0, outline_px));
    if (!face.raw.isValid()) return false;
    const bool ascii =
        std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < ASCII; });
    if (ascii) {
        // A character the font lacks: let the text engine find it another font.
        if (!_ascii_run(face, text)) return false;
    } else {
        const int chars = static_cast<int>(text.size());
        glyphs_.resize(static_cast<size_t>(chars));
        int count = chars;
        if (!face.raw.glyphIndexesForChars(text.constData(), chars, glyphs_.data(), &count))
            return false;
        if (std::find(glyphs_.begin(), glyphs_.begin() + count, 0u) != glyphs_.begin() + count)
            return false;
        glyphs_.resize(static_cast<size_t>(count));
        advances_.resize(static_cast<size_t>(count));
        face.raw.advancesForGlyphIndexes(glyphs_.data(), advances_.data(), count,
                                         QRawFont::KernedAdvances);
    }
    const size_t n = glyphs_.size();

    // Where each glyph goes, and the bounds of all their masks.
    placed_.resize(n);
    phases_.resize(n);
    boxes_.resize(n);
    masks_.resize(n);
    const int baseline = static_cast<int>(std::lround(pen.y()));
    double x = pen.x();
    QRect bounds;
    for (size_t i = 0; i < n; ++i) {
        int whole = static_cast<int>(std::floor(x));
        int phase = static_cast<int>(std::lround((x - whole) * PHASES));
        if (phase == PHASES) {
            ++whole;
            phase = 0;
        }
        placed_[i] = QPoint(whole, baseline);
        phases_[i] = phase;
        x += advances_[i].x();
    }
    // Looked up once each; the outlines are loaded only for masks still to be made.
    // An ASCII text's masks are found by character, without hashing.
    if (ascii && face.ascii_masks.empty()) face.ascii_masks.assign(size_t{ASCII} * PHASES, nullptr);
    const auto slot = [&](size_t i) -> Mask*& {
        return face.ascii_masks[size_t{text[static_cast<qsizetype>(i)].unicode()} * PHASES +
                                static_cast<size_t>(phases_[i])];
    };
    bool all_made = true;
    for (size_t i = 0; i < n; ++i) {
        if (ascii && slot(i) != nullptr) {
            masks_[i] = slot(i);
            continue;
        }
        const auto it = face.masks.find(glyphs_[i] * PHASES + static_cast<uint32_t>(phases_[i]));
        masks_[i] = it == face.masks.end() ? nullptr : &it->second;
        if (ascii) slot(i) = masks_[i];
        all_made = all_made && masks_[i] != nullptr;
    }
    if (!all_made) _load_paths(face, n);
    inks_.resize(n);
    for (size_t i = 0; i < n; ++i) {
        if (masks_[i] == nullptr) {
            masks_[i] = &_mask(face, glyphs_[i], phases_[i]);
            if (ascii) slot(i) = masks_[i];
        }
        Mask& m = *masks_[i];
        boxes_[i] = m.fill.isNull() ? QRect() : QRect(placed_[i] + m.offset, m.fill.size());
        inks_[i] = m.ink.translated(boxes_[i].topLeft());
        bounds |= boxes_[i];
    }
    const QRect area = image.rect();
    bounds &= area;

    // The part to draw: everything, or where this text and the last one in the image differ.
    // Glyphs before the first that differs (in index, place or position within its pixel), and
    // after the last, cover the same pixels as before, laid in the same order; so does anything
    // the masks of the glyphs between do not reach.
    const quint64 ck = color.rgba64(), ok = outline_color.rgba64();
    QRect dirty;
    size_t same = 0, tail = 0, last = 0;
    if (run != nullptr) {
        last = run->glyphs.size();
        if (run->face == face.serial && run->color == ck && run->outline == ok) {
            const size_t m = std::min(n, last);
            while (same < m && run->glyphs[same] == glyphs_[same] &&
                   run->placed[same] == placed_[same] && run->phases[same] == phases_[same])
                ++same;
            while (tail < m - same && run->glyphs[last - 1 - tail] == glyphs_[n - 1 - tail] &&
                   run->placed[last - 1 - tail] == placed_[n - 1 - tail] &&
                   run->phases[last - 1 - tail] == phases_[n - 1 - tail])
                ++tail;
        } else {
            dirty = run->drawn;
        }
        for (size_t i = same; i + tail < run->boxes.size(); ++i)
            dirty |= run->boxes[i];
        dirty |= run->unknown;
    }
    for (size_t i = same; i + tail < n; ++i)
        dirty |= boxes_[i];
    dirty &= area;

    if (!dirty.isEmpty()) _draw(image, dirty, n, _shade(color, outline_color), run != nullptr);

    if (run != nullptr) {
        run->face = face.serial;
        run->color = ck;
        run->outline = ok;
        run->glyphs.assign(glyphs_.begin(), glyphs_.end());
        run->placed.assign(placed_.begin(), placed_.end());
        run->phases.assign(phases_.begin(), phases_.end());
        run->boxes.assign(boxes_.begin(), boxes_.end());
        run->drawn = bounds;
        run->inked = QRect();
        for (const QRect& ink : inks_)
            run->inked |= ink;
        run->redrawn = dirty;
        run->unknown = QRect();
    }
    return true;
}

}  // namespace brassvale

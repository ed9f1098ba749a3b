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

#include "screen/text/glyph_outlines.h"

namespace brassvale {

namespace {

// Coverage laid over coverage: a + b - a * b, in bytes.
inline uint8_t over(uint8_t a, uint8_t b) {
    const int ab = a * b + 128;
    return static_cast<uint8_t>(a + b - ((ab + (ab >> 8)) >> 8));
}

// Lays a mask's coverage over the text's at (x, y) of a buffer `width` wide and `height` high,
// clipped to the buffer.
void lay(std::vector<uint8_t>& into, int width, int height, const QImage& mask, int x, int y) {
    if (mask.isNull()) return;
    const int x0 = std::max(0, -x), y0 = std::max(0, -y);
    const int x1 = std::min(mask.width(), width - x), y1 = std::min(mask.height(), height - y);
    for (int my = y0; my < y1; ++my) {
        const uchar* src = mask.constScanLine(my);
        uint8_t* dst = into.data() + static_cast<size_t>(y + my) * static_cast<size_t>(width) + x;
        for (int mx = x0; mx < x1; ++mx)
            dst[mx] = over(dst[mx], src[mx]);
    }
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
    for (auto it = faces_.begin(); it != faces_.end(); ++it) {
        Face& f = **it;
        if (f.dpr == dpr && f.outline == outline && f.font == font) {
            std::rotate(it, it + 1, faces_.end());
            return *faces_.back();
        }
    }
    if (faces_.size() >= MAX_FACES) faces_.erase(faces_.begin());
    auto f = std::make_unique<Face>();
    f->font = font;
    f->dpr = dpr;
    f->outline = outline;
    f->serial = next_serial_++;
    f->raw = QRawFont::fromFont(font);
    const qreal size = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
    if (f->raw.isValid()) f->raw.setPixelSize(size * dpr);
    faces_.push_back(std::move(f));
    return *faces_.back();
}

const GlyphMasks::Mask& GlyphMasks::_mask(Face& face, uint32_t glyph, int phase) {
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

bool GlyphMasks::compose(QImage& image, QPointF pen, const QFont& font, qreal dpr,
                         double outline_px, const QString& text, QColor color, QColor outline_color,
                         ComposedRun* run) {
    if (image.format() != QImage::Format_ARGB32_Premultiplied) return false;
    Face& face = _face(font, dpr, std::max(0.0, outline_px));
    if (!face.raw.isValid()) return false;
    const int chars = static_cast<int>(text.size());
    glyphs_.resize(static_cast<size_t>(chars));
    int count = chars;
    if (!face.raw.glyphIndexesForChars(text.constData(), chars, glyphs_.data(), &count))
        return false;
    if (std::find(glyphs_.begin(), glyphs_.begin() + count, 0u) != glyphs_.begin() + count)
        return false;  // a character the font lacks: let the text engine find it another font
    const auto n = static_cast<size_t>(count);
    glyphs_.resize(n);
    advances_.resize(n);
    face.raw.advancesForGlyphIndexes(glyphs_.data(), advances_.data(), count,
                                     QRawFont::KernedAdvances);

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
    _load_paths(face, n);
    for (size_t i = 0; i < n; ++i) {
        const Mask& m = _mask(face, glyphs_[i], phases_[i]);
        masks_[i] = &m;
        boxes_[i] = m.fill.isNull() ? QRect() : QRect(placed_[i] + m.offset, m.fill.size());
        bounds |= boxes_[i];
    }
    const QRect area = image.rect();
    bounds &= area;

    // The part to draw: everything, or where this text and the last one in the image differ.
    // Glyphs before the first that differs (in index, place or position within its pixel) cover
    // the same pixels as before, and so does anything their neighbours' masks do not reach.
    const quint64 ck = color.rgba64(), ok = outline_color.rgba64();
    QRect dirty;
    size_t same = 0;
    if (run != nullptr) {
        if (run->face == face.serial && run->color == ck && run->outline == ok) {
            const size_t m = std::min(n, run->glyphs.size());
            while (same < m && run->glyphs[same] == glyphs_[same] &&
                   run->placed[same] == placed_[same] && run->phases[same] == phases_[same])
                ++same;
        } else {
            dirty = run->drawn;
        }
        for (size_t i = same; i < run->boxes.size(); ++i)
            dirty |= run->boxes[i];
        dirty |= run->unknown;
    }
    for (size_t i = same; i < n; ++i)
        dirty |= boxes_[i];
    dirty &= area;

    if (!dirty.isEmpty()) {
        const int w = dirty.width(), h = dirty.height();
        const size_t cells = static_cast<size_t>(w) * static_cast<size_t>(h);
        fill_.assign(cells, 0);
        stroke_.assign(cells, 0);
        const bool outlined = face.outline > 0;
        for (size_t i = 0; i < n; ++i) {
            if (!boxes_[i].intersects(dirty)) continue;
            const Mask& m = *masks_[i];
            const QPoint at = boxes_[i].topLeft() - dirty.topLeft();
            lay(fill_, w, h, m.fill, at.x(), at.y());
            if (outlined) lay(stroke_, w, h, m.stroke, at.x(), at.y());
        }

        // Each pair of coverages maps to one pixel through the colours' table. With a run the
        // whole part is written, cleared where nothing covers it now.
        Shade& shade = _shade(color, outline_color);
        const QRgb* table = shade.table.get();
        const bool clear = run != nullptr;
        for (int y = 0; y < h; ++y) {
            auto* out = reinterpret_cast<QRgb*>(image.scanLine(dirty.top() + y)) + dirty.left();
            const uint8_t* f = fill_.data() + static_cast<size_t>(y) * static_cast<size_t>(w);
            const uint8_t* o = stroke_.data() + static_cast<size_t>(y) * static_cast<size_t>(w);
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
    }

    if (run != nullptr) {
        run->face = face.serial;
        run->color = ck;
        run->outline = ok;
        run->glyphs.assign(glyphs_.begin(), glyphs_.end());
        run->placed.assign(placed_.begin(), placed_.end());
        run->phases.assign(phases_.begin(), phases_.end());
        run->boxes.assign(boxes_.begin(), boxes_.end());
        run->drawn = bounds;
        run->redrawn = dirty;
        run->unknown = QRect();
    }
    return true;
}

}  // namespace brassvale

#include "screen/text/glyph_masks.h"

#include <QFontInfo>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QRect>
#include <algorithm>
#include <cmath>

#include "screen/text/glyph_outlines.h"

namespace brassvale {

namespace {

// Coverage laid over coverage: a + b - a * b, in bytes.
inline uint8_t over(uint8_t a, uint8_t b) {
    const int ab = a * b + 128;
    return static_cast<uint8_t>(a + b - ((ab + (ab >> 8)) >> 8));
}

// Lays a mask's coverage over the text's at (x, y) of a buffer `width` wide and `height` high.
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

// Premultiplied channels of a colour, 0 to 255.
struct Premul {
    float a, r, g, b;
};

Premul premul(QColor c) {
    const float a = c.alphaF();
    return {a * 255, c.redF() * a * 255, c.greenF() * a * 255, c.blueF() * a * 255};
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
        const QPen pen(Qt::black, face.outline, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        m.stroke = coverage(path, bounds, &pen);
    }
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

bool GlyphMasks::compose(QImage& image, QPointF pen, const QFont& font, qreal dpr,
                         double outline_px, const QString& text, QColor color,
                         QColor outline_color) {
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
    advances_.resize(static_cast<size_t>(count));
    face.raw.advancesForGlyphIndexes(glyphs_.data(), advances_.data(), count,
                                     QRawFont::KernedAdvances);

    // Where each glyph goes, and the bounds of all their masks.
    placed_.resize(static_cast<size_t>(count));
    phases_.resize(static_cast<size_t>(count));
    const int baseline = static_cast<int>(std::lround(pen.y()));
    double x = pen.x();
    QRect bounds;
    for (size_t i = 0; i < static_cast<size_t>(count); ++i) {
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
    _load_paths(face, static_cast<size_t>(count));
    for (size_t i = 0; i < static_cast<size_t>(count); ++i) {
        const Mask& m = _mask(face, glyphs_[i], phases_[i]);
        if (!m.fill.isNull()) bounds |= QRect(placed_[i] + m.offset, m.fill.size());
    }
    bounds &= image.rect();
    if (bounds.isEmpty()) return true;

    const int w = bounds.width(), h = bounds.height();
    const size_t area = static_cast<size_t>(w) * static_cast<size_t>(h);
    fill_.assign(area, 0);
    stroke_.assign(area, 0);
    const bool outlined = face.outline > 0;
    for (size_t i = 0; i < static_cast<size_t>(count); ++i) {
        const Mask& m = _mask(face, glyphs_[i], phases_[i]);
        const QPoint at = placed_[i] + m.offset - bounds.topLeft();
        lay(fill_, w, h, m.fill, at.x(), at.y());
        if (outlined) lay(stroke_, w, h, m.stroke, at.x(), at.y());
    }

    // The glyphs over their outline, as a stroke of the whole text and then its fill would be.
    const Premul fc = premul(color), oc = premul(outline_color);
    for (int y = 0; y < h; ++y) {
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(bounds.top() + y)) + bounds.left();
        const uint8_t* f = fill_.data() + static_cast<size_t>(y) * static_cast<size_t>(w);
        const uint8_t* o = stroke_.data() + static_cast<size_t>(y) * static_cast<size_t>(w);
        for (int i = 0; i < w; ++i) {
            if ((f[i] | o[i]) == 0) continue;
            const float fv = f[i] / 255.0f;
            const float ov = (o[i] / 255.0f) * (1 - fc.a / 255 * fv);
            const auto ch = [&](float a, float b) {
                return static_cast<int>(std::min(255.0f, a * fv + b * ov + 0.5f));
            };
            out[i] = qRgba(ch(fc.r, oc.r), ch(fc.g, oc.g), ch(fc.b, oc.b), ch(fc.a, oc.a));
        }
    }
    return true;
}

}  // namespace brassvale

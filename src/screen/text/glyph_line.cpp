#include "screen/text/glyph_line.h"

#include <QPainter>
#include <QRectF>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "screen/text/pixel_blend.h"

namespace brassvale {

void GlyphLine::_blend(const LineGlyphs::Placed& glyph, QRect within) {
    const QRect part = glyph.box & within;
    if (part.isEmpty()) return;
    const QImage& alpha = glyph.coverage->alpha;
    const uchar* from = alpha.constBits();
    const auto from_stride = static_cast<size_t>(alpha.bytesPerLine());
    uchar* into = image_.bits();
    const auto into_stride = static_cast<size_t>(image_.bytesPerLine());
    for (int y = part.top(); y <= part.bottom(); ++y) {
        const uchar* cov = from + static_cast<size_t>(y - glyph.box.top()) * from_stride +
                           (part.left() - glyph.box.left());
        auto* out =
            reinterpret_cast<uint32_t*>(into + static_cast<size_t>(y) * into_stride) + part.left();
        for (int x = 0; x < part.width(); ++x) {
            // As the engine blends a glyph's coverage of a solid colour over what is there.
            out[x] = source_over(shade_[cov[x]], out[x]);
        }
    }
}

bool GlyphLine::compose(LineGlyphs& glyphs, const QString& text, const Look& look) {
    changed_ = QRect();
    if (shown_ && text == text_ && look == look_) return true;
    const LineGlyphs::LineMetrics m = glyphs.metrics(look.font, look.dpr);
    // Where the label's text engine puts the baseline of one line centred in its contents.
    const QRect& r = look.contents;
    const QPointF pen(r.left(), r.top() + (r.height() - m.height) / 2 + m.ascent);
    // The glyphs of the text shown that stay where they were are kept.
    const bool same_look = shown_ && look == look_;
    if (!glyphs.lay_out(look.font, look.dpr, text, pen, next_, same_look ? &run_ : nullptr,
                        face_)) {
        shown_ = false;
        return false;
    }
    const QSize device(static_cast<int>(std::ceil(look.size.width() * look.dpr)),
                       static_cast<int>(std::ceil(look.size.height() * look.dpr)));
    // A text wider or taller than the contents is clipped to them, as the engine clips it.
    QRect clip(QPoint(), device);
    if (glyphs.last_width() > r.width() || m.height > r.height())
        clip &= QRect(r.topLeft() * look.dpr, r.size() * look.dpr);
    const bool fresh = !shown_ || !(look == look_) || glyphs.last_face() != face_ ||
                       image_.size() != device || clip != clip_;
    clip_ = clip;
    QRect dirty;
    if (fresh) {
        if (image_.size() != device || image_.devicePixelRatio() != look.dpr) {
            image_ = QImage(device, QImage::Format_ARGB32_Premultiplied);
            image_.setDevicePixelRatio(look.dpr);
        }
        image_.fill(Qt::transparent);
        dirty = clip;
        ++pictures_;
    } else {
        // A glyph that is the same picture at the same place as before covers what it did:
        // only the places of those that differ are drawn again, a number ticking over in the
        // middle of a line touching just its last digits.
        const size_t count = std::max(run_.size(), next_.size());
        for (size_t i = 0; i < count; ++i) {
            const bool was = i < run_.size(), is = i < next_.size();
            if (was && is && run_[i].coverage == next_[i].coverage && run_[i].box == next_[i].box)
                continue;
            if (was) dirty |= run_[i].box;
            if (is) dirty |= next_[i].box;
        }
        dirty &= clip;
        if (!dirty.isEmpty()) {
            // By stride from one start, as _blend writes: scanLine() checks for sharing per row.
            uchar* const rows = image_.bits();
            const qsizetype stride = image_.bytesPerLine();
            for (int y = dirty.top(); y <= dirty.bottom(); ++y)
                std::memset(reinterpret_cast<uint32_t*>(rows + y * stride) + dirty.left(), 0,
                            static_cast<size_t>(dirty.width()) * sizeof(uint32_t));
        }
        ++rewrites_;
    }
    drawn_ = QRect();
    const uint32_t colour = qPremultiply(look.color.rgba());
    if (!shaded_ || colour != colour_) {
        for (uint32_t c = 0; c < 256; ++c)
            shade_[c] = c == 255 ? colour : byte_mul(colour, c);
        colour_ = colour;
        shaded_ = true;
    }
    // Summed by hand: a line of glyphs is a few dozen boxes on every refresh.
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    for (const LineGlyphs::Placed& g : next_) {
        const QRect& b = g.box;
        if (b.isEmpty()) continue;
        left = std::min(left, b.left());
        top = std::min(top, b.top());
        right = std::max(right, b.right());
        bottom = std::max(bottom, b.bottom());
        if (!dirty.isEmpty() && b.left() <= dirty.right() && dirty.left() <= b.right() &&
            b.top() <= dirty.bottom() && dirty.top() <= b.bottom())
            _blend(g, dirty);
    }
    if (left <= right) drawn_ = QRect(QPoint(left, top), QPoint(right, bottom));
    drawn_ &= clip;
    std::swap(run_, next_);
    text_ = text;
    look_ = look;
    face_ = glyphs.last_face();
    shown_ = true;
    if (!dirty.isEmpty()) {
        const QRectF logical(QPointF(dirty.topLeft()) / look.dpr, QSizeF(dirty.size()) / look.dpr);
        changed_ = fresh ? QRect(QPoint(), look.size) : logical.toAlignedRect();
    }
    return true;
}

void GlyphLine::draw(QPainter& painter, const QRect& exposed) const {
    if (!shown_ || drawn_.isEmpty()) return;
    const qreal dpr = image_.devicePixelRatio();
    const QRect device(exposed.topLeft() * dpr, exposed.size() * dpr);
    const QRect part = device & drawn_;
    if (part.isEmpty()) return;
    painter.drawImage(QRectF(QPointF(part.topLeft()) / dpr, QSizeF(part.size()) / dpr), image_,
                      QRectF(part));
}

}  // namespace brassvale

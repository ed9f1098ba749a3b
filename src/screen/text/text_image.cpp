#include "screen/text/text_image.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <algorithm>
#include <cmath>

#include "screen/text/glyph_masks.h"
#include "screen/text/pixel_blend.h"
#include "screen/text/text_util.h"

namespace brassvale {

QRectF TextImage::placed(const QRect& part) const {
    if (part.isEmpty()) return {};
    const qreal dpr = image_.devicePixelRatio();
    return QRectF(
        QPointF(std::round(offset_.x()), std::round(offset_.y())) + QPointF(part.topLeft()) / dpr,
        QSizeF(part.size()) / dpr);
}

void TextImage::render(const QString& text, QSizeF box_px, const TextLook& look, qreal dpr) {
    const QRectF before = on_screen();
    const QPointF offset_before = offset_;
    const bool was_shown = !text_.isEmpty();
    text_ = text;
    color_ = look.color;
    if (text.isEmpty()) {
        text_.clear();
        text_width_ = 0;
        width_known_ = true;
        changed_ = before;
        return;
    }
    if (measured_dpr_ != dpr || !same_font(measured_font_, look.font)) {
        const QFontMetricsF metrics(look.font);
        font_height_ = metrics.height();
        ascent_over_descent_ = metrics.ascent() - metrics.descent();
        measured_font_ = look.font;
        measured_dpr_ = dpr;
    }
    const double outline = look.outline_px > 0 ? look.outline_px : 0;
    const double pad = outline / 2 + 2;
    const double h = font_height_ + 2 * pad;
    const double baseline = h / 2 + ascent_over_descent_ / 2;
    width_font_ = look.font;
    QRectF redrawn_first;
    // A left-aligned text sits at the same place whatever its width, which only tells whether
    // the picture must grow: measuring a readout rewritten every frame costs more than composing
    // it. Composed into the picture as it is, a text whose glyphs all fall inside it looks as
    // it would in a picture grown for it.
    if (!look.centered && !look.cut && look.glyphs != nullptr && was_shown &&
        image_.devicePixelRatio() == dpr &&
        image_.height() >= static_cast<int>(std::ceil(h * dpr))) {
        const QPointF at(-pad, (box_px.height() - h) / 2);
        if (at == offset_before &&
            look.glyphs->compose(image_, QPointF(pad, baseline) * dpr, look.font, dpr,
                                 outline * dpr, text, look.color, look.outline, &run_)) {
            if (image_.rect().contains(run_.inked)) {
                width_known_ = false;
                offset_ = at;
                drawn_ = run_.drawn;
                changed_ = placed(run_.redrawn);
                return;
            }
            // Glyphs beyond the picture: it is measured, and grown if the text needs it.
            redrawn_first = placed(run_.redrawn);
        }
    }
    width_known_ = true;
    const QFontMetricsF metrics(look.font);
    const QString shown =
        look.cut ? metrics.elidedText(text, Qt::ElideRight, std::max(0.0, box_px.width() - 2 * pad))
                 : text;
    text_width_ = metrics.horizontalAdvance(shown);

    // The image holds the text and its outline, not the whole box: less to copy every frame.
    const double w = text_width_ + 2 * pad;
    const QSize device(static_cast<int>(std::ceil(w * dpr)), static_cast<int>(std::ceil(h * dpr)));
    // The picture only ever grows, so a text rewritten every frame draws into the same memory;
    // whatever of it the text does not cover stays transparent.
    bool regrown = false;
    if (image_.width() < device.width() || image_.height() < device.height() ||
        image_.devicePixelRatio() != dpr) {
        const QSize grown =
            image_.devicePixelRatio() == dpr ? device.expandedTo(image_.size()) : device;
        image_ = QImage(grown, QImage::Format_ARGB32_Premultiplied);
        image_.setDevicePixelRatio(dpr);
        image_.fill(Qt::transparent);
        run_.forget(QRect());
        drawn_ = QRect();
        regrown = true;
    }

    offset_ = QPointF(look.centered ? (box_px.width() - w) / 2 : -pad, (box_px.height() - h) / 2);
    const double x = pad;

    // The pen starts at the same place in the picture for every text, so a new text composed
    // from glyph masks redraws only where it differs from the last.
    if (look.glyphs != nullptr &&
        look.glyphs->compose(image_, QPointF(x, baseline) * dpr, look.font, dpr, outline * dpr,
                             shown, look.color, look.outline, &run_)) {
        drawn_ = run_.drawn;
        // Where the picture stayed in place, only what the glyph masks redrew changed.
        changed_ = was_shown && !regrown && offset_ == offset_before
                       ? placed(run_.redrawn) | redrawn_first
                       : before | on_screen();
        return;
    }
    image_.fill(Qt::transparent);
    run_.forget(image_.rect());
    drawn_ = image_.rect();
    changed_ = before | on_screen();
    QPainter p(&image_);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addText(QPointF(x, baseline), look.font, shown);
    if (outline > 0) {
        p.strokePath(path, QPen(look.outline, outline, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    }
    p.fillPath(path, look.color);
}

void TextImage::draw(QPainter& painter, QPointF top_left) const {
    if (text_.isEmpty() || image_.isNull() || drawn_.isEmpty()) return;
    // On whole pixels the image is copied as it is: sharper, and cheaper for the raster engine.
    // Only the part the text covers is copied; the rest is transparent.
    const QPointF at = top_left + offset_;
    const QPointF whole(std::round(at.x()), std::round(at.y()));
    painter.drawImage(whole + QPointF(drawn_.topLeft()) / image_.devicePixelRatio(), image_,
                      QRectF(drawn_));
}

void TextImage::blend_into(QImage& opaque, QPointF top_left, QRect part) const {
    if (text_.isEmpty() || image_.isNull() || drawn_.isEmpty()) return;
    const qreal dpr = image_.devicePixelRatio();
    // Where draw() puts the picture's first pixel, in device pixels.
    const QPointF at = top_left + offset_;
    const QPoint origin(static_cast<int>(std::round(at.x()) * dpr),
                        static_cast<int>(std::round(at.y()) * dpr));
    const QRect target = drawn_.translated(origin) & part & opaque.rect();
    if (target.isEmpty()) return;
    const uchar* from = image_.constBits();
    const auto from_stride = static_cast<size_t>(image_.bytesPerLine());
    uchar* into = opaque.bits();
    const auto into_stride = static_cast<size_t>(opaque.bytesPerLine());
    for (int y = target.top(); y <= target.bottom(); ++y) {
        const auto* s = reinterpret_cast<const uint32_t*>(
                            from + static_cast<size_t>(y - origin.y()) * from_stride) +
                        (target.left() - origin.x());
        auto* d = reinterpret_cast<uint32_t*>(into + static_cast<size_t>(y) * into_stride) +
                  target.left();
        source_over_row(s, d, target.width());
    }
}

double TextImage::text_width() const {
    if (!width_known_) {
        text_width_ = QFontMetricsF(width_font_).horizontalAdvance(text_);
        width_known_ = true;
    }
    return text_width_;
}

void TextImage::clear() {
    text_.clear();
    text_width_ = 0;
    width_known_ = true;
}

}  // namespace brassvale

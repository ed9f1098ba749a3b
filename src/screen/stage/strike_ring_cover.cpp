// The pictures the ring canvas lays over the ring: composed with the backdrop once, where they
// change, so that a frame in which only the ring moves draws none of them.
#include <QPainter>
#include <algorithm>
#include <optional>

#include "platform/large_pages.h"
#include "screen/stage/strike_ring.h"

namespace brassvale {

void RingCanvas::copy_part(QImage& to, const QImage& from, QRect part) {
    part &= to.rect() & from.rect();
    for (int y = part.top(); y <= part.bottom(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(from.constScanLine(y));
        std::copy(row + part.left(), row + part.right() + 1,
                  reinterpret_cast<QRgb*>(to.scanLine(y)) + part.left());
    }
}

QRect RingCanvas::set_cover(const Covers& covers) {
    if (backdrop_ == nullptr || image_.isNull()) return {};
    std::array<Laid, MAX_COVERS> now{};
    QRect moved;  // where a picture came, went or changed
    bool any = false;
    for (size_t k = 0; k < covers.size(); ++k) {
        const QImage* image = covers[k].image;
        if (image != nullptr && image->format() == QImage::Format_ARGB32_Premultiplied) {
            const QRect rect = QRect(covers[k].at, image->size()) & image_.rect();
            if (!rect.isEmpty()) now[k] = Laid{rect, image->cacheKey()};
        }
        any = any || !now[k].rect.isEmpty();
        if (now[k].rect != laid_[k].rect || now[k].key != laid_[k].key)
            moved |= now[k].rect | laid_[k].rect;
    }
    moved &= image_.rect();
    const QRect stale = stale_ & image_.rect();
    stale_ = QRect();
    if (moved.isEmpty() && stale.isEmpty()) return {};
    catch_up();
    ++covers_composed_;
    laid_ = now;
    // Under a new look of the backdrop the same pictures are laid on it again, and only on it:
    // on their own, over transparency, they are as they were.
    if (!stale.isEmpty() && cover_fresh_) compose_cover(covers, stale, false);
    if (!moved.isEmpty()) compose_cover(covers, moved, true);
    // The canvas within the parts composed again shows them with no ring; the ring is laid on
    // again, under the pictures as they are now.
    covered_ = any;
    for (const QRect& part : {stale, moved})
        copy_part(image_, covered_ ? composed_ : *backdrop_, part);
    lay_again();
    return moved | stale;
}

void RingCanvas::compose_cover(const Covers& covers, QRect area, bool alone_too) {
    if (!cover_fresh_ || composed_.size() != image_.size() ||
        composed_.format() != backdrop_->format()) {
        // Everywhere but under the pictures, what the canvas shows with no ring is the backdrop.
        composed_ = large_page_copy(*backdrop_);
        top_ = large_page_image(image_.size(), QImage::Format_ARGB32_Premultiplied);
        top_.fill(Qt::transparent);
        cover_fresh_ = true;
        alone_too = true;
    } else if (alone_too) {
        copy_part(composed_, *backdrop_, area);
        QPainter clear(&top_);
        clear.setCompositionMode(QPainter::CompositionMode_Source);
        clear.fillRect(area, Qt::transparent);
    }
    // Otherwise the backdrop is already in place: a new look was copied in as it came.
    composed_.setDevicePixelRatio(1);
    top_.setDevicePixelRatio(1);
    // Laid on as the stage's painter draws them, one after another: the same pixels.
    QPainter on_backdrop(&composed_);
    std::optional<QPainter> alone;
    if (alone_too) alone.emplace(&top_);
    for (QPainter* p : {&on_backdrop, alone ? &*alone : nullptr}) {
        if (p == nullptr) continue;
        p->setClipRect(area);
        for (const Cover& c : covers)
            if (c.image != nullptr && c.image->format() == QImage::Format_ARGB32_Premultiplied)
                p->drawImage(QRectF(c.at, c.image->size()), *c.image, QRectF(c.image->rect()));
    }
}

void RingCanvas::drop_cover() {
    catch_up();
    for (const Laid& l : laid_) {
        if (l.rect.isEmpty()) continue;
        copy_part(image_, *backdrop_, l.rect);
        copy_part(composed_, *backdrop_, l.rect);
        QPainter clear(&top_);
        clear.setCompositionMode(QPainter::CompositionMode_Source);
        clear.fillRect(l.rect, Qt::transparent);
    }
    laid_ = {};
    covered_ = false;
    stale_ = QRect();
    lay_again();
}

}  // namespace brassvale

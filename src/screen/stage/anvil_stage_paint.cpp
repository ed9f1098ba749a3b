// Painting the anvil stage, back to front: glow, ring, anvil, hammer, sparks, readouts, event
// sprite, goal line, banner, then the tally and floating texts. Pictures are scaled once per
// size and kept; texts are kept as images until they change.
#include <QBackingStore>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QTransform>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numbers>

#include "game/game.h"
#include "platform/large_pages.h"
#include "screen/art/icons.h"
#include "screen/stage/anvil_stage.h"
#include "screen/stage/anvil_stage_layout.h"
#include "screen/widgets/layout_units.h"
#include "screen/widgets/palette.h"
#include "screen/widgets/window_background.h"

namespace brassvale {

using namespace stage;

namespace {

// The size of picture fitted inside box, keeping its aspect.
QSizeF fitted(QSizeF picture, QSizeF box) {
    if (picture.isEmpty()) return {};
    return picture.scaled(box, Qt::KeepAspectRatio);
}

// A picture fitted in a box of box_px pixels, at dpr device pixels per pixel.
QImage fit_image(const QPixmap& picture, QSizeF box_px, qreal dpr) {
    const QSizeF size = fitted(QSizeF(picture.size()), box_px * dpr);
    QImage image = picture.toImage()
                       .scaled(size.toSize(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                       .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    return image;
}

// Multiplies each channel of a premultiplied pixel by a factor, held at the pixel's alpha, so
// factors above 1 brighten the picture.
void tint_into(const QImage& source, QImage& target, Rgba tint) {
    if (target.size() != source.size() || target.format() != source.format()) {
        target = QImage(source.size(), source.format());
    }
    target.setDevicePixelRatio(source.devicePixelRatio());
    std::array<std::array<uint8_t, 256>, 3> lut{};
    const std::array<double, 3> factor = {tint.r, tint.g, tint.b};
    for (size_t c = 0; c < 3; ++c)
        for (int v = 0; v < 256; ++v)
            lut[c][static_cast<size_t>(v)] =
                static_cast<uint8_t>(std::clamp(std::lround(v * factor[c]), 0L, 255L));
    for (int y = 0; y < source.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(target.scanLine(y));
        for (int x = 0; x < source.width(); ++x) {
            const QRgb px = in[x];
            const int a = qAlpha(px);
            const int r = std::min<int>(lut[0][static_cast<size_t>(qRed(px))], a);
            const int g = std::min<int>(lut[1][static_cast<size_t>(qGreen(px))], a);
            const int b = std::min<int>(lut[2][static_cast<size_t>(qBlue(px))], a);
            out[x] = qRgba(r, g, b, a);
        }
    }
}

// The part of a picture that holds any ink, with `margin` transparent pixels kept around it so
// that a turned or scaled copy needs no smoothing of its own edges. `offset` receives where the
// part lies in the picture, in the picture's device pixels.
QImage cropped_to_ink(const QImage& picture, int margin, QPoint& offset) {
    int left = picture.width(), top = picture.height(), right = -1, bottom = -1;
    for (int y = 0; y < picture.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            if (qAlpha(row[x]) == 0) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0) {
        offset = QPoint();
        return QImage();
    }
    const QRect ink =
        QRect(QPoint(left, top), QPoint(right, bottom)).adjusted(-margin, -margin, margin, margin);
    offset = ink.topLeft();
    // Copying beyond the picture's edges fills with transparency.
    QImage part = picture.copy(ink);
    part.setDevicePixelRatio(picture.devicePixelRatio());
    return part;
}

// Qt's raster engine hands a fill of more than about a hundred rows to its thread pool; for
// pictures of this size the hand-off costs more than it saves. Rows per call kept below that.
constexpr int BAND_ROWS = 64;

// Calls draw once per band of at most BAND_ROWS device rows of `area` (pixels), with the
// painter clipped to the band within `clip`, the part of the stage being painted; the clip is
// `clip` again after.
template <typename Draw>
void in_bands(QPainter& p, QRectF area, qreal dpr, QRect clip, Draw draw) {
    const double rows = std::max(1.0, std::floor(BAND_ROWS / dpr));
    const QRectF within = area.adjusted(-1, 0, 1, 0) & QRectF(clip);
    const double bottom = std::ceil(within.bottom());
    for (double y = std::floor(within.top()); y < bottom; y += rows) {
        p.setClipRect(QRectF(within.left(), y, within.width(), rows) & QRectF(clip));
        draw();
    }
    p.setClipRect(clip);
}

// Draws image with its top left at `at` through transform, smoothly resampled, in bands.
void draw_transformed(QPainter& p, const QTransform& transform, QPointF at, const QImage& image,
                      qreal dpr, QRect clip) {
    const QRectF bounds =
        transform.mapRect(QRectF(at, image.deviceIndependentSize())).adjusted(-1, -1, 1, 1);
    // The picture's own margin is transparent: its edges need no antialiasing.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    in_bands(p, bounds, dpr, clip, [&] {
        p.setTransform(transform);
        p.drawImage(at, image);
        p.resetTransform();
    });
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.setRenderHint(QPainter::Antialiasing);
}

// A point on whole pixels, where images are copied without resampling.
QPointF snapped(QPointF p) {
    return QPointF(std::round(p.x()), std::round(p.y()));
}

// Turning by an angle in radians about a point, clockwise on screen for positive angles.
QTransform turned_about(QPointF pivot, double radians) {
    return QTransform::fromTranslate(-pivot.x(), -pivot.y()) * QTransform().rotateRadians(radians) *
           QTransform::fromTranslate(pivot.x(), pivot.y());
}

}  // namespace

void AnvilStage::_prepare_art() {
    const qreal dpr = _dpr();
    if (art_dpr_ == dpr) return;
    art_dpr_ = dpr;
    anvil_plain_ = QImage();
    anvil_size_ = QSizeF();
    if (const QPixmap* anvil = icons_.icon("hero_anvil"); anvil != nullptr && !anvil->isNull()) {
        const QImage fitted =
            fit_image(*anvil, QSizeF(units_.pxf(ANVIL_BOX), units_.pxf(ANVIL_BOX)), dpr);
        anvil_size_ = fitted.deviceIndependentSize();
        QPoint ink;
        anvil_plain_ = cropped_to_ink(fitted, PICTURE_MARGIN, ink);
        anvil_ink_at_ = QPointF(ink) / dpr;
    }
    applied_tint_.reset();
    _prepare_hammer();
}

void AnvilStage::_prepare_hammer() {
    hammer_scaled_ = QImage();
    for (TurnedHammer& t : hammer_turns_)
        t = TurnedHammer{};
    hammer_turn_pixels_ = 0;
    const QPixmap* hammer = icons_.icon(hammer_icon_);
    if (hammer == nullptr || hammer->isNull()) return;
    const qreal dpr = _dpr();
    const QImage fitted =
        fit_image(*hammer, QSizeF(units_.pxf(HAMMER_W), units_.pxf(HAMMER_H)), dpr);
    QPoint ink;
    hammer_scaled_ = cropped_to_ink(fitted, PICTURE_MARGIN, ink);
    // The picture's top left from the pivot, the middle of the box's bottom edge.
    const QSizeF shown = fitted.deviceIndependentSize();
    hammer_offset_ = QPointF(-shown.width() / 2, -units_.pxf(HAMMER_H) / 2 - shown.height() / 2) +
                     QPointF(ink) / dpr;
}

void AnvilStage::_apply_tint() {
    _prepare_art();
    if (anvil_plain_.isNull()) return;
    const Rgba tint = shown_.anvil_tint;
    if (applied_tint_ && applied_tint_->r == tint.r && applied_tint_->g == tint.g &&
        applied_tint_->b == tint.b)
        return;
    applied_tint_ = tint;
    tint_into(anvil_plain_, anvil_tinted_, tint);
    ++tints_made_;
    for (SquashedAnvil& q : squashed_)
        q.image = QImage();
}

QPointF AnvilStage::squash_step(QPointF scale) {
    const auto step = [](double v) { return std::round(v / SQUASH_STEP) * SQUASH_STEP; };
    return QPointF(step(scale.x()), step(scale.y()));
}

const AnvilStage::SquashedAnvil* AnvilStage::_squashed_anvil(QPointF scale, QPointF from_foot) {
    // A few steps of a squash are kept; the least recently used makes way.
    constexpr size_t KEEP = 24;
    if (anvil_tinted_.isNull()) return nullptr;
    if (squashed_.size() != KEEP) squashed_.resize(KEEP);
    ++squash_clock_;
    SquashedAnvil* oldest = &squashed_.front();
    for (SquashedAnvil& q : squashed_) {
        if (!q.image.isNull() && q.scale == scale && q.from_foot == from_foot) {
            q.used = squash_clock_;
            return &q;
        }
        if (q.image.isNull() || q.used < oldest->used) oldest = &q;
    }
    SquashedAnvil& q = *oldest;
    const QTransform squash = QTransform::fromScale(scale.x(), scale.y());
    const QRectF bounds = squash.mapRect(QRectF(from_foot, anvil_tinted_.deviceIndependentSize()));
    const qreal dpr = _dpr();
    const QSize device = (bounds.size() * dpr).toSize() + QSize(2, 2);
    if (q.image.size() != device || q.image.devicePixelRatio() != dpr) {
        q.image = QImage(device, QImage::Format_ARGB32_Premultiplied);
        q.image.setDevicePixelRatio(dpr);
    }
    q.image.fill(Qt::transparent);
    q.scale = scale;
    q.from_foot = from_foot;
    q.at = bounds.topLeft();
    q.used = squash_clock_;
    ++squashes_made_;
    QPainter r(&q.image);
    r.setRenderHint(QPainter::SmoothPixmapTransform);
    r.setTransform(squash * QTransform::fromTranslate(-q.at.x(), -q.at.y()));
    r.drawImage(from_foot, anvil_tinted_);
    return &q;
}

bool AnvilStage::_has_backdrop() const {
    return window() != this;
}

const QImage* AnvilStage::_prepare_backdrop() {
    const qreal dpr = _dpr();
    const QSize device(static_cast<int>(std::ceil(width() * dpr)),
                       static_cast<int>(std::ceil(height() * dpr)));
    if (device.isEmpty()) return nullptr;
    Backdrop& b = backdrops_[ring_perfect_ ? 1 : 0];
    if (b.image.size() == device && b.image.devicePixelRatio() == dpr && b.band == ring_band_)
        return &b.image;
    b.band = ring_band_;
    b.made = backdrop_look_;
    b.rim = QRect();
    if (_has_backdrop()) {
        // The window paints its own background only; the stage's pieces come on top of it.
        b.image = large_page_image(device, QImage::Format_RGB32);
        b.image.setDevicePixelRatio(dpr);
        b.image.fill(qcolor(C_BG));
        QWidget* w = window();
        const QRect place(mapTo(w, QPoint(0, 0)), size());
        if (auto* background = dynamic_cast<WindowBackground*>(w)) {
            QPainter p(&b.image);
            p.translate(-place.topLeft());
            p.setClipRect(place);
            background->paint_background(p, QRegion(place));
        } else {
            w->render(&b.image, QPoint(), QRegion(place), QWidget::DrawWindowBackground);
        }
    } else {
        b.image = large_page_image(device, QImage::Format_ARGB32_Premultiplied);
        b.image.setDevicePixelRatio(dpr);
        b.image.fill(Qt::transparent);
    }
    if (ring_band_ > 0) {
        QPainter p(&b.image);
        p.setRenderHint(QPainter::Antialiasing);
        b.rim = _draw_rim(p);
    }
    return &b.image;
}

void AnvilStage::_forget_backdrop() {
    for (Backdrop& b : backdrops_)
        b = Backdrop{};
    ++backdrop_look_;
    // Where things were painted is no guide any more: the next frame paints the whole stage.
    paint_all_ = true;
}

void AnvilStage::paintEvent(QPaintEvent* event) {
    QPoint into;
    dpr_ = PaintTarget::pixel_ratio(*this, redirected(&into));
    painted_ = true;
    _take_goal();
    _apply_tint();
    // Made before the stage's own painter starts: the backdrop asks the window to paint into it.
    const MovingRing ring_was = ring_shown_;
    const double ring_was_w = ring_shown_w_;
    _prepare_canvas(_prepare_backdrop());
    covers_ = Covers{_anvil_covers(), _hammer_covers(), _goal_bounds()};
    const QRegion& region = event->region();
    // Where the canvas alone is shown (a quiet frame, most of all), its pixels are copied
    // straight into the window's buffer, as the painter's own copy would put them there.
    CanvasCopy copy = _canvas_copy();
    // Into the window's own buffer, which keeps what the last paints left in it.
    QBackingStore* store = window()->backingStore();
    const bool into_window =
        copy.target.usable() && store != nullptr && copy.target.device == store->paintDevice();
    const bool alone = into_window && _ring_alone(region, copy);
    const RingCanvas::Mirror mirror{copy.target.bits, copy.target.stride, copy.target.offset};
    _render_ring(alone ? &mirror : nullptr);
    _lay_glow(ring_was, ring_was_w);
    ring_asked_ = QRegion();
    if (into_window) other_asks_ = 0;
    if (alone) {
        // The ring's pixels went into the window's buffer as they were laid: the rest of the
        // region shows the canvas there already, and no painter is needed at all (starting
        // one sets up its clip from the whole region, about a fifth of such a frame).
        canvas_copies_ += region.rectCount();
        ++rings_into_window_;
        return;
    }
    QPainter p(this);
    // Smooth resampling only where a picture is scaled or turned: for a plain copy the hint
    // would send the raster engine down its slower, allocating path.
    p.setRenderHint(QPainter::Antialiasing);
    // A widget's painter draws only inside the widget: everything stays on the stage.
    // Laying the ring and the glow may have moved the pictures' pixels.
    copy = _canvas_copy(p);
    if (region.rectCount() <= 1) {
        const QRect r = region.boundingRect();
        if (!copy.copy(r)) _paint_area(p, r);
        return;
    }
    // A frame asks for a few rectangles: about the ring and about each piece that moved. Each
    // is painted on its own within its own clip, so that every copy into it stays a plain
    // rectangular one: without a clip of its own a copy would be clipped to the whole region,
    // which the raster engine does pixel run by pixel run, at several times the cost. A piece
    // is drawn only into the rectangles it meets.
    for (const QRect& r : region) {
        if (copy.copy(r)) continue;
        p.setClipRect(r);
        _paint_area(p, r);
    }
}

bool AnvilStage::_canvas_alone(QRect area) const {
    // Under a glow, the kept picture with the glow laid over the canvas stands in for it.
    const bool base = shown_.glow_pixel == 0 || glow_layer_.holds(shown_.glow_pixel);
    return base && (on_canvas_.anvil || !area.intersects(covers_.anvil)) &&
           (on_canvas_.hammer || !area.intersects(covers_.hammer)) &&
           !area.intersects(sparks_.shown()) && !area.intersects(shown_.combo_text.rect) &&
           !area.intersects(shown_.combo_bar_area.rect) && !area.intersects(shown_.hot_area.rect) &&
           !area.intersects(sprite_->shown()) &&
           (on_canvas_.goal || !area.intersects(covers_.goal)) &&
           !area.intersects(banner_->shown()) &&
           std::none_of(floats_.begin(), floats_.end(),
                        [&](const auto& f) { return area.intersects(f->shown()); });
}

AnvilStage::CanvasCopy AnvilStage::_canvas_copy(QPainter& p) const {
    QPaintEngine* engine = p.paintEngine();
    return _canvas_copy(PaintTarget::of(engine != nullptr ? engine->paintDevice() : nullptr, engine,
                                        p.deviceTransform()));
}

AnvilStage::CanvasCopy AnvilStage::_canvas_copy() const {
    QPoint offset;
    QPaintDevice* device = redirected(&offset);
    if (_dpr() != 1) return {};
    return _canvas_copy(PaintTarget::redirected(device, offset));
}

AnvilStage::CanvasCopy AnvilStage::_canvas_copy(const PaintTarget& target) const {
    // Only an opaque canvas, copied one to one onto the raster engine's image of the window.
    const QImage& canvas =
        glow_layer_.holds(shown_.glow_pixel) ? glow_layer_.image() : ring_canvas_.image();
    if (canvas.isNull() || canvas.format() != QImage::Format_RGB32 ||
        canvas.devicePixelRatio() != 1 || !target.usable())
        return {};
    return {this, canvas.constBits(), canvas.bytesPerLine(), canvas.rect(), target};
}

bool AnvilStage::CanvasCopy::copy(QRect area) const {
    if (!target.usable() || !stage->_canvas_alone(area)) return false;
    if (!target.copy(canvas, canvas_stride, canvas_rect, area)) return false;
    ++stage->canvas_copies_;
    return true;
}

void AnvilStage::_paint_area(QPainter& p, QRect area) {
    const qreal dpr = _dpr();
    // The backdrop with the rim and the ring on it. The glow comes over them rather than under:
    // at the glow's strength the order makes no visible difference, and the ring is laid on the
    // backdrop once a frame.
    const QRectF device(QPointF(area.topLeft()) * dpr, QSizeF(area.size()) * dpr);
    const QImage& canvas = ring_canvas_.image();
    if (glow_layer_.holds(shown_.glow_pixel)) {
        p.drawImage(QPointF(area.topLeft()), glow_layer_.image(), device);
    } else if (!canvas.isNull()) {
        p.drawImage(QPointF(area.topLeft()), canvas, device);
    }
    if (shown_.glow_pixel != 0 && !glow_layer_.holds(shown_.glow_pixel)) {
        const QRectF all(area);
        in_bands(p, all, dpr, area, [&] { p.fillRect(all, shown_.glow); });
    }
    if (!on_canvas_.anvil && area.intersects(covers_.anvil)) _draw_anvil(p, area);
    if (!on_canvas_.hammer && area.intersects(covers_.hammer)) _draw_hammer(p, area);
    sparks_.paint(p, area);
    if (area.intersects(shown_.combo_text.rect) || area.intersects(shown_.combo_bar_area.rect) ||
        area.intersects(shown_.hot_area.rect))
        _draw_readouts(p);
    if (area.intersects(sprite_->shown())) sprite_->paint(p, units_, dpr);
    if (!on_canvas_.goal && area.intersects(covers_.goal)) _draw_goal(p);
    if (area.intersects(banner_->shown())) banner_->paint(p, units_);
    for (const auto& f : floats_)
        if (area.intersects(f->shown())) f->paint(p, units_);
}

bool AnvilStage::_ring_alone(const QRegion& region, const CanvasCopy& copy) const {
    if (!copy.target.usable() || other_asks_ != 0 || ring_asked_.isEmpty() ||
        region != ring_asked_ || !canvas_redone_.isEmpty() || canvas_renewed_ ||
        shown_.glow_pixel != 0 || !canvas_ready_)
        return false;
    // All of the canvas lies in the window's buffer, and the painter would paint all of the
    // region there.
    const PaintTarget& t = copy.target;
    if (!t.rect.contains(copy.canvas_rect.translated(t.offset)) ||
        !t.to_paint.contains(region.boundingRect().translated(t.offset)))
        return false;
    return _canvas_alone(rect()) && !_overlapped();
}

bool AnvilStage::_overlapped() const {
    // A widget above the stage or above any widget it lies in, over the stage's place.
    const QWidget* w = this;
    QRect place = rect();
    while (!w->isWindow() && w->parentWidget() != nullptr) {
        const QWidget* parent = w->parentWidget();
        place.translate(w->pos());
        const QObjectList& siblings = parent->children();
        bool above = false;
        for (const QObject* o : siblings) {
            if (o == w) {
                above = true;
                continue;
            }
            if (!above || !o->isWidgetType()) continue;
            const auto* s = static_cast<const QWidget*>(o);
            if (s->isVisible() && !s->isWindow() && s->geometry().intersects(place)) return true;
        }
        w = parent;
    }
    return false;
}

void AnvilStage::_prepare_canvas(const QImage* backdrop) {
    on_canvas_ = OnCanvas{};
    canvas_ready_ = backdrop != nullptr;
    ring_shown_ = ring_;
    ring_shown_w_ = 0;
    rim_painted_perfect_ = ring_perfect_;
    rim_painted_band_ = ring_band_;
    if (backdrop == nullptr) return;
    if (!ring_canvas_.holds(*backdrop)) {
        // The rim turning to its other look: both backdrops were made from the same window
        // background, so only the rims' pixels need copying.
        const Backdrop& now = backdrops_[ring_perfect_ ? 1 : 0];
        const Backdrop& other = backdrops_[ring_perfect_ ? 0 : 1];
        if (ring_canvas_.holds(other.image) && other.made == now.made) {
            ring_canvas_.switch_backdrop(*backdrop, now.rim | other.rim);
            canvas_redone_ |= now.rim | other.rim;
        } else {
            ring_canvas_.reset(*backdrop);
            canvas_renewed_ = true;
        }
    }
    // The farthest the ring reaches, so that the pixels' distances are worked out once.
    ring_canvas_.reserve(
        units_.pxf(RING_R + RING_TRAVEL + std::max(RING_PERFECT_W, RING_IDLE_W)) * _dpr() + 2);
    _lay_still_pieces();
}

void AnvilStage::_render_ring(const RingCanvas::Mirror* also) {
    if (!canvas_ready_) return;
    if (ring_.alpha <= 0 || ring_.radius <= 0) {
        ring_canvas_.clear_ring(also, RingCanvas::Into::mirror_alone);
        return;
    }
    const Rgba ring = with_alpha(ring_perfect_ ? RING_PERFECT : RING_IDLE, ring_.alpha);
    const double w = _ring_width();
    ring_canvas_.render(_ring_center() * units_.pxf(1), units_.pxf(ring_.radius), units_.pxf(w),
                        qcolor(ring), also, RingCanvas::Into::mirror_alone);
    ring_shown_w_ = w;
}

void AnvilStage::_lay_glow(MovingRing ring_was, double ring_was_w) {
    const QImage& canvas = ring_canvas_.image();
    const qreal dpr = _dpr();
    if (shown_.glow_pixel == 0 || !GlowLayer::fits(canvas, dpr)) {
        glow_layer_.forget();
    } else {
        // The canvas changed only where the last ring was and the new one is, and where the
        // rim turned to its other look.
        QRegion changed = _ring_moved(ring_was, ring_was_w);
        if (dpr != 1) changed = QTransform::fromScale(dpr, dpr).map(changed);
        glow_layer_.follow(canvas, shown_.glow_pixel, changed | canvas_redone_, canvas_renewed_);
    }
    canvas_redone_ = QRect();
    canvas_renewed_ = false;
}

QRect AnvilStage::_anvil_bounds() const {
    const QSizeF stage = _stage_units();
    const QRectF box(stage.width() / 2 - ANVIL_BOX / 2, stage.height() / 2 - ANVIL_ABOVE, ANVIL_BOX,
                     ANVIL_BOX);
    // Room for the squash about its foot.
    return QRectF(box.topLeft() * units_.pxf(1), box.size() * units_.pxf(1))
        .adjusted(-units_.pxf(20), -units_.pxf(30), units_.pxf(20), units_.pxf(4))
        .toAlignedRect();
}

QRect AnvilStage::_hammer_bounds() const {
    const QSizeF stage = _stage_units();
    const QRectF box(stage.width() / 2 + HAMMER_LEFT, stage.height() / 2 - HAMMER_ABOVE, HAMMER_W,
                     HAMMER_H);
    // Every way the picture can turn about its pivot.
    const QPointF pivot = QPointF(box.center().x(), box.bottom()) * units_.pxf(1);
    const double reach = units_.pxf(std::hypot(HAMMER_W / 2, HAMMER_H)) + 2;
    return QRectF(pivot.x() - reach, pivot.y() - reach, 2 * reach, 2 * reach).toAlignedRect();
}

QRect AnvilStage::_anvil_covers() const {
    return shown_.anvil.rect.isEmpty() ? _anvil_covers(shown_.anvil_scale) : shown_.anvil.rect;
}

QRect AnvilStage::_hammer_covers() const {
    return shown_.hammer.rect.isEmpty() ? _hammer_covers(shown_.hammer_step) : shown_.hammer.rect;
}

QRect AnvilStage::_goal_bounds() const {
    const QSizeF stage = _stage_units();
    const double top = stage.height() - GOAL_TEXT_ABOVE - 6;
    return QRectF(0, units_.pxf(top), width(), units_.pxf(stage.height() - top)).toAlignedRect();
}

QRect AnvilStage::_draw_rim(QPainter& p) {
    const QPointF c = _ring_center() * units_.pxf(1);
    const Rgba rim = ring_perfect_ ? with_alpha(C_GOLD, 0.55) : RIM_IDLE;
    return (ring_perfect_ ? rim_perfect_ : rim_idle_)
        .draw(p, c, units_.pxf(RING_R), units_.pxf(ring_band_), qcolor(rim), _dpr());
}

AnvilStage::AnvilPlace AnvilStage::_anvil_place() const {
    const QSizeF stage = _stage_units();
    const QRectF box(stage.width() / 2 - ANVIL_BOX / 2, stage.height() / 2 - ANVIL_ABOVE, ANVIL_BOX,
                     ANVIL_BOX);
    const QSizeF shown = anvil_size_ / units_.pxf(1);
    const QRectF picture(box.center() - QPointF(shown.width() / 2, shown.height() / 2), shown);
    return {picture.topLeft() * units_.pxf(1) + anvil_ink_at_,
            (box.topLeft() + QPointF(ANVIL_FOOT_X, ANVIL_FOOT_Y)) * units_.pxf(1)};
}

QTransform AnvilStage::_squash_about(QPointF foot, QPointF scale) {
    return QTransform::fromTranslate(-foot.x(), -foot.y()) *
           QTransform::fromScale(scale.x(), scale.y()) *
           QTransform::fromTranslate(foot.x(), foot.y());
}

void AnvilStage::_draw_anvil(QPainter& p, QRect area) {
    if (anvil_tinted_.isNull() || anvil_plain_.isNull()) return;
    const auto [at, foot] = _anvil_place();
    const QPointF s = shown_.anvil_scale;
    if (s == QPointF(1, 1)) {
        p.drawImage(snapped(at), anvil_tinted_);
        return;
    }
    // A squash is drawn from a picture squashed once for its step and tint: a strike's squash
    // takes the same steps every time.
    if (const SquashedAnvil* squashed = _squashed_anvil(s, at - foot)) {
        p.drawImage(snapped(foot + squashed->at), squashed->image);
        return;
    }
    draw_transformed(p, _squash_about(foot, s), at, anvil_tinted_, _dpr(), area);
}

QPointF AnvilStage::_hammer_pivot() const {
    const QSizeF stage = _stage_units();
    const QRectF box(stage.width() / 2 + HAMMER_LEFT, stage.height() / 2 - HAMMER_ABOVE, HAMMER_W,
                     HAMMER_H);
    return QPointF(box.center().x(), box.bottom()) * units_.pxf(1);
}

int AnvilStage::hammer_step(double turn) {
    const double step = (HAMMER_REST - HAMMER_HIT) / HAMMER_STEPS;
    const long k = std::lround((turn - HAMMER_HIT) / step) + HAMMER_STEPS_BEFORE;
    return static_cast<int>(std::clamp<long>(k, 0, HAMMER_SLOTS - 1));
}

double AnvilStage::hammer_turn(int step) {
    const int k = step - HAMMER_STEPS_BEFORE;
    if (k == 0) return HAMMER_HIT;
    if (k == HAMMER_STEPS) return HAMMER_REST;
    return HAMMER_HIT + k * ((HAMMER_REST - HAMMER_HIT) / HAMMER_STEPS);
}

const AnvilStage::TurnedHammer* AnvilStage::_turned_hammer(int step) {
    // The turned pictures of a large hammer on a large screen could take tens of megabytes;
    // past this many device pixels, further steps are turned as they are drawn.
    constexpr qint64 MAX_TURNED_PIXELS = 1'500'000;
    if (hammer_scaled_.isNull() || step < 0 || step >= HAMMER_SLOTS) return nullptr;
    if (hammer_turns_.size() != static_cast<size_t>(HAMMER_SLOTS))
        hammer_turns_.resize(static_cast<size_t>(HAMMER_SLOTS));
    TurnedHammer& t = hammer_turns_[static_cast<size_t>(step)];
    if (!t.image.isNull()) return &t;
    const double turn = hammer_turn(step);
    const QRectF bounds =
        turned_about(QPointF(), turn).mapRect(QRectF(hammer_offset_, _hammer_size()));
    const qreal dpr = _dpr();
    const QSize device = (bounds.size() * dpr).toSize() + QSize(2, 2);
    const qint64 pixels = static_cast<qint64>(device.width()) * device.height();
    // The picture at rest is always kept: a stage left alone shows nothing else.
    if (turn != HAMMER_REST && hammer_turn_pixels_ + pixels > MAX_TURNED_PIXELS) return nullptr;
    hammer_turn_pixels_ += pixels;
    t.image = QImage(device, QImage::Format_ARGB32_Premultiplied);
    t.image.setDevicePixelRatio(dpr);
    t.image.fill(Qt::transparent);
    t.at = bounds.topLeft();
    QPainter r(&t.image);
    r.setRenderHint(QPainter::Antialiasing);
    r.setRenderHint(QPainter::SmoothPixmapTransform);
    r.setTransform(turned_about(QPointF(), turn) * QTransform::fromTranslate(-t.at.x(), -t.at.y()));
    r.drawImage(hammer_offset_, hammer_scaled_);
    return &t;
}

int AnvilStage::hammer_pictures() const {
    return static_cast<int>(std::count_if(hammer_turns_.begin(), hammer_turns_.end(),
                                          [](const TurnedHammer& t) { return !t.image.isNull(); }));
}

QRect AnvilStage::_hammer_covers(int step) const {
    if (hammer_scaled_.isNull()) return {};
    const QRectF bounds =
        turned_about(QPointF(), hammer_turn(step)).mapRect(QRectF(hammer_offset_, _hammer_size()));
    return bounds.translated(_hammer_pivot()).toAlignedRect().adjusted(-2, -2, 2, 2);
}

QRect AnvilStage::_anvil_covers(QPointF s) const {
    if (anvil_plain_.isNull()) return {};
    const auto [at, foot] = _anvil_place();
    return _squash_about(foot, s)
        .mapRect(QRectF(at, anvil_plain_.deviceIndependentSize()))
        .toAlignedRect()
        .adjusted(-2, -2, 2, 2);
}

void AnvilStage::_draw_hammer(QPainter& p, QRect area) {
    if (hammer_scaled_.isNull()) return;
    const QPointF pivot = _hammer_pivot();
    // The hammer is drawn from a picture turned once per step of its swing; turning it on
    // every frame would cost the raster engine a fresh transform pass.
    const int step = shown_.hammer_step;
    if (const TurnedHammer* t = _turned_hammer(step)) {
        p.drawImage(snapped(pivot + t->at), t->image);
        return;
    }
    draw_transformed(p,
                     turned_about(QPointF(), hammer_turn(step)) *
                         QTransform::fromTranslate(pivot.x(), pivot.y()),
                     hammer_offset_, hammer_scaled_, _dpr(), area);
}

QSizeF AnvilStage::_hammer_size() const {
    return hammer_scaled_.deviceIndependentSize();
}

void AnvilStage::_draw_bar(QPainter& p, QRectF box, Rgba color, double fraction) {
    const QRectF px(box.topLeft() * units_.pxf(1), box.size() * units_.pxf(1));
    const double r = px.height() / 2;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgbF(0, 0, 0, 0.45f));
    p.drawRoundedRect(px, r, r);
    const double f = std::clamp(fraction, 0.0, 1.0);
    if (f <= 0) return;
    p.setBrush(qcolor(color));
    p.drawRoundedRect(
        QRectF(px.topLeft(), QSizeF(std::max(px.height(), px.width() * f), px.height())), r, r);
}

void AnvilStage::_draw_readouts(QPainter& p) {
    if (combo_showing_) {
        combo_text_.draw(p, QPointF(units_.pxf(COMBO_X), units_.pxf(COMBO_Y)));
        combo_bar_picture_.draw(p, _combo_bar_box(), qcolor(C_ACCENT), combo_bar_, _dpr());
    }
    if (hot_showing_ && !hot_panel_.isNull()) {
        const double left = _stage_units().width() - HOT_MARGIN - hot_panel_size_.width();
        p.setOpacity(std::clamp(hot_alpha_, 0.0, 1.0));
        p.drawImage(snapped(QPointF(units_.pxf(left), units_.pxf(HOT_Y))), hot_panel_);
        p.setOpacity(1);
        hot_bar_picture_.draw(p, _hot_bar_box(), qcolor(C_HOT), hot_bar_, _dpr());
    }
}

void AnvilStage::_draw_goal(QPainter& p) {
    if (_prepare_goal_image()) p.drawImage(QPointF(_goal_bounds().topLeft()), goal_image_);
}

bool AnvilStage::_prepare_goal_image() {
    goal_progress_painted_ = goal_progress_;
    // The goal line, text and bar, is kept as one picture until either changes: the ring
    // passes over it on most frames.
    const QRect area = _goal_bounds();
    const qreal dpr = _dpr();
    const QSize device(static_cast<int>(std::ceil(area.width() * dpr)),
                       static_cast<int>(std::ceil(area.height() * dpr)));
    if (device.isEmpty()) return false;
    if (goal_image_.size() != device || goal_image_.devicePixelRatio() != dpr) {
        goal_image_ = QImage(device, QImage::Format_ARGB32_Premultiplied);
        goal_image_.setDevicePixelRatio(dpr);
        goal_image_progress_ = -1;
    }
    if (goal_image_progress_ != goal_progress_) {
        goal_image_progress_ = goal_progress_;
        goal_image_.fill(Qt::transparent);
        QPainter g(&goal_image_);
        g.setRenderHint(QPainter::Antialiasing);
        g.translate(-QPointF(area.topLeft()));
        const QSizeF stage = _stage_units();
        goal_text_.draw(
            g, QPointF(units_.pxf(GOAL_INSET), units_.pxf(stage.height() - GOAL_TEXT_ABOVE)));
        _draw_bar(g,
                  QRectF(GOAL_INSET, stage.height() - GOAL_BAR_ABOVE,
                         std::max(0.0, stage.width() - 2 * GOAL_INSET), GOAL_BAR_H),
                  C_GOLD, goal_progress_);
    }
    return true;
}

}  // namespace brassvale

/*
 * Animates one picture across the stage and draws it from a snapshot. spawn() resets the state and
 * starts the drift on x and the endless bob on y; pop() and hide() stop both. The animations write
 * their values through the Qt properties, freeze() copies them into a Look and reports the area to
 * repaint, and paint() reads only that Look. The picture is held by pointer, so it has to stay
 * alive for as long as the sprite may show it.
 */
#include "screen/stage/event_sprite.h"

#include <QPainter>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QSequentialAnimationGroup>
#include <QTransform>
#include <algorithm>
#include <cmath>

#include "screen/widgets/layout_units.h"

namespace brassvale {

EventSprite::EventSprite(QObject* parent)
    : QObject(parent),
      drift_(new QPropertyAnimation(this, "x", this)),
      bob_(new QSequentialAnimationGroup(this)),
      bob_up_(new QPropertyAnimation(this, "y")),
      bob_down_(new QPropertyAnimation(this, "y")),
      pop_(new QParallelAnimationGroup(this)),
      pop_scale_(new QPropertyAnimation(this, "scale")),
      pop_fade_(new QPropertyAnimation(this, "opacity")) {
    drift_->setEasingCurve(QEasingCurve::Linear);
    // Each half starts from wherever the sprite is, so after the first rise it swings the full
    // 28 units between its two turning points.
    for (QPropertyAnimation* half : {bob_up_, bob_down_}) {
        half->setEasingCurve(QEasingCurve::InOutSine);
        half->setDuration(BOB_MS);
        bob_->addAnimation(half);
    }
    // Loops until stopped, so the bob has no end of its own.
    bob_->setLoopCount(-1);
    pop_scale_->setEndValue(POP_SCALE);
    pop_scale_->setDuration(POP_MS);
    pop_fade_->setEndValue(0.0);
    pop_fade_->setDuration(POP_MS);
    pop_->addAnimation(pop_scale_);
    pop_->addAnimation(pop_fade_);
    // Opacity stays at 0 after a pop, until spawn() sets it back to 1.
    connect(pop_, &QAbstractAnimation::finished, this, [this] {
        visible_ = false;
        scale_ = 1;
    });
}

void EventSprite::spawn(const QPixmap* picture, double x, double y, double x_end, int drift_ms) {
    // Stopped before the reset below, so a pop still under way cannot write its scale and opacity
    // over the new values.
    pop_->stop();
    picture_ = picture;
    opacity_ = 1;
    scale_ = 1;
    x_ = x;
    y_ = y;
    visible_ = true;
    drift_->stop();
    drift_->setStartValue(x);
    drift_->setEndValue(x_end);
    drift_->setDuration(drift_ms);
    // Nothing hides the sprite when the drift ends: it goes on bobbing at x_end until pop(),
    // hide() or another spawn().
    drift_->start();
    bob_->stop();
    // For y = 200 the turning points are 186 and 214. No start value is set, so Qt takes the
    // current y each time a half begins.
    bob_up_->setEndValue(y - BOB);
    bob_down_->setEndValue(y + BOB);
    bob_->start();
}

void EventSprite::pop() {
    kill_bob();
    drift_->stop();
    pop_->stop();
    // Starts from the present values, so a second pop() at scale 1.3 grows on from there instead
    // of jumping back to 1.
    pop_scale_->setStartValue(scale_);
    pop_fade_->setStartValue(opacity_);
    pop_->start();
}

void EventSprite::hide() {
    kill_bob();
    drift_->stop();
    pop_->stop();
    visible_ = false;
    scale_ = 1;
}

void EventSprite::kill_bob() {
    if (bob_->state() != QAbstractAnimation::Stopped) bob_->stop();
}

bool EventSprite::drifting() const {
    return drift_->state() == QAbstractAnimation::Running;
}

bool EventSprite::bobbing() const {
    return bob_->state() == QAbstractAnimation::Running;
}

bool EventSprite::popping() const {
    return pop_->state() == QAbstractAnimation::Running;
}

QRect EventSprite::freeze(const LayoutUnits& units) {
    const bool showing = visible_ && picture_ != nullptr && !picture_->isNull() && opacity_ > 0;
    // Every hidden state becomes the same default Look, so values that change while nothing shows
    // cause no repaint.
    const Look now = showing ? Look{picture_, x_, y_, scale_, opacity_, true} : Look{};
    if (now == shown_look_) return {};
    shown_look_ = now;
    QRect covers;
    if (showing) {
        // Its box scaled about the centre, with a pixel more on every side for smoothing.
        const double side = units.pxf(SIZE) * std::max(1.0, scale_);
        const QPointF c(units.pxf(x_ + SIZE / 2), units.pxf(y_ + SIZE / 2));
        covers = QRectF(c.x() - side / 2, c.y() - side / 2, side, side)
                     .toAlignedRect()
                     .adjusted(-2, -2, 2, 2);
    }
    return shown_.move_to(covers);
}

void EventSprite::paint(QPainter& painter, const LayoutUnits& units, qreal dpr) {
    const Look& look = shown_look_;
    if (!look.showing) return;
    const QPixmap* picture = look.picture;
    const double side = units.pxf(SIZE);
    const int device = static_cast<int>(std::lround(side * dpr));
    // The copy is kept at full size for the screen, for instance 165 device pixels for 110 pixels
    // at a dpr of 1.5. A pop enlarges this copy through the painter, so no frame of it needs a new
    // smooth scaling.
    if (scaled_from_ != picture || scaled_side_ != device || scaled_.devicePixelRatio() != dpr) {
        scaled_ = picture->scaled(device, device, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        scaled_.setDevicePixelRatio(dpr);
        scaled_from_ = picture;
        scaled_side_ = device;
    }
    const QRectF box(units.pxf(look.x), units.pxf(look.y), side, side);
    const QSizeF shown = scaled_.deviceIndependentSize();
    // The aspect ratio is kept, so a picture that is not square is smaller than the box one way
    // and has to be centred.
    const QPointF top_left = box.center() - QPointF(shown.width() / 2, shown.height() / 2);
    const QPointF c = box.center();
    painter.setOpacity(look.opacity);
    // At rest the copy lands on whole pixels and needs no smoothing.
    if (look.scale == 1) {
        painter.drawPixmap(QPointF(std::round(top_left.x()), std::round(top_left.y())), scaled_);
        painter.setOpacity(1);
        return;
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Moves the centre to the origin, scales, and moves it back. This replaces any transform the
    // painter had, and the reset below leaves none.
    painter.setTransform(QTransform::fromTranslate(-c.x(), -c.y()) *
                         QTransform::fromScale(look.scale, look.scale) *
                         QTransform::fromTranslate(c.x(), c.y()));
    painter.drawPixmap(top_left, scaled_);
    painter.resetTransform();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.setOpacity(1);
}

}  // namespace brassvale

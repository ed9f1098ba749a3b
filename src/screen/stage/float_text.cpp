#include "screen/stage/float_text.h"

#include <QPainter>
#include <QParallelAnimationGroup>
#include <QPauseAnimation>
#include <QPropertyAnimation>
#include <QSequentialAnimationGroup>
#include <QTransform>

#include "screen/widgets/layout_units.h"

namespace brassvale {

FloatText::FloatText(QObject* parent)
    : QObject(parent),
      pulse_(new QPropertyAnimation(this, "scale", this)),
      leave_(new QParallelAnimationGroup(this)),
      rise_(new QPropertyAnimation(this, "top")),
      fade_delay_(new QPauseAnimation),
      fade_(new QPropertyAnimation(this, "opacity")) {
    pulse_->setEasingCurve(QEasingCurve::Linear);
    pulse_->setEndValue(1.0);
    rise_->setEasingCurve(QEasingCurve::OutQuad);
    fade_->setEasingCurve(QEasingCurve::Linear);
    fade_->setEndValue(0.0);
    auto* fade_after_delay = new QSequentialAnimationGroup;
    fade_after_delay->addAnimation(fade_delay_);
    fade_after_delay->addAnimation(fade_);
    leave_->addAnimation(rise_);
    leave_->addAnimation(fade_after_delay);
    connect(leave_, &QAbstractAnimation::finished, this, [this] { live_ = false; });
}

void FloatText::show(const QString& text, QRectF box, const TextLook& look,
                     const LayoutUnits& units, qreal dpr) {
    pulse_->stop();
    leave_->stop();
    box_ = box;
    top_ = box.top();
    opacity_ = 1;
    scale_ = 1;
    live_ = true;
    set_text(text, look, units, dpr);
}

void FloatText::set_text(const QString& text, const TextLook& look, const LayoutUnits& units,
                         qreal dpr) {
    image_.render(text, QSizeF(units.pxf(box_.width()), units.pxf(box_.height())), look, dpr);
}

void FloatText::pulse(double from, int ms) {
    pulse_->stop();
    scale_ = from;
    pulse_->setStartValue(from);
    pulse_->setDuration(ms);
    pulse_->start();
}

void FloatText::rise_and_fade(double rise, int rise_ms, int fade_delay_ms, int fade_ms) {
    leave_->stop();
    rise_->setStartValue(top_);
    rise_->setEndValue(top_ - rise);
    rise_->setDuration(rise_ms);
    fade_delay_->setDuration(fade_delay_ms);
    fade_->setStartValue(opacity_);
    fade_->setDuration(fade_ms);
    leave_->start();
}

bool FloatText::leaving() const {
    return leave_->state() == QAbstractAnimation::Running;
}

void FloatText::paint(QPainter& painter, const LayoutUnits& units) const {
    if (!live_ || opacity_ <= 0) return;
    const QRectF px(units.pxf(box_.left()), units.pxf(top_), units.pxf(box_.width()),
                    units.pxf(box_.height()));
    painter.setOpacity(opacity_);
    const bool smooth = painter.testRenderHint(QPainter::Antialiasing);
    if (scale_ != 1) {
        // The text image has a transparent margin: a scaled copy needs no antialiased edges.
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QPointF c = px.center();
        painter.setTransform(QTransform::fromTranslate(-c.x(), -c.y()) *
                             QTransform::fromScale(scale_, scale_) *
                             QTransform::fromTranslate(c.x(), c.y()));
    }
    image_.draw(painter, px.topLeft());
    painter.resetTransform();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.setRenderHint(QPainter::Antialiasing, smooth);
    painter.setOpacity(1);
}

}  // namespace brassvale

/*
 * Shows a text that can pulse in size, then rise and fade away. show() resets the state and
 * renders the text into an image; set_text() swaps the image without disturbing animations under
 * way. The animations write scale, top and opacity through the Qt properties, freeze() takes a
 * snapshot of them and returns the area to repaint, and paint() draws by that snapshot. The box is
 * read directly when painting, so freeze() has to come between show() and the next paint().
 */
#include "screen/stage/float_text.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QParallelAnimationGroup>
#include <QPauseAnimation>
#include <QPropertyAnimation>
#include <QSequentialAnimationGroup>
#include <QTransform>
#include <cmath>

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
    // The groups take ownership of what is added, so this inner one needs no member; only its two
    // parts are adjusted later.
    auto* fade_after_delay = new QSequentialAnimationGroup;
    fade_after_delay->addAnimation(fade_delay_);
    fade_after_delay->addAnimation(fade_);
    leave_->addAnimation(rise_);
    leave_->addAnimation(fade_after_delay);
    // Fires once both the rise and the delayed fade are over. With a rise of 800 ms, a delay of
    // 400 and a fade of 600, that is after 1000 ms.
    connect(leave_, &QAbstractAnimation::finished, this, [this] { live_ = false; });
}

void FloatText::show(const QString& text, QRectF box, const TextLook& look,
                     const LayoutUnits& units, qreal dpr) {
    // Both are stopped first, so neither can write over the values reset below.
    pulse_->stop();
    leave_->stop();
    box_ = box;
    top_ = box.top();
    opacity_ = 1;
    scale_ = 1;
    live_ = true;
    // Comes after box_ is set, because the image is rendered to the box's size.
    set_text(text, look, units, dpr);
}

// Does not make a text live: once it has faded out, only show() brings it back.
void FloatText::set_text(const QString& text, const TextLook& look, const LayoutUnits& units,
                         qreal dpr) {
    image_.render(text, QSizeF(units.pxf(box_.width()), units.pxf(box_.height())), look, dpr);
    outline_px_ = std::max(0.0, look.outline_px);
    line_px_ = QFontMetricsF(look.font).height();
    ++version_;
}

void FloatText::pulse(double from, int ms) {
    pulse_->stop();
    // The end value is fixed at 1, so a start above 1 shrinks to normal size and one below grows
    // to it.
    scale_ = from;
    pulse_->setStartValue(from);
    pulse_->setDuration(ms);
    pulse_->start();
}

void FloatText::rise_and_fade(double rise, int rise_ms, int fade_delay_ms, int fade_ms) {
    leave_->stop();
    // Starts from the present top and opacity, so a call during an earlier leave carries on
    // without a jump. Units grow downwards: a rise of 40 from 200 ends at 160.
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

QRect FloatText::_covers(const LayoutUnits& units, double top, double scale, bool showing) const {
    if (!showing || image_.empty()) return {};
    // The picture holds the text and its outline, centred on the box and spilling out evenly
    // when wider; a pixel more on every side for rounding and smoothing.
    const double pad = outline_px_ / 2 + 2;
    // With an outline of 6 the pad is 5, so a text 100 wide needs 110; in a box of 80 at scale 1.5
    // the area is 165 wide before the margin.
    const double w = std::max(units.pxf(box_.width()), image_.text_width() + 2 * pad);
    const double h = std::max(units.pxf(box_.height()), line_px_ + 2 * pad);
    const QPointF c(units.pxf(box_.center().x()), units.pxf(top + box_.height() / 2));
    const double s = std::max(1.0, scale);
    return QRectF(c.x() - w * s / 2, c.y() - h * s / 2, w * s, h * s)
        .toAlignedRect()
        .adjusted(-2, -2, 2, 2);
}

QRect FloatText::freeze(const LayoutUnits& units) {
    const Look now{top_, opacity_, scale_, live_ && opacity_ > 0, version_};
    const Look& was = shown_look_;
    // Worked out before shown_look_ is overwritten, since was refers to it. Two hidden states
    // count as the same whatever their other values, and the version catches a new text in the
    // same place.
    const bool same = now.showing == was.showing &&
                      (!now.showing || (now.top == was.top && now.opacity == was.opacity &&
                                        now.scale == was.scale && now.version == was.version));
    shown_look_ = now;
    if (same) return {};
    return shown_.move_to(_covers(units, now.top, now.scale, now.showing));
}

void FloatText::paint(QPainter& painter, const LayoutUnits& units) const {
    const Look& look = shown_look_;
    if (!look.showing) return;
    const QRectF px(units.pxf(box_.left()), units.pxf(look.top), units.pxf(box_.width()),
                    units.pxf(box_.height()));
    painter.setOpacity(look.opacity);
    // The caller's antialiasing setting is remembered here and put back at the end, while smooth
    // scaling and the transform are simply cleared.
    const bool smooth = painter.testRenderHint(QPainter::Antialiasing);
    if (look.scale != 1) {
        // The text image has a transparent margin: a scaled copy needs no antialiased edges.
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QPointF c = px.center();
        // Scales about the box's centre, the same point _covers() uses, so the enlarged text stays
        // within the repainted area.
        painter.setTransform(QTransform::fromTranslate(-c.x(), -c.y()) *
                             QTransform::fromScale(look.scale, look.scale) *
                             QTransform::fromTranslate(c.x(), c.y()));
    }
    image_.draw(painter, px.topLeft());
    painter.resetTransform();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.setRenderHint(QPainter::Antialiasing, smooth);
    painter.setOpacity(1);
}

}  // namespace brassvale

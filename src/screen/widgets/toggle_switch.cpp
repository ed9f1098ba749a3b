/*
 * Draws an on/off switch whose knob position runs from 0 to 1. Both state hooks end in
 * slide_to_state, which animates the knob property; each step passes through set_knob and asks for
 * a repaint, and painting takes both the knob's place and the track's colour from that one value.
 */
#include "screen/widgets/toggle_switch.h"

#include "screen/widgets/palette.h"

#include <QPainter>
#include <QPropertyAnimation>
#include <algorithm>

namespace brassvale {

namespace {
constexpr double SWITCH_W = 76;
constexpr double SWITCH_H = 40;
}  // namespace

ToggleSwitch::ToggleSwitch(const LayoutUnits& units, QWidget* parent)
    : QAbstractButton(parent), units_(units), slide_(new QPropertyAnimation(this, "knob", this)) {
    setCheckable(true);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    slide_->setDuration(120);
    slide_->setEasingCurve(QEasingCurve::OutQuad);
    apply_units();
}

void ToggleSwitch::set_knob(double k) {
    knob_ = k;
    update();
}

void ToggleSwitch::apply_units() {
    setFixedSize(units_.px(SWITCH_W), units_.px(SWITCH_H));
}

QSize ToggleSwitch::sizeHint() const {
    return {units_.px(SWITCH_W), units_.px(SWITCH_H)};
}

void ToggleSwitch::checkStateSet() {
    slide_to_state();
}

void ToggleSwitch::nextCheckState() {
    // A click changes the state with Qt's refresh held back, so checkStateSet is not called for
    // it: the knob is sent on its way here.
    setChecked(!isChecked());
    slide_to_state();
}

void ToggleSwitch::slide_to_state() {
    const double target = isChecked() ? 1 : 0;
    slide_->stop();
    if (!isVisible()) {
        set_knob(target);
        return;
    }
    // Starting from the present position lets a switch flipped back in mid-slide turn round
    // without a jump.
    slide_->setStartValue(knob_);
    slide_->setEndValue(target);
    slide_->start();
}

void ToggleSwitch::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = rect();
    const double radius = r.height() / 2;
    p.setPen(Qt::NoPen);
    p.setBrush(qcolor(blended(C_DISABLED, C_ACCENT, knob_)));
    p.drawRoundedRect(r, radius, radius);
    const double pad = units_.pxf(4);
    const double d = r.height() - 2 * pad;
    // With one pixel to the unit, the 76 by 40 track has pad 4 and d 32, leaving 36 px of travel:
    // x goes from 4 to 40.
    const double x = pad + (r.width() - 2 * pad - d) * knob_;
    p.setBrush(qcolor(C_TEXT));
    p.drawEllipse(QRectF(x, pad, d, d));
}

}  // namespace brassvale

// The toast line: one message on screen at a time, fading in, holding and fading out, with up
// to three waiting behind it. A message that others wait behind holds for a shorter time.

#include <QAbstractAnimation>
#include <QAccessible>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QSequentialAnimationGroup>
#include <algorithm>

#include "screen/frame/main.h"
#include "screen/widgets/hold_animation.h"

namespace brassvale {

void Main::_build_toast_animation() {
    _toast_anim = new QSequentialAnimationGroup(this);
    auto* in = new QPropertyAnimation(_toast, "alpha", _toast_anim);
    in->setDuration(TOAST_FADE_IN_MS);
    in->setStartValue(0.0);
    in->setEndValue(1.0);
    in->setEasingCurve(QEasingCurve::Linear);
    _toast_anim->addAnimation(in);
    // The toast stays opaque through the hold, which keeps time on the animation clock.
    _toast_hold = new HoldAnimation(TOAST_HOLD_MS, _toast_anim);
    _toast_anim->addAnimation(_toast_hold);
    auto* out = new QPropertyAnimation(_toast, "alpha", _toast_anim);
    out->setDuration(TOAST_FADE_OUT_MS);
    out->setStartValue(1.0);
    out->setEndValue(0.0);
    out->setEasingCurve(QEasingCurve::Linear);
    _toast_anim->addAnimation(out);
    connect(_toast_anim, &QAbstractAnimation::finished, this, [this] { _on_toast_done(); });
}

void Main::show_toast(const std::string& msg) {
    show_toast(QString::fromStdString(msg));
}

void Main::show_toast(const QString& msg) {
    if (!_toast_anim) return;
    if (_toast_anim->state() == QAbstractAnimation::Running) {
        if (_toast_queue.size() >= TOAST_QUEUE_MAX) _toast_queue.pop_front();
        _toast_queue.push_back(msg);
        return;
    }
    _show_toast_now(msg);
}

bool Main::toast_showing() const {
    return _toast_anim && _toast_anim->state() == QAbstractAnimation::Running;
}

void Main::_show_toast_now(const QString& msg) {
    _toast->set_message(msg);
    _toast->set_alpha(0);
    _layout_toast();
    _toast->show();
    _toast->raise();
    _toast_hold->set_duration(_toast_queue.empty() ? TOAST_HOLD_MS : TOAST_HOLD_BUSY_MS);
    _toast_anim->start();
    // A listening screen reader announces it.
    if (QAccessible::isActive()) {
        QAccessibleEvent event(_toast, QAccessible::Alert);
        QAccessible::updateAccessibility(&event);
    }
}

void Main::_on_toast_done() {
    if (_toast_queue.empty()) {
        _toast->hide();
        return;
    }
    const QString next = _toast_queue.front();
    _toast_queue.pop_front();
    _show_toast_now(next);
}

bool Main::_toast_over_still_list() const {
    // Only the list lies under the toast (not the stage, which moves on every frame, nor a
    // dialog), and nothing in it is animating: a pulse or a refusal.
    if (dialog_open()) return false;
    const QRect list(_scroll->mapTo(this, QPoint()), _scroll->size());
    if (!list.contains(_toast->geometry())) return false;
    const auto moving = _scroll->findChildren<QAbstractAnimation*>();
    return std::none_of(moving.begin(), moving.end(), [](const QAbstractAnimation* a) {
        return a->state() == QAbstractAnimation::Running;
    });
}

void Main::_layout_toast() {
    if (!_toast) return;
    // The window's shape changed: what lies under the toast with it.
    _toast->forget_backdrop();
    const int w = std::min(_units.px(TOAST_WIDTH), width() - 2 * _units.px(SIDE_INSET));
    const int h = _toast->height_for(w);
    // Its bottom edge stays put above the bottom inset; a wrapped text grows upward.
    const int bottom = height() - _units.px(_safe_bottom + TOAST_LIFT);
    _toast->setGeometry((width() - w) / 2, bottom - h, w, h);
}

}  // namespace brassvale

#pragma once
// Plain numbers for Qt's property animations to drive. The stage reads them when it paints, so
// an animation step costs no repaint of its own: the stage repaints once per frame anyway.

#include <QEasingCurve>
#include <QObject>
#include <QPointF>
#include <QPropertyAnimation>

namespace brassvale {

class AnimatedValue : public QObject {
    Q_OBJECT
    Q_PROPERTY(double value READ value WRITE set_value)

  public:
    explicit AnimatedValue(double value = 0, QObject* parent = nullptr)
        : QObject(parent), value_(value) {}

    double value() const { return value_; }
    void set_value(double v) { value_ = v; }

  private:
    double value_;
};

class AnimatedPoint : public QObject {
    Q_OBJECT
    Q_PROPERTY(QPointF value READ value WRITE set_value)

  public:
    explicit AnimatedPoint(QPointF value = {}, QObject* parent = nullptr)
        : QObject(parent), value_(value) {}

    QPointF value() const { return value_; }
    void set_value(QPointF v) { value_ = v; }

  private:
    QPointF value_;
};

// An animation of target's "value" with the given easing, owned by parent (or by the group it
// is added to).
inline QPropertyAnimation* value_animation(QObject* target, QEasingCurve::Type easing,
                                           QObject* parent) {
    auto* animation = new QPropertyAnimation(target, "value", parent);
    animation->setEasingCurve(easing);
    return animation;
}

// Seconds to whole milliseconds for an animation's duration, never negative and never past
// what Qt's int durations hold.
inline int duration_ms(double seconds) {
    const double ms = seconds * 1000.0;
    if (!(ms > 0)) return 0;
    if (ms >= 2147483647.0) return 2147483647;
    return static_cast<int>(ms + 0.5);
}

}  // namespace brassvale

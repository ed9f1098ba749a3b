#pragma once
// Turns a widget's pointer events into presses, each physical press once: a finger on a touch
// screen comes as a touch event and again as a mouse press made from it; a quick second click
// comes as a double click alone (X11), or as a press and then a double click while the button is
// still down. Touchpad fingers and other buttons are no presses at a place.

#include <QEvent>
#include <QMouseEvent>
#include <QPointF>
#include <QTouchEvent>

namespace brassvale {

class PressFilter {
  public:
    // Reads one event of the widget: calls on_press(position in pixels) for every new press in
    // it, and accepts the event when it was a press of the widget's (ignores it otherwise, so a
    // release or a right click goes on to the parent). Returns whether the event was a pointer
    // event at all.
    template <typename OnPress>
    bool take(QEvent* event, OnPress&& on_press);

  private:
    static bool from_touchscreen(const QPointerEvent* event);
    // Whether a left-button press or double click is a new physical press.
    bool counts_as_new_press(const QMouseEvent& mouse) const;

    bool left_down_ = false;
};

template <typename OnPress>
bool PressFilter::take(QEvent* event, OnPress&& on_press) {
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            // A touch has come as a touch event already; this is the same press again.
            if (from_touchscreen(mouse)) {
                event->accept();
                return true;
            }
            if (mouse->button() != Qt::LeftButton) {
                event->ignore();
                return true;
            }
            event->accept();
            if (!counts_as_new_press(*mouse)) return true;
            left_down_ = true;
            on_press(mouse->position());
            return true;
        }
        case QEvent::MouseButtonRelease: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton && !from_touchscreen(mouse)) left_down_ = false;
            event->ignore();
            return true;
        }
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TouchCancel: {
            auto* touch = static_cast<QTouchEvent*>(event);
            if (!from_touchscreen(touch)) {
                event->ignore();
                return true;
            }
            event->accept();
            // Every finger that comes down is one press, also while others are held.
            for (const QEventPoint& point : touch->points())
                if (point.state() == QEventPoint::State::Pressed) on_press(point.position());
            return true;
        }
        default:
            return false;
    }
}

}  // namespace brassvale

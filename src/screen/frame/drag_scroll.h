#pragma once
// Drag scrolling of the list: a left-button press (or a finger, which reaches the list as one)
// anywhere on it that moves further than a small distance drags the rows along, and a flick
// glides on, through Qt's QScroller. A press that does not move goes on to the button under it
// as usual; the button a drag began on is let go, so the drag presses nothing.
//
// The scroller is fed here from the events themselves rather than through Qt's scroll gesture,
// whose recognizer Qt's gesture manager loses track of, and which the leak checker then trips on.

#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;

namespace brassvale {

class DragScroll : public QObject {
    Q_OBJECT
  public:
    // viewport: the scroll area's viewport; clock_ms: a monotonic clock in milliseconds.
    DragScroll(QWidget* viewport, std::function<qint64()> clock_ms, QObject* parent = nullptr);
    ~DragScroll() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Lets go of every button in the viewport that a press holds down.
    void release_buttons();

    QPointer<QWidget> viewport_;  // gone before this filter while the screen is taken down
    std::function<qint64()> clock_ms_;
    bool tracking_ = false;  // a left press in the viewport has not been released yet
};

}  // namespace brassvale

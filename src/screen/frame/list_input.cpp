// How the list takes the player's hands: it scrolls when dragged with a finger or the mouse,
// with the glide of a flick, and a press that does not move still presses the button under it;
// a press acts only on a button that has been in its place long enough to be seen.

#include <QAbstractButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QScroller>
#include <QScrollerProperties>

#include "screen/frame/main.h"
#include "screen/frame/press_guard.h"
#include "screen/stage/anvil_stage.h"

#if defined(__SANITIZE_ADDRESS__)
// Qt's gesture manager forgets, without freeing it, the small recognizer that grabGesture makes
// for a scroller, once the scroller's widget is gone; the leak checker is told to let it be.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:QScroller::grabGesture\n";
}
#endif

namespace brassvale {

void Main::_build_list_input() {
    // Touches reach the list as the mouse presses made from them, so one gesture serves both.
    QScroller::grabGesture(_scroll->viewport(), QScroller::LeftMouseButtonGesture);
    QScroller* scroller = QScroller::scroller(_scroll->viewport());
    QScrollerProperties props = scroller->scrollerProperties();
    // Presses go to the buttons at once (a drag then takes them back), and the list stops at
    // its ends instead of bouncing past them.
    props.setScrollMetric(QScrollerProperties::MousePressEventDelay, 0.0);
    props.setScrollMetric(QScrollerProperties::HorizontalOvershootPolicy,
                          QVariant::fromValue(QScrollerProperties::OvershootAlwaysOff));
    props.setScrollMetric(QScrollerProperties::VerticalOvershootPolicy,
                          QVariant::fromValue(QScrollerProperties::OvershootAlwaysOff));
    scroller->setScrollerProperties(props);
    // The button the drag began on was pressed and will not hear the release, which the scroller
    // keeps: it is let go here, and the drag presses nothing.
    connect(scroller, &QScroller::stateChanged, this, [this](QScroller::State state) {
        if (state != QScroller::Dragging) return;
        for (QAbstractButton* b : _list->findChildren<QAbstractButton*>())
            if (b->isDown()) b->setDown(false);
    });

    // The stage's clock: one program clock for everything on screen that follows time.
    _press_guard = new PressGuard(
        _scroll->viewport(), [this] { return _stage->clock_ms(); }, this);
    _scroll_seen = _scroll->verticalScrollBar()->value();
    connect(_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        // The player's own scrolling moves what they saw along with the rows.
        if (!_rebuilding) _press_guard->scrolled(_scroll_seen - value);
        _scroll_seen = value;
    });
}

void Main::_list_input_rebuilt() {
    _scroll_seen = _scroll->verticalScrollBar()->value();
    _press_guard->watch(_list);
    // A press that rebuilt the list as it came down (a pick on the map) leaves its release to a
    // widget that has left the list, where the scroller never hears of it: it would wait for
    // that release and take the next quick press for part of a drag.
    QScroller* scroller = QScroller::scroller(_scroll->viewport());
    if (scroller->state() == QScroller::Pressed) scroller->stop();
}

}  // namespace brassvale

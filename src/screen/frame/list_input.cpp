// How the list takes the player's hands: it scrolls when dragged with a finger or the mouse,
// with the glide of a flick, and a press that does not move still presses the button under it;
// a press acts only on a button that has been in its place long enough to be seen.

#include <QAbstractButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QScroller>
#include <QScrollerProperties>

#include "screen/frame/drag_scroll.h"
#include "screen/frame/main.h"
#include "screen/frame/press_guard.h"
#include "screen/stage/anvil_stage.h"

namespace brassvale {

void Main::_build_list_input() {
    // Touches reach the list as the mouse presses made from them, so following the left button
    // serves both.
    new DragScroll(
        _scroll->viewport(), [this] { return _stage->clock_ms(); }, this);
    QScroller* scroller = QScroller::scroller(_scroll->viewport());
    QScrollerProperties props = scroller->scrollerProperties();
    // The list stops at its ends instead of bouncing past them.
    props.setScrollMetric(QScrollerProperties::HorizontalOvershootPolicy,
                          QVariant::fromValue(QScrollerProperties::OvershootAlwaysOff));
    props.setScrollMetric(QScrollerProperties::VerticalOvershootPolicy,
                          QVariant::fromValue(QScrollerProperties::OvershootAlwaysOff));
    scroller->setScrollerProperties(props);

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
    // The rows a press came down on are gone, and with them the rest of that press (Qt sends
    // no more of it anywhere): the scroller is not left waiting for its release.
    QScroller* scroller = QScroller::scroller(_scroll->viewport());
    if (scroller->state() == QScroller::Pressed) scroller->stop();
}

}  // namespace brassvale

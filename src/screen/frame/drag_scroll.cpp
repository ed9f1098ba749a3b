#include "screen/frame/drag_scroll.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMouseEvent>
#include <QScroller>
#include <QWidget>
#include <utility>

namespace brassvale {

DragScroll::DragScroll(QWidget* viewport, std::function<qint64()> clock_ms, QObject* parent)
    : QObject(parent), viewport_(viewport), clock_ms_(std::move(clock_ms)) {
    // Presses land on the buttons inside the viewport, which keep them: only the application
    // sees them all on their way.
    qApp->installEventFilter(this);
}

DragScroll::~DragScroll() {
    if (qApp) qApp->removeEventFilter(this);
}

void DragScroll::release_buttons() {
    for (QAbstractButton* b : viewport_->findChildren<QAbstractButton*>())
        if (b->isDown()) b->setDown(false);
}

bool DragScroll::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove &&
        type != QEvent::MouseButtonRelease && type != QEvent::MouseButtonDblClick)
        return false;
    if (!watched->isWidgetType() || !viewport_) return false;
    auto* widget = static_cast<QWidget*>(watched);
    if (widget != viewport_ && !viewport_->isAncestorOf(widget)) return false;

    auto* mouse = static_cast<QMouseEvent*>(event);
    QScroller* scroller = QScroller::scroller(viewport_);
    const QPointF at = viewport_->mapFromGlobal(mouse->globalPosition());
    const QScroller::State before = scroller->state();
    const bool moving = before == QScroller::Dragging || before == QScroller::Scrolling;
    switch (type) {
        case QEvent::MouseButtonPress:
            if (mouse->button() != Qt::LeftButton || mouse->buttons() != Qt::LeftButton) {
                scroller->stop();
                tracking_ = false;
                return false;
            }
            tracking_ = true;
            scroller->handleInput(QScroller::InputPress, at, clock_ms_());
            // A press on a gliding list only stops it.
            return moving;
        case QEvent::MouseButtonDblClick:
            // The second press of a quick double click; it stops a glide as a press does.
            if (moving) {
                scroller->stop();
                return true;
            }
            return false;
        case QEvent::MouseMove:
            if (!tracking_ || !(mouse->buttons() & Qt::LeftButton)) return false;
            scroller->handleInput(QScroller::InputMove, at, clock_ms_());
            if (scroller->state() == QScroller::Dragging) {
                if (before != QScroller::Dragging) release_buttons();
                return true;
            }
            return false;
        case QEvent::MouseButtonRelease:
            if (!tracking_ || mouse->button() != Qt::LeftButton) return false;
            tracking_ = false;
            scroller->handleInput(QScroller::InputRelease, at, clock_ms_());
            // The end of a drag is no click.
            return before == QScroller::Dragging;
        default:
            return false;
    }
}

}  // namespace brassvale

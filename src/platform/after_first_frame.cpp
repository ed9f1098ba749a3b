#include "platform/after_first_frame.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <utility>

namespace brassvale {

AfterFirstFrame::AfterFirstFrame(QWidget& window, std::function<void()> task)
    : QObject(&window), window_(window), task_(std::move(task)) {
    window_.installEventFilter(this);
}

bool AfterFirstFrame::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &window_ && event->type() == QEvent::Paint) {
        window_.removeEventFilter(this);
        // Queued: the frame is flushed to the screen when this paint returns.
        QTimer::singleShot(0, this, [this] {
            task_();
            deleteLater();
        });
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace brassvale

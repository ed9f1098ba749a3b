#include "platform/back_key.h"

#include <QCoreApplication>
#include <QKeyEvent>

#include <utility>

namespace brassvale {

BackKey::BackKey(std::function<void()> on_back, QObject* parent)
    : QObject(parent), on_back_(std::move(on_back)) {
    QCoreApplication::instance()->installEventFilter(this);
}

BackKey::~BackKey() {
    if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
}

bool BackKey::is_back(int key) {
    return key == Qt::Key_Back || key == Qt::Key_Escape;
}

bool BackKey::eventFilter(QObject* watched, QEvent* event) {
    // The application sees a key event once per widget it travels through; only the first
    // delivery, to the window that has it, counts. A held key repeats: one request per press.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (is_back(key->key())) {
            if (!key->isAutoRepeat()) on_back_();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace brassvale

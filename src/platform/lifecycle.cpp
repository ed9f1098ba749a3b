#include "platform/lifecycle.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>

#include <utility>

namespace brassvale {

LifecycleBridge::LifecycleBridge(QWidget* window, Notify notify, QObject* parent)
    : QObject(parent),
      window_(window),
      notify_(std::move(notify)),
      state_(QGuiApplication::applicationState()) {
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
            &LifecycleBridge::on_state_changed);
    if (window_) window_->installEventFilter(this);
}

void LifecycleBridge::on_state_changed(Qt::ApplicationState state) {
    if (state == state_) return;
    const Qt::ApplicationState before = state_;
    state_ = state;
    switch (state) {
        case Qt::ApplicationSuspended:
        case Qt::ApplicationHidden:
            if (paused_) return;  // hidden and then suspended is one pause
            paused_ = true;
            notify_(Lifecycle::Paused);
            return;
        case Qt::ApplicationInactive:
            if (paused_) {
                paused_ = false;
                notify_(Lifecycle::Resumed);
            } else if (before == Qt::ApplicationActive) {
                notify_(Lifecycle::FocusLost);
            }
            return;
        case Qt::ApplicationActive:
            if (paused_) {
                paused_ = false;
                notify_(Lifecycle::Resumed);
            }
            notify_(Lifecycle::FocusGained);
            return;
    }
}

void LifecycleBridge::on_sleep(bool sleeping) {
    if (sleeping == asleep_) return;
    asleep_ = sleeping;
    notify_(sleeping ? Lifecycle::Paused : Lifecycle::Resumed);
}

void LifecycleBridge::request_close() {
    // With quitting by itself still on (before the game has started) a close simply ends the
    // program, as it would for any window.
    if (QGuiApplication::quitOnLastWindowClosed()) {
        QCoreApplication::quit();
        return;
    }
    notify_(Lifecycle::CloseRequested);
}

bool LifecycleBridge::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_ && event->type() == QEvent::Close &&
        !QGuiApplication::quitOnLastWindowClosed()) {
        // The window stays open; the game saves and ends the program itself.
        event->ignore();
        notify_(Lifecycle::CloseRequested);
        return true;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace brassvale

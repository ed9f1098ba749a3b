/*
 * Merges expose events, the window's visibility signal and X11 visibility notices into one flag,
 * and calls notify_ when that flag flips. The first two lead straight to update(); a notice passes
 * through nativeEventFilter to set_obscured, which stores the covered state before updating.
 * update() works from the window's present state rather than from the event, so repeated triggers
 * do no harm.
 */
#include "platform/window_visibility.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>

#include <xcb/xcb.h>
#include <utility>

namespace brassvale {

WindowVisibility::WindowVisibility(QWindow* window, Notify notify, QObject* parent)
    : QObject(parent), window_(window), notify_(std::move(notify)) {
    window_->installEventFilter(this);
    connect(window_, &QWindow::visibilityChanged, this, [this] { update(); });
    watch_x11_visibility();
    // The starting value is stored here without a call to notify_; visible() gives it.
    visible_ = seen(window_->isExposed(), window_->visibility(), obscured_);
}

WindowVisibility::~WindowVisibility() {
    // x11_window_ is set just before the native filter is installed, so a non-zero id also records
    // that there is a filter to remove.
    if (x11_window_ != 0) QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool WindowVisibility::seen(bool exposed, QWindow::Visibility visibility, bool obscured) {
    return exposed && !obscured && visibility != QWindow::Hidden &&
           visibility != QWindow::Minimized;
}

void WindowVisibility::set_obscured(bool obscured) {
    obscured_ = obscured;
    update();
}

void WindowVisibility::update() {
    // The QPointer turns null when the window is destroyed; the last value then stands.
    if (!window_) return;
    const bool now = seen(window_->isExposed(), window_->visibility(), obscured_);
    if (now == visible_) return;
    // Stored before the call, so a notify_ that reads visible() gets the new value, and one that
    // leads back here stops at the comparison above.
    visible_ = now;
    notify_(visible_);
}

bool WindowVisibility::eventFilter(QObject* watched, QEvent* event) {
    // An expose event comes when the window is mapped or unmapped, shown or minimised.
    if (watched == window_ && event->type() == QEvent::Expose) update();
    return QObject::eventFilter(watched, event);
}

void WindowVisibility::watch_x11_visibility() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    // Off X11 no notices are asked for, and obscured_ changes only through a direct call to
    // set_obscured.
    if (x11 == nullptr || x11->connection() == nullptr) return;
    xcb_connection_t* c = x11->connection();
    const auto id = static_cast<xcb_window_t>(window_->winId());
    // The toolkit does not ask for visibility notices; they are added to the events it asks for.
    xcb_get_window_attributes_reply_t* attrs =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, id), nullptr);
    if (attrs == nullptr) return;
    // Setting the mask replaces all of this client's choices for the window, so the present bits
    // are kept; without them the toolkit would stop getting its own events.
    const uint32_t mask = attrs->your_event_mask | XCB_EVENT_MASK_VISIBILITY_CHANGE;
    free(attrs);
    xcb_change_window_attributes(c, id, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);
    x11_window_ = id;
    QCoreApplication::instance()->installNativeEventFilter(this);
}

bool WindowVisibility::nativeEventFilter(const QByteArray& type, void* message, qintptr*) {
    if (type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit marks an event sent by another client, so it is masked off: 143 & 0x7f gives 15,
    // the visibility notice.
    if ((event->response_type & 0x7f) != XCB_VISIBILITY_NOTIFY) return false;
    const auto* notice = reinterpret_cast<const xcb_visibility_notify_event_t*>(event);
    // The filter sees notices for other windows on the connection too. A partly covered window
    // counts as not covered.
    if (notice->window == x11_window_) set_obscured(notice->state == XCB_VISIBILITY_FULLY_OBSCURED);
    return false;  // the toolkit sees it too
}

}  // namespace brassvale

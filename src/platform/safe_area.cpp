/*
 * Turns the margins the platform window reports into a rectangle in window pixels; an event filter
 * on that window hands it on at each show and resize.
 */
#include "platform/safe_area.h"

#include <QEvent>
#include <QWidget>
#include <QtGlobal>

#include <utility>

#if QT_VERSION >= QT_VERSION_CHECK(6, 9, 0)
#include <QWindow>
#endif

namespace brassvale {

QRect safe_area_px(const QWidget& window) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 9, 0)
    if (const QWindow* handle = window.windowHandle()) {
        const QMargins m = handle->safeAreaMargins();
        // Margins of 40 at the top and 20 at the bottom of a 400x800 window leave a 400x740 rect
        // at (0, 40).
        if (!m.isNull()) return QRect(QPoint(0, 0), window.size()).marginsRemoved(m);
    }
#else
    (void)window;
#endif
    return {};
}

SafeAreaFeed::SafeAreaFeed(QWidget& window, std::function<void(QRect)> apply)
    : QObject(&window), window_(window), apply_(std::move(apply)) {
    window_.installEventFilter(this);
}

bool SafeAreaFeed::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &window_ && (event->type() == QEvent::Show || event->type() == QEvent::Resize))
        apply_(safe_area_px(window_));
    return QObject::eventFilter(watched, event);
}

}  // namespace brassvale

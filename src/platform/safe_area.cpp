#include "platform/safe_area.h"

#include <QWidget>
#include <QtGlobal>

#if QT_VERSION >= QT_VERSION_CHECK(6, 9, 0)
#include <QWindow>
#endif

namespace brassvale {

QRect safe_area_px(const QWidget& window) {
    const QRect whole(QPoint(0, 0), window.size());
#if QT_VERSION >= QT_VERSION_CHECK(6, 9, 0)
    if (const QWindow* handle = window.windowHandle())
        return whole.marginsRemoved(handle->safeAreaMargins());
#endif
    return whole;
}

}  // namespace brassvale

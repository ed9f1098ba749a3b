/*
 * Chooses a window's rectangle from a stored geometry blob or, failing that, from the screen's
 * free area, and writes the blob back on request. restore tries the blob first and falls back to
 * first_window_geometry, which is plain arithmetic and touches no window. save writes the same key
 * that restore reads. Both open the ini file anew for each call, so the object holds nothing but
 * its path.
 */
#include "platform/window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace brassvale {

namespace {

constexpr const char* GEOMETRY_KEY = "window/geometry";

}  // namespace

QRect first_window_geometry(const QRect& available, QSize preferred, QSize minimum) {
    const QRect room = available.marginsRemoved(WINDOW_FRAME_ROOM);
    QSize size = preferred;
    if (preferred.width() > 0 && preferred.height() > 0 &&
        (preferred.width() > room.width() || preferred.height() > room.height())) {
        // The tighter side sets one scale for both, which keeps the shape. On a 1280x720 area the
        // room is 1264x672; a preferred 1000x1344 gives min(1.264, 0.5) = 0.5, so 500x672.
        // Rounding down keeps the result from passing the room by a pixel.
        const double scale = std::min(static_cast<double>(room.width()) / preferred.width(),
                                      static_cast<double>(room.height()) / preferred.height());
        size = QSize(static_cast<int>(std::floor(preferred.width() * scale)),
                     static_cast<int>(std::floor(preferred.height() * scale)));
    }
    // Applied last, so the minimum wins over both the room and the shape. It also mends the zero
    // or negative size that comes out when the area is smaller than the margins.
    size = size.expandedTo(minimum);
    const QPoint centre = room.isValid() ? room.center() : available.center();
    QRect r(QPoint(0, 0), size);
    r.moveCenter(centre);
    return r;
}

WindowPlacement::WindowPlacement(QString path) : path_(std::move(path)) {}

QString WindowPlacement::default_path() {
    QString dir = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    if (dir.isEmpty()) dir = QStringLiteral(".");
    return dir + QStringLiteral("/window.ini");
}

bool WindowPlacement::restore(QWidget& window, QSize preferred, QSize minimum) const {
    const QSettings settings(path_, QSettings::IniFormat);
    const QByteArray kept = settings.value(QLatin1String(GEOMETRY_KEY)).toByteArray();
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    // restoreGeometry returns false for data it cannot read, which then counts as having no
    // remembered place.
    if (!kept.isEmpty() && window.restoreGeometry(kept)) {
        // The toolkit brings a place that is off every screen back onto one; a window left on
        // a bigger screen is also made to fit this one.
        if (screen && !window.isMaximized() && !window.isFullScreen()) {
            const QRect room = screen->availableGeometry().marginsRemoved(WINDOW_FRAME_ROOM);
            QRect r = window.geometry();
            r.setSize(r.size().boundedTo(room.size()).expandedTo(minimum));
            // QRect::right() is left + width - 1, hence the + 1: in a room from 8 to 1271, a
            // window 500 wide may start at 772 at most. The max keeps the upper bound from falling
            // below the lower one when the window is wider than the room, which std::clamp does
            // not allow.
            r.moveLeft(std::clamp(r.left(), room.left(),
                                  std::max(room.left(), room.right() - r.width() + 1)));
            r.moveTop(std::clamp(r.top(), room.top(),
                                 std::max(room.top(), room.bottom() - r.height() + 1)));
            if (r != window.geometry()) window.setGeometry(r);
        }
        return true;
    }
    if (!screen) {
        // With no screen to measure, only the size is set and the position is left alone.
        window.resize(preferred);
        return false;
    }
    window.setGeometry(first_window_geometry(screen->availableGeometry(), preferred, minimum));
    return false;
}

void WindowPlacement::save(const QWidget& window) const {
    QSettings settings(path_, QSettings::IniFormat);
    settings.setValue(QLatin1String(GEOMETRY_KEY), window.saveGeometry());
    settings.sync();
}

}  // namespace brassvale

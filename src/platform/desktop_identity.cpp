/*
 * Gives Qt the application's desktop entry name and, in a separate call, a window icon built from
 * pictures of 32, 64 and 128 pixels.
 */
#include "platform/desktop_identity.h"

#include <QGuiApplication>
#include <QIcon>

#include "brassvale_version.h"

namespace brassvale {

void set_desktop_identity() {
    QGuiApplication::setDesktopFileName(QStringLiteral(BRASSVALE_APP_ID));
}

void set_window_icon() {
    QIcon icon;
    for (const int size : {32, 64, 128})
        icon.addFile(QStringLiteral(":/icon/%1.png").arg(size), QSize(size, size));
    QGuiApplication::setWindowIcon(icon);
}

}  // namespace brassvale

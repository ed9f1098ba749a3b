#include "platform/qt_host.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QGuiApplication>
#include <QStandardPaths>

#include <chrono>

namespace brassvale {

void QtHost::set_application_names() {
    // No organization name: Qt would put it in the path as a second folder.
    QCoreApplication::setOrganizationName(QString());
    QCoreApplication::setApplicationName(QStringLiteral("brassvale"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Brassvale"));
}

double QtHost::unix_time() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration<double>(now).count();
}

LocalTime QtHost::local_time() {
    const QDateTime now = QDateTime::currentDateTime();
    const QDate d = now.date();
    const QTime t = now.time();
    // Qt counts Monday as 1 and Sunday as 7.
    return {d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second(), d.dayOfWeek() % 7};
}

int QtHost::utc_offset_minutes() {
    return QDateTime::currentDateTime().offsetFromUtc() / 60;
}

std::filesystem::path QtHost::data_dir() {
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // Without a home directory Qt names nothing; keep the save beside the program's work.
    if (dir.isEmpty()) return std::filesystem::current_path() / "brassvale-data";
    return std::filesystem::path(QFile::encodeName(dir).toStdString());
}

void QtHost::set_auto_quit(bool on) {
    QGuiApplication::setQuitOnLastWindowClosed(on);
}

void QtHost::quit() {
    // Queued: the save and the rest of this frame finish first, and a quit asked for before the
    // event loop runs still takes effect once it does. exit() rather than quit(): quit() first
    // asks every window to close, and the game's window answers a close request by saving and
    // quitting again.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

}  // namespace brassvale

#pragma once
// Buses for the D-Bus tests: a private dbus-daemon of the test's own, so that no test needs or
// touches the desktop's, and a "bus" that takes connections and never says a word.

#include <QDBusConnection>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <vector>

namespace brassvale::testing {

class PrivateBus {
  public:
    PrivateBus() {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty()) return;
        process_.start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                QStringLiteral("--print-address=1")});
        if (!process_.waitForStarted(5000)) return;
        if (!process_.waitForReadyRead(5000)) return;
        address_ = QString::fromUtf8(process_.readLine()).trimmed();
    }
    ~PrivateBus() {
        for (const QString& name : names_)
            QDBusConnection::disconnectFromBus(name);
        process_.kill();
        process_.waitForFinished(5000);
    }
    bool ok() const { return !address_.isEmpty(); }
    const QString& address() const { return address_; }
    QDBusConnection connect(const QString& name) {
        names_.push_back(name);
        return QDBusConnection::connectToBus(address_, name);
    }

  private:
    QProcess process_;
    QString address_;
    std::vector<QString> names_;
};

// A listening socket nobody ever serves: connecting succeeds, and then nothing comes back.
class SilentBus {
  public:
    SilentBus() {
        path_ = dir_.filePath(QStringLiteral("bus"));
        fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        const QByteArray p = path_.toLocal8Bit();
        if (fd_ < 0 || static_cast<size_t>(p.size()) >= sizeof addr.sun_path) return;
        std::memcpy(addr.sun_path, p.constData(), static_cast<size_t>(p.size()));
        ok_ = ::bind(fd_, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0 &&
              ::listen(fd_, 64) == 0;
    }
    ~SilentBus() {
        if (fd_ >= 0) ::close(fd_);
    }
    SilentBus(const SilentBus&) = delete;
    SilentBus& operator=(const SilentBus&) = delete;

    bool ok() const { return ok_; }
    QString address() const { return QStringLiteral("unix:path=") + path_; }

  private:
    QTemporaryDir dir_;
    QString path_;
    int fd_ = -1;
    bool ok_ = false;
};

}  // namespace brassvale::testing

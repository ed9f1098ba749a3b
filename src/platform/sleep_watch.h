#pragma once
// The machine's sleep, as logind announces it on the system bus: PrepareForSleep(true) just
// before a suspend, PrepareForSleep(false) once the machine has woken. The frame clock does not
// count the time asleep, so the game hears of it here and treats it as a pause and a resume, and
// the welcome-back report covers the night. It connects after the first frame, through a
// BusOpener; without a system bus, or without logind on it, nothing happens.

#include <QDBusConnection>
#include <QObject>

#include <functional>

namespace brassvale {

class BusOpener;

class SleepWatch : public QObject {
    Q_OBJECT

  public:
    static constexpr const char* PATH = "/org/freedesktop/login1";
    static constexpr const char* INTERFACE = "org.freedesktop.login1.Manager";
    static constexpr const char* SIGNAL = "PrepareForSleep";

    // `notify` gets true before a sleep and false after it.
    using Notify = std::function<void(bool sleeping)>;

    // Listens on the system bus once started; or on the given connection at once (tests).
    explicit SleepWatch(Notify notify, QObject* parent = nullptr);
    SleepWatch(const QDBusConnection& bus, Notify notify, QObject* parent = nullptr);

    // Connects to the system bus, without waiting for it.
    void start();

    // True once the notices can arrive.
    bool listening() const { return listening_; }

  signals:
    void listening_changed();

  private slots:
    void on_prepare_for_sleep(bool sleeping);

  private:
    void listen(const QDBusConnection& bus);

    Notify notify_;
    BusOpener* opener_ = nullptr;
    bool listening_ = false;
};

}  // namespace brassvale

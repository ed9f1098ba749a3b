#pragma once
// Keep-screen-on for Linux desktops: asks the session's screen saver (the freedesktop
// ScreenSaver service on the session bus) not to blank the screen while the setting is on, and
// lets it go when the setting goes off. It connects to the session bus only when the setting is
// on and only once start() has been called (after the first frame), through a BusOpener, so a
// bus that never answers holds up nothing; every call is asynchronous with a short timeout.
// Without a session bus, or with no screen saver on it, it does nothing.

#include <QDBusConnection>
#include <QObject>
#include <QString>

namespace brassvale {

class BusOpener;

class ScreenSaverInhibitor : public QObject {
    Q_OBJECT

  public:
    static constexpr const char* SERVICE = "org.freedesktop.ScreenSaver";
    static constexpr const char* PATH = "/org/freedesktop/ScreenSaver";
    static constexpr const char* INTERFACE = "org.freedesktop.ScreenSaver";

    // How long a call to the screen saver may take before it counts as unanswered.
    static constexpr int CALL_TIMEOUT_MS = 3000;

    // Talks to the session bus, connected when first needed after start(); or to the given
    // connection at once (tests).
    explicit ScreenSaverInhibitor(QObject* parent = nullptr);
    explicit ScreenSaverInhibitor(const QDBusConnection& bus, QObject* parent = nullptr);
    // Lets the screen saver go.
    ~ScreenSaverInhibitor() override;

    // From now on the inhibitor may connect and ask; what was wanted before is asked for now.
    void start();

    // Keeps the screen on (true) or lets it blank again (false). Repeating a state does nothing.
    void set_inhibited(bool on);

    // True while a connection to the session bus is being made.
    bool connecting() const;

    // What was last asked for.
    bool wanted() const { return wanted_; }
    // True while the screen saver holds our request.
    bool holding() const { return cookie_ != 0; }

  signals:
    // The screen saver answered a request or a release (tests wait for it).
    void settled();

  private:
    void request();
    void release();
    void connect_bus();

    QDBusConnection bus_;
    QString reason_;
    bool own_bus_ = true;  // the session bus, connected here, rather than one handed in
    bool started_ = false;
    BusOpener* opener_ = nullptr;
    bool wanted_ = false;
    bool asking_ = false;  // a request is on its way
    uint cookie_ = 0;      // the screen saver's receipt; 0 when nothing is held
};

}  // namespace brassvale

#pragma once
// Keep-screen-on for Linux desktops: asks the session's screen saver (the freedesktop
// ScreenSaver service on the session bus) not to blank the screen while the setting is on, and
// lets it go when the setting goes off. Without a session bus, or with no screen saver on it,
// it does nothing.

#include <QDBusConnection>
#include <QObject>
#include <QString>

namespace brassvale {

class ScreenSaverInhibitor : public QObject {
    Q_OBJECT

  public:
    static constexpr const char* SERVICE = "org.freedesktop.ScreenSaver";
    static constexpr const char* PATH = "/org/freedesktop/ScreenSaver";
    static constexpr const char* INTERFACE = "org.freedesktop.ScreenSaver";

    // Talks to the session bus, or to the given connection (tests).
    explicit ScreenSaverInhibitor(QObject* parent = nullptr);
    explicit ScreenSaverInhibitor(const QDBusConnection& bus, QObject* parent = nullptr);
    // Lets the screen saver go.
    ~ScreenSaverInhibitor() override;

    // Keeps the screen on (true) or lets it blank again (false). Repeating a state does nothing.
    void set_inhibited(bool on);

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

    QDBusConnection bus_;
    QString reason_;
    bool wanted_ = false;
    bool asking_ = false;  // a request is on its way
    uint cookie_ = 0;      // the screen saver's receipt; 0 when nothing is held
};

}  // namespace brassvale

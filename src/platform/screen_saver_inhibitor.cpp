/*
 * Keeps what the game wants (wanted_) apart from what the screen saver has granted (cookie_), and
 * brings the second in line with the first through D-Bus calls that do not block. A wish made
 * before start(), or before the bus is connected, is only recorded; start() and the opener's
 * callback send the request later. A wish that changes while a request is in flight is settled
 * when the reply comes.
 */
#include "platform/screen_saver_inhibitor.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

#include "platform/bus_opener.h"

namespace brassvale {

ScreenSaverInhibitor::ScreenSaverInhibitor(QObject* parent)
    : QObject(parent),
      bus_(QString()),
      reason_(QStringLiteral("Keep screen on is switched on")),
      own_bus_(true) {}

ScreenSaverInhibitor::ScreenSaverInhibitor(const QDBusConnection& bus, QObject* parent)
    : QObject(parent),
      bus_(bus),
      reason_(QStringLiteral("Keep screen on is switched on")),
      own_bus_(false),
      started_(true) {}

ScreenSaverInhibitor::~ScreenSaverInhibitor() {
    wanted_ = false;
    release();
}

void ScreenSaverInhibitor::set_inhibited(bool on) {
    if (on == wanted_) return;
    wanted_ = on;
    if (on)
        request();
    else
        release();
}

void ScreenSaverInhibitor::start() {
    if (started_) return;
    started_ = true;
    if (wanted_) request();
}

bool ScreenSaverInhibitor::connecting() const {
    return opener_ != nullptr && opener_->opening();
}

void ScreenSaverInhibitor::connect_bus() {
    if (!own_bus_ || connecting()) return;
    // A bus that did not answer last time is tried afresh.
    delete opener_;
    opener_ = new BusOpener(BusOpener::Bus::session, this);
    opener_->open([this](const QDBusConnection& bus) {
        bus_ = bus;
        if (wanted_) request();
    });
}

void ScreenSaverInhibitor::request() {
    // At most one request is in flight and one cookie held: a second Inhibit would bring a cookie
    // that overwrites the first, which could then no longer be given back.
    if (!started_ || asking_ || cookie_ != 0) return;
    if (!bus_.isConnected()) {
        connect_bus();
        return;
    }
    QString app = QCoreApplication::applicationName();
    if (app.isEmpty()) app = QStringLiteral("brassvale");
    QDBusMessage call =
        QDBusMessage::createMethodCall(SERVICE, PATH, INTERFACE, QStringLiteral("Inhibit"));
    call << app << reason_;
    // Asynchronous: a screen saver that is slow to answer must not hold up a frame.
    asking_ = true;
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call, CALL_TIMEOUT_MS), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        asking_ = false;
        const QDBusPendingReply<uint> reply = *w;
        // An error leaves the cookie at 0, so the next switch from off to on asks again.
        if (!reply.isError()) cookie_ = reply.value();
        // The setting may have changed while the request was on its way.
        if (!wanted_) release();
        emit settled();
    });
}

void ScreenSaverInhibitor::release() {
    // While a request is in flight the cookie is still 0 and this returns; the reply handler calls
    // it again once the cookie is known.
    if (cookie_ == 0 || !bus_.isConnected()) return;
    QDBusMessage call =
        QDBusMessage::createMethodCall(SERVICE, PATH, INTERFACE, QStringLiteral("UnInhibit"));
    call << cookie_;
    cookie_ = 0;
    bus_.call(call, QDBus::NoBlock);
}

}  // namespace brassvale

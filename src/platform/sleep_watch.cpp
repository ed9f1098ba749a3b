#include "platform/sleep_watch.h"

#include <utility>

#include "platform/bus_opener.h"

namespace brassvale {

SleepWatch::SleepWatch(Notify notify, QObject* parent)
    : QObject(parent), notify_(std::move(notify)) {}

SleepWatch::SleepWatch(const QDBusConnection& bus, Notify notify, QObject* parent)
    : QObject(parent), notify_(std::move(notify)) {
    listen(bus);
}

void SleepWatch::start() {
    if (opener_ != nullptr || listening_) return;
    opener_ = new BusOpener(BusOpener::Bus::system, this);
    opener_->open([this](const QDBusConnection& bus) { listen(bus); });
}

void SleepWatch::listen(const QDBusConnection& bus) {
    // Any sender: naming logind's service would make the toolkit look its owner up with a call
    // that blocks. A notice from someone else could only make the game save and pay for time
    // that really passed.
    QDBusConnection connection(bus);
    listening_ = connection.connect(QString(), PATH, INTERFACE, SIGNAL, this,
                                    SLOT(on_prepare_for_sleep(bool)));
    if (listening_) emit listening_changed();
}

void SleepWatch::on_prepare_for_sleep(bool sleeping) {
    notify_(sleeping);
}

}  // namespace brassvale

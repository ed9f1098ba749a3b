/*
 * Opens a D-Bus connection on a detached helper thread and hands it to the opener's thread. open()
 * starts the helper, which probes the address, connects if that makes sense and posts the result
 * as a queued call. Opener and helper meet only in a Shared block, so either may end first.
 */
#include "platform/bus_opener.h"

#include <QMetaObject>

#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/bus_probe.h"

namespace brassvale {

std::atomic<int> BusOpener::helpers_out_{0};

// Held by both the opener and the helper, and freed by the last of them. The address is set before
// the helper starts, so it is read without the lock.
struct BusOpener::Shared {
    std::mutex mutex;
    BusOpener* owner = nullptr;  // null once the opener is gone
    std::string address;
    bool started = false;
    bool done = false;
};

namespace {

std::string address_of(BusOpener::Bus bus) {
    return bus == BusOpener::Bus::session ? session_bus_address() : system_bus_address();
}

QString connection_name() {
    // Qt finds connections by name, so each needs its own; helpers may draw numbers at the same
    // time.
    static std::atomic<int> serial{0};
    return QStringLiteral("brassvale-bus-%1").arg(serial++);
}

}  // namespace

BusOpener::BusOpener(Bus bus, QObject* parent) : QObject(parent), shared_(new Shared) {
    shared_->owner = this;
    shared_->address = address_of(bus);
}

BusOpener::BusOpener(const QString& address, QObject* parent)
    : QObject(parent), shared_(new Shared) {
    shared_->owner = this;
    shared_->address = address.toStdString();
}

BusOpener::~BusOpener() {
    std::lock_guard lock(shared_->mutex);
    shared_->owner = nullptr;
}

bool BusOpener::opening() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->started && !shared_->done;
}

void BusOpener::open(Ready ready) {
    {
        std::lock_guard lock(shared_->mutex);
        if (shared_->started) return;
        shared_->started = true;
        if (shared_->address.empty()) {
            shared_->done = true;
            return;
        }
    }
    auto work = [shared = shared_, ready = std::move(ready)] {
        const BusProbe probe = probe_bus(shared->address, PROBE_LIMIT);
        QDBusConnection bus(QString{});
        const QString name = connection_name();
        if (probe.answer == BusAnswer::answers || probe.answer == BusAnswer::untestable)
            bus = QDBusConnection::connectToBus(QString::fromStdString(probe.address), name);
        // Locked only after the slow work, so opening() and the destructor never wait for the bus.
        std::lock_guard lock(shared->mutex);
        shared->done = true;
        if (shared->owner != nullptr && bus.isConnected()) {
            // Queued under the lock: the opener cannot go away before the call is posted, and a
            // posted call dies with it.
            QMetaObject::invokeMethod(
                shared->owner, [ready, bus] { ready(bus); }, Qt::QueuedConnection);
        } else if (bus.isConnected()) {
            // Qt keeps a named connection open until it is disconnected by name.
            QDBusConnection::disconnectFromBus(name);
        }
        --helpers_out_;
    };
    // Counted before the thread exists, or a quick helper could take the count below zero.
    ++helpers_out_;
    try {
        std::thread(std::move(work)).detach();
    } catch (const std::system_error&) {
        --helpers_out_;
        std::lock_guard lock(shared_->mutex);
        shared_->done = true;  // no thread to be had: no bus, as without one
    }
}

}  // namespace brassvale

#include "platform/session_bus_check.h"

#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

#include "platform/bus_probe.h"

namespace brassvale {

struct SessionBusCheck::Shared {
    std::mutex mutex;
    std::condition_variable answered;
    bool done = false;
    BusAnswer answer = BusAnswer::absent;
};

SessionBusCheck::SessionBusCheck()
    : shared_(std::make_shared<Shared>()), started_(std::chrono::steady_clock::now()) {
    const std::string address = session_bus_address();  // read here: the thread reads no env
    if (address.empty()) {
        shared_->done = true;
        nowhere_ = true;
        return;
    }
    try {
        std::thread([shared = shared_, address] {
            const BusAnswer answer = probe_bus(address, LIMIT).answer;
            std::lock_guard lock(shared->mutex);
            shared->answer = answer;
            shared->done = true;
            shared->answered.notify_all();
        }).detach();
    } catch (const std::system_error&) {
        shared_->done = true;
        shared_->answer = BusAnswer::untestable;  // leave the bus to the toolkit, as before
    }
}

SessionBusCheck::~SessionBusCheck() = default;

bool SessionBusCheck::settle() {
    if (nowhere_) {
        // No bus to be found: libdbus would start one of its own, forking a helper from the
        // toolkit's bus thread while the main thread waits on it, and that wait could last for
        // ever. A bus made for this program alone holds none of the services it would ask for.
        ::setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
        return true;
    }
    BusAnswer answer = BusAnswer::silent;
    {
        std::unique_lock lock(shared_->mutex);
        if (shared_->answered.wait_until(lock, started_ + LIMIT, [this] { return shared_->done; }))
            answer = shared_->answer;
    }
    if (answer != BusAnswer::silent) return true;
    // An address of no transport at all: libdbus refuses it at once, where it would otherwise
    // try the silent bus again, or start a bus of its own.
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
    return false;
}

}  // namespace brassvale

#pragma once
// Whether a D-Bus bus answers at all, asked without the toolkit: a bus that accepts a connection
// and then never says a word would otherwise hold whoever connects to it for many seconds. The
// probe connects to the bus's socket and sends the opening of the authentication; any reply
// line within the limit means the bus is alive.

#include <chrono>
#include <string>

namespace brassvale {

// The addresses libdbus would connect to, from the environment: $DBUS_SESSION_BUS_ADDRESS, or
// the session's socket in $XDG_RUNTIME_DIR when it exists; $DBUS_SYSTEM_BUS_ADDRESS, or the
// system's standard socket. "" when there is none.
std::string session_bus_address();
std::string system_bus_address();

enum class BusAnswer {
    answers,    // replied in time: the address that did is given back
    silent,     // took the connection but said nothing in time, or hung up
    absent,     // nothing to connect to
    untestable  // only transports the probe does not speak (tcp, launchd, ...)
};

struct BusProbe {
    BusAnswer answer = BusAnswer::absent;
    std::string address;  // the single address that answered, or the untestable list
};

// Tries each address of the ';'-separated list in turn, up to `limit` for each. Blocks: run it
// off the main thread.
BusProbe probe_bus(const std::string& addresses, std::chrono::milliseconds limit);

}  // namespace brassvale

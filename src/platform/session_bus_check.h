#pragma once
// Whether the session bus answers, found out while the program starts. The toolkit's own users of
// the session bus (the accessibility bridge, made when the first widget gets its text) connect on
// the main thread and wait as long as the bus takes: a bus that accepts the connection and never
// answers kept the window from opening for minutes. The bus is probed on a thread of its own
// from the start of main(); if it has not answered by the time the screen is built, the session
// bus is switched off for this run, so that every later connection to it fails at once, as on a
// machine without one. Where no session bus is to be found at all it is switched off too, rather
// than left to libdbus to start one of its own.

#include <chrono>
#include <memory>

namespace brassvale {

class SessionBusCheck {
  public:
    // How long after construction settle() waits for the answer at most.
    static constexpr std::chrono::milliseconds LIMIT{1000};

    // Starts the probe.
    SessionBusCheck();
    ~SessionBusCheck();
    SessionBusCheck(const SessionBusCheck&) = delete;
    SessionBusCheck& operator=(const SessionBusCheck&) = delete;

    // Waits for the answer until LIMIT has passed since construction; false, and the session bus
    // switched off, when the bus did not answer. With no bus to be found, it is switched off
    // and the answer is true. Call it before anything connects to the session bus, while no
    // other thread reads the environment.
    bool settle();

  private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
    std::chrono::steady_clock::time_point started_;
    bool nowhere_ = false;  // no address in the environment and no bus in the runtime folder
};

}  // namespace brassvale

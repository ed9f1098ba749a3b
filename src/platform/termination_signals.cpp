/*
 * Carries termination signals out of the signal handler into ordinary code through a pipe: the
 * handler writes the signal number as one byte, and a ReadWatch on the other end has the callback
 * run for each byte on this object's thread. The pipe is made before the handlers go in and closed
 * after they are taken out, since a signal may arrive at any moment between.
 */
#include "platform/termination_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <utility>

#include "platform/read_watch.h"

namespace brassvale {
namespace {

constexpr std::array<int, 3> SIGNALS = {SIGTERM, SIGINT, SIGHUP};

// Written by the handler, so a plain global that is set before the handlers go in.
volatile sig_atomic_t write_fd = -1;
std::array<struct sigaction, SIGNALS.size()> previous{};

extern "C" void on_termination_signal(int signo) {
    const int saved_errno = errno;
    const unsigned char byte = static_cast<unsigned char>(signo);
    // A full pipe means a request is already waiting; losing this byte changes nothing.
    [[maybe_unused]] const ssize_t n = ::write(write_fd, &byte, 1);
    // The interrupted code may be about to read errno, which write() can change.
    errno = saved_errno;
}

}  // namespace

TerminationSignals::TerminationSignals(std::function<void(int)> on_signal, QObject* parent)
    : QObject(parent), on_signal_(std::move(on_signal)) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return;
    read_fd_ = fds[0];
    write_fd = fds[1];
    watch_ = std::make_unique<ReadWatch>(read_fd_, this, [this] { on_readable(); });

    struct sigaction action {};
    action.sa_handler = on_termination_signal;
    sigemptyset(&action.sa_mask);
    // SA_RESETHAND makes each handler work once: a second SIGTERM meets the default action and
    // ends a process that hangs.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    for (size_t i = 0; i < SIGNALS.size(); ++i)
        ::sigaction(SIGNALS[i], &action, &previous[i]);
    installed_ = true;
}

TerminationSignals::~TerminationSignals() {
    if (!installed_) return;
    for (size_t i = 0; i < SIGNALS.size(); ++i)
        ::sigaction(SIGNALS[i], &previous[i], nullptr);
    watch_.reset();
    ::close(write_fd);
    write_fd = -1;
    ::close(read_fd_);
}

void TerminationSignals::on_readable() {
    std::array<unsigned char, 16> bytes{};
    ssize_t n = 0;
    // The pipe is non-blocking, so once emptied it returns -1 and the loop ends.
    while ((n = ::read(read_fd_, bytes.data(), bytes.size())) > 0) {
        for (ssize_t i = 0; i < n; ++i)
            on_signal_(bytes[static_cast<size_t>(i)]);
    }
}

}  // namespace brassvale

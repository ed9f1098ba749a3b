/*
 * Finds the bus addresses in the environment and tests whether one is alive, over non-blocking
 * Unix sockets. probe_bus() splits the list at ';', has unix_socket_of() turn each entry into a
 * socket name and passes that to ask(), which connects, sends the opening of the authentication
 * and waits for a reply. The first address that answers ends the search; failing that, silent
 * outranks untestable, and untestable outranks absent.
 */
#include "platform/bus_probe.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

namespace brassvale {
namespace {

using Clock = std::chrono::steady_clock;

std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

// "%2f" and the like, as D-Bus addresses escape their values.
std::string unescape(std::string_view v) {
    std::string out;
    for (size_t i = 0; i < v.size(); ++i) {
        // Two characters must follow the '%' and be read as hex: "%2f" becomes '/', while "%zz" or
        // a '%' too near the end is kept as it stands.
        if (v[i] == '%' && i + 2 < v.size()) {
            const std::string hex(v.substr(i + 1, 2));
            char* end = nullptr;
            const long c = std::strtol(hex.c_str(), &end, 16);
            if (end == hex.c_str() + 2) {
                out += static_cast<char>(c);
                i += 2;
                continue;
            }
        }
        out += v[i];
    }
    return out;
}

struct UnixAddress {
    std::string path;
    bool abstract = false;
};

// The socket of one "unix:path=..." or "unix:abstract=..." address; nothing for others.
std::optional<UnixAddress> unix_socket_of(std::string_view address) {
    if (!address.starts_with("unix:")) return std::nullopt;
    address.remove_prefix(5);
    while (!address.empty()) {
        const size_t comma = address.find(',');
        const std::string_view pair = address.substr(0, comma);
        if (pair.starts_with("path=")) return UnixAddress{unescape(pair.substr(5)), false};
        if (pair.starts_with("abstract=")) return UnixAddress{unescape(pair.substr(9)), true};
        // Without this stop, npos + 1 would wrap to 0, nothing would be removed and the loop would
        // never end.
        if (comma == std::string_view::npos) break;
        address.remove_prefix(comma + 1);
    }
    return std::nullopt;
}

// Owns one descriptor, so that every return from ask() closes it. Copies are barred, as two owners
// would close the same descriptor twice.
class Socket {
  public:
    Socket() : fd_(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0)) {}
    ~Socket() {
        if (fd_ >= 0) ::close(fd_);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int fd() const { return fd_; }

  private:
    int fd_;
};

// Waits for `events` on fd until the deadline; false on timeout or error.
bool wait_for(int fd, short events, Clock::time_point deadline) {
    for (;;) {
        // Worked out anew on each pass, so a poll interrupted by a signal goes on with the time
        // left and not the full wait.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return false;
        pollfd p{fd, events, 0};
        const int n = ::poll(&p, 1, static_cast<int>(left.count()));
        if (n > 0) return (p.revents & events) != 0;
        if (n < 0 && errno != EINTR) return false;
    }
}

BusAnswer ask(const UnixAddress& where, std::chrono::milliseconds limit) {
    Socket s;
    if (s.fd() < 0) return BusAnswer::absent;
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const size_t offset = where.abstract ? 1 : 0;  // an abstract name starts with a NUL
    if (where.path.empty() || where.path.size() + offset >= sizeof addr.sun_path)
        return BusAnswer::absent;
    std::memcpy(addr.sun_path + offset, where.path.data(), where.path.size());
    // An abstract name is compared by its length, so only the NUL in front and the name count: 1 +
    // 3 for "abc". A file path counts its closing NUL instead: 8 + 1 for "/run/bus".
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset +
                                               where.path.size() + (where.abstract ? 0 : 1));
    // One deadline covers connecting, sending and reading, so a bus that trickles out its reply
    // cannot stretch the limit.
    const Clock::time_point deadline = Clock::now() + limit;
    if (::connect(s.fd(), reinterpret_cast<const sockaddr*>(&addr), length) != 0) {
        if (errno != EINPROGRESS && errno != EAGAIN) return BusAnswer::absent;
        if (!wait_for(s.fd(), POLLOUT, deadline)) return BusAnswer::silent;
        // Writable only means that the connection attempt has ended; SO_ERROR tells how.
        int error = 0;
        socklen_t size = sizeof error;
        if (::getsockopt(s.fd(), SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0)
            return BusAnswer::absent;
    }
    // The credentials byte, then the first line of the EXTERNAL mechanism: our uid in hex digits
    // of its decimal text. Whatever the bus replies (OK, REJECTED, ERROR) shows it is alive.
    std::string hello("\0AUTH EXTERNAL ", 15);
    // Uid 1000 is the text "1000" and goes out as "31303030".
    for (const char c : std::to_string(::getuid())) {
        static const char digits[] = "0123456789abcdef";
        hello += digits[(c >> 4) & 0xf];
        hello += digits[c & 0xf];
    }
    hello += "\r\n";
    for (std::string_view rest(hello); !rest.empty();) {
        // MSG_NOSIGNAL makes writing to a closed socket an error instead of a SIGPIPE, which could
        // end the program. A call may send only part, hence the loop.
        const ssize_t n = ::send(s.fd(), rest.data(), rest.size(), MSG_NOSIGNAL);
        if (n > 0) {
            rest.remove_prefix(static_cast<size_t>(n));
        } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            if (!wait_for(s.fd(), POLLOUT, deadline)) return BusAnswer::silent;
        } else {
            return BusAnswer::silent;
        }
    }
    std::string reply;
    // The reply is gathered across reads, so a line end split between two of them is still found.
    while (reply.find("\r\n") == std::string::npos) {
        if (!wait_for(s.fd(), POLLIN, deadline)) return BusAnswer::silent;
        char buffer[256];
        const ssize_t n = ::recv(s.fd(), buffer, sizeof buffer, 0);
        if (n == 0) return BusAnswer::silent;  // hung up on us
        if (n < 0) {
            if (errno == EAGAIN || errno == EINTR) continue;
            return BusAnswer::silent;
        }
        reply.append(buffer, static_cast<size_t>(n));
        if (reply.size() > 4096) break;
    }
    return BusAnswer::answers;
}

}  // namespace

std::string session_bus_address() {
    if (std::string a = env("DBUS_SESSION_BUS_ADDRESS"); !a.empty()) return a;
    const std::string runtime = env("XDG_RUNTIME_DIR");
    struct stat info {};
    if (!runtime.empty() && ::stat((runtime + "/bus").c_str(), &info) == 0 &&
        S_ISSOCK(info.st_mode)) {
        return "unix:path=" + runtime + "/bus";
    }
    return "";
}

std::string system_bus_address() {
    if (std::string a = env("DBUS_SYSTEM_BUS_ADDRESS"); !a.empty()) return a;
    return "unix:path=/var/run/dbus/system_bus_socket";
}

BusProbe probe_bus(const std::string& addresses, std::chrono::milliseconds limit) {
    BusProbe result;
    bool untestable = false;
    std::string_view rest(addresses);
    while (!rest.empty()) {
        const size_t semicolon = rest.find(';');
        const std::string_view one = rest.substr(0, semicolon);
        rest =
            semicolon == std::string_view::npos ? std::string_view() : rest.substr(semicolon + 1);
        if (one.empty()) continue;
        const std::optional<UnixAddress> where = unix_socket_of(one);
        if (!where) {
            untestable = true;
            continue;
        }
        const BusAnswer answer = ask(*where, limit);
        if (answer == BusAnswer::answers) return {answer, std::string(one)};
        if (answer == BusAnswer::silent) result.answer = BusAnswer::silent;
    }
    // The whole list goes back, since no single entry was proved: "tcp:host=a;unix:path=/gone"
    // returns both when the socket is absent. One silent address is enough to prevent this.
    if (result.answer == BusAnswer::absent && untestable) return {BusAnswer::untestable, addresses};
    return result;
}

}  // namespace brassvale

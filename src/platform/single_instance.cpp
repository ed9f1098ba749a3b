#include "platform/single_instance.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QObject>
#include <QWidget>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "platform/read_watch.h"

namespace brassvale {

namespace {

// How long a later start waits for the running copy to answer.
constexpr int ANSWER_WAIT_MS = 3000;
constexpr char RAISE_ANSWER[] = "ok\n";
constexpr size_t RAISE_ANSWER_LEN = sizeof(RAISE_ANSWER) - 1;
// How old a lock file without its owner's details must be before it is taken for a crash's.
constexpr qint64 UNWRITTEN_LOCK_AGE_S = 10;

QString path_text(const std::filesystem::path& p) {
    return QFile::decodeName(QByteArray::fromStdString(p.string()));
}

// The address of an abstract local socket: a leading zero byte, then the name.
socklen_t abstract_address(const std::string& name, sockaddr_un& addr) {
    std::memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    const size_t len = std::min(name.size(), sizeof addr.sun_path - 1);
    std::memcpy(addr.sun_path + 1, name.data(), len);
    return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + len);
}

// A lock file that names no process, as a crash between making it and writing it leaves it.
// A copy that has just made its lock may not have written it yet, so only an old one counts.
bool unreadable_and_old(const QLockFile& lock) {
    qint64 pid = 0;
    QString host, app;
    if (lock.getLockInfo(&pid, &host, &app)) return false;
    const QFileInfo file(lock.fileName());
    return file.exists() &&
           file.lastModified().secsTo(QDateTime::currentDateTime()) > UNWRITTEN_LOCK_AGE_S;
}

// The user the peer of a connected local socket runs as.
bool peer_is_this_user(int fd) {
    ucred cred{};
    socklen_t len = sizeof cred;
    return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && cred.uid == getuid();
}

}  // namespace

SingleInstance::SingleInstance(std::filesystem::path data_dir) : data_dir_(std::move(data_dir)) {}

SingleInstance::~SingleInstance() {
    watch_.reset();
    if (listener_ >= 0) close(listener_);
    if (lock_) lock_->unlock();
}

QString SingleInstance::lock_path() const {
    return path_text(data_dir_ / "brassvale.lock");
}

std::string SingleInstance::socket_name() const {
    // The absolute name, so that two spellings of one folder meet on one socket.
    const QString folder = QFileInfo(path_text(data_dir_)).absoluteFilePath();
    const QByteArray digest =
        QCryptographicHash::hash(QFile::encodeName(folder), QCryptographicHash::Sha256).toHex();
    return "brassvale-" + std::to_string(getuid()) + "-" + digest.left(32).toStdString();
}

SingleInstance::Claim SingleInstance::claim() {
    std::error_code ignored;
    std::filesystem::create_directories(data_dir_, ignored);
    lock_ = std::make_unique<QLockFile>(lock_path());
    // A running game's lock never grows stale with age, only when its process is gone.
    lock_->setStaleLockTime(0);
    bool ours = lock_->tryLock(0);
    if (!ours && lock_->error() == QLockFile::LockFailedError && unreadable_and_old(*lock_)) {
        lock_->removeStaleLockFile();
        ours = lock_->tryLock(0);
    }
    if (ours) {
        listen();
        return Claim::Ours;
    }
    const QLockFile::LockError error = lock_->error();
    lock_.reset();
    if (error != QLockFile::LockFailedError) return Claim::Unguarded;
    return ask_holder_to_raise() ? Claim::HandedOver : Claim::HeldElsewhere;
}

std::optional<int> SingleInstance::claim_or_explain() {
    switch (claim()) {
        case Claim::Ours:
            return std::nullopt;
        case Claim::HandedOver:
            std::printf(
                "Brassvale is already running; its window has been brought to the front.\n");
            return 0;
        case Claim::HeldElsewhere:
            std::fprintf(stderr,
                         "Brassvale is already running with the save in %s; switch to that "
                         "window or close it before starting the game again.\n",
                         data_dir_.c_str());
            return 1;
        case Claim::Unguarded:
            std::fprintf(stderr,
                         "brassvale: cannot make the lock file %s; starting without the guard "
                         "against a second copy.\n",
                         QFile::encodeName(lock_path()).constData());
            return std::nullopt;
    }
    return std::nullopt;
}

void SingleInstance::listen() {
    // Without the socket the game still runs alone; a later start then says so instead.
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return;
    sockaddr_un addr;
    const socklen_t len = abstract_address(socket_name(), addr);
    if (bind(fd, reinterpret_cast<const sockaddr*>(&addr), len) != 0 || ::listen(fd, 4) != 0) {
        close(fd);
        return;
    }
    listener_ = fd;
    answers_on_ = std::make_unique<QObject>();
    watch_ = std::make_unique<ReadWatch>(fd, answers_on_.get(), [this] { answer(); });
}

// Each connection is a later start asking for the window; the answer tells it the request
// arrived, so that it can end quietly.
void SingleInstance::answer() {
    for (;;) {
        const int peer = accept4(listener_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (peer < 0) return;
        if (peer_is_this_user(peer)) {
            if (raise_) raise_();
            // A few bytes into a fresh socket's empty buffer: the write cannot block.
            [[maybe_unused]] const ssize_t sent =
                send(peer, RAISE_ANSWER, RAISE_ANSWER_LEN, MSG_NOSIGNAL);
        }
        close(peer);
    }
}

bool SingleInstance::ask_holder_to_raise() const {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    sockaddr_un addr;
    const socklen_t len = abstract_address(socket_name(), addr);
    std::string reply;
    if (connect(fd, reinterpret_cast<const sockaddr*>(&addr), len) == 0) {
        pollfd p{fd, POLLIN, 0};
        char buf[16];
        while (reply.size() < RAISE_ANSWER_LEN && poll(&p, 1, ANSWER_WAIT_MS) > 0) {
            const ssize_t n = recv(fd, buf, sizeof buf, 0);
            if (n <= 0) break;
            reply.append(buf, static_cast<size_t>(n));
        }
    }
    close(fd);
    return reply == RAISE_ANSWER;
}

void bring_to_front(QWidget& window) {
    window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.show();
    window.raise();
    window.activateWindow();
}

}  // namespace brassvale

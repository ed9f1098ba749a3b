#include "platform/read_watch.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <QMetaObject>
#include <QObject>
#include <QSocketNotifier>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace brassvale {

struct ReadWatch::Entry {
    int fd = -1;
    QObject* context = nullptr;  // outlives the watch
    std::function<void()> ready;
    // Under the watcher's lock: the watch still lives; fd is polled (false from a readiness
    // until `ready` has run).
    bool alive = true;
    bool armed = true;
    std::unique_ptr<QSocketNotifier> fallback;  // when no thread watches
};

namespace {

// The one thread that watches every descriptor, started with the first watch and stopped when
// the program ends. It sleeps in poll() until a descriptor is readable or the set changes.
class Watcher {
  public:
    // Null when no thread could be started.
    static Watcher* get() {
        static const std::unique_ptr<Watcher> watcher = start();
        return watcher.get();
    }

    ~Watcher() {
        if (thread_.joinable()) {
            {
                std::lock_guard lock(mutex_);
                stopping_ = true;
            }
            wake();
            thread_.join();
        }
        ::close(wake_fd_);
    }

    void add(std::shared_ptr<ReadWatch::Entry> entry) {
        {
            std::lock_guard lock(mutex_);
            entries_.push_back(std::move(entry));
        }
        wake();
    }

    void remove(ReadWatch::Entry& entry) {
        {
            std::lock_guard lock(mutex_);
            entry.alive = false;
            std::erase_if(entries_, [&](const auto& e) { return e.get() == &entry; });
        }
        wake();
    }

    bool alive(const ReadWatch::Entry& entry) {
        std::lock_guard lock(mutex_);
        return entry.alive;
    }

    void rearm(ReadWatch::Entry& entry) {
        {
            std::lock_guard lock(mutex_);
            if (!entry.alive) return;
            entry.armed = true;
        }
        wake();
    }

  private:
    explicit Watcher(int wake_fd) : wake_fd_(wake_fd) {}

    static std::unique_ptr<Watcher> start() {
        const int fd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        if (fd < 0) return nullptr;
        std::unique_ptr<Watcher> w(new Watcher(fd));
        try {
            w->thread_ = std::thread([p = w.get()] { p->run(); });
        } catch (const std::system_error&) {
            return nullptr;
        }
        return w;
    }

    void wake() {
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = ::write(wake_fd_, &one, sizeof one);
    }

    void run() {
        std::vector<pollfd> fds;
        std::vector<std::shared_ptr<ReadWatch::Entry>> polled;
        for (;;) {
            fds.assign(1, pollfd{wake_fd_, POLLIN, 0});
            polled.clear();
            {
                std::lock_guard lock(mutex_);
                if (stopping_) return;
                for (const auto& e : entries_) {
                    if (!e->armed) continue;
                    fds.push_back(pollfd{e->fd, POLLIN, 0});
                    polled.push_back(e);
                }
            }
            if (::poll(fds.data(), fds.size(), -1) < 0) {
                // A signal; or out of memory, which a moment may mend.
                if (errno != EINTR) std::this_thread::sleep_for(std::chrono::milliseconds(10));
                continue;
            }
            if (fds[0].revents != 0) {
                uint64_t count = 0;
                [[maybe_unused]] const ssize_t n = ::read(wake_fd_, &count, sizeof count);
            }
            std::lock_guard lock(mutex_);
            for (size_t i = 1; i < fds.size(); ++i) {
                const std::shared_ptr<ReadWatch::Entry>& e = polled[i - 1];
                if (fds[i].revents == 0 || !e->alive || !e->armed) continue;
                e->armed = false;
                // A descriptor closed under the watch would be reported on every poll: it is
                // left unwatched instead.
                if ((fds[i].revents & POLLNVAL) != 0) continue;
                // Posted while the watch is known to live, so its context does too.
                QMetaObject::invokeMethod(
                    e->context,
                    [this, e] {
                        if (!alive(*e)) return;
                        e->ready();
                        rearm(*e);
                    },
                    Qt::QueuedConnection);
            }
        }
    }

    std::mutex mutex_;
    std::vector<std::shared_ptr<ReadWatch::Entry>> entries_;
    bool stopping_ = false;
    const int wake_fd_;
    std::thread thread_;
};

}  // namespace

ReadWatch::ReadWatch(int fd, QObject* context, std::function<void()> ready)
    : entry_(std::make_shared<Entry>()) {
    entry_->fd = fd;
    entry_->context = context;
    entry_->ready = std::move(ready);
    if (Watcher* watcher = Watcher::get()) {
        watcher->add(entry_);
        return;
    }
    entry_->fallback = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    QObject::connect(entry_->fallback.get(), &QSocketNotifier::activated, context,
                     [e = entry_.get()] { e->ready(); });
}

ReadWatch::~ReadWatch() {
    if (entry_->fallback) {
        entry_->fallback.reset();
        return;
    }
    Watcher::get()->remove(*entry_);
}

bool ReadWatch::on_own_thread() const {
    return !entry_->fallback;
}

}  // namespace brassvale

#pragma once
// A typed observer list: every handler runs at once, in connection order.
//
// Handlers may connect and disconnect handlers, themselves included, while the signal runs them:
// a handler is never moved or destroyed while it runs. connect returns a Connection that can
// disconnect it later; dropping that handle leaves the handler connected, while a
// ScopedConnection disconnects it when it goes. Either handle may outlive its signal.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace brassvale {

namespace signal_detail {

// What a Connection reaches of its signal: the signal's way to drop one handler by number.
class Core {
  public:
    virtual ~Core() = default;
    virtual void disconnect(uint64_t id) = 0;
    virtual bool connected(uint64_t id) const = 0;
};

}  // namespace signal_detail

// A handle on one connected handler. Copyable; destroying it does nothing.
class Connection {
  public:
    Connection() = default;

    // Stops the handler: it is not run again, not even later in a signal that is running now.
    // Does nothing when it is already disconnected or its signal is gone.
    void disconnect() {
        if (const auto core = core_.lock()) core->disconnect(id_);
        core_.reset();
    }

    bool connected() const {
        const auto core = core_.lock();
        return core && core->connected(id_);
    }

  private:
    template <typename...>
    friend class Signal;
    Connection(std::weak_ptr<signal_detail::Core> core, uint64_t id)
        : core_(std::move(core)), id_(id) {}

    std::weak_ptr<signal_detail::Core> core_;
    uint64_t id_ = 0;
};

// Owns a connection and disconnects it when destroyed or given another one. Move-only.
class ScopedConnection {
  public:
    ScopedConnection() = default;
    ScopedConnection(Connection c) : c_(std::move(c)) {}  // NOLINT: implicit by design
    ~ScopedConnection() { c_.disconnect(); }

    ScopedConnection(ScopedConnection&& other) noexcept : c_(std::exchange(other.c_, {})) {}
    ScopedConnection& operator=(ScopedConnection&& other) noexcept {
        if (this != &other) {
            c_.disconnect();
            c_ = std::exchange(other.c_, {});
        }
        return *this;
    }
    ScopedConnection(const ScopedConnection&) = delete;
    ScopedConnection& operator=(const ScopedConnection&) = delete;

    void disconnect() { c_.disconnect(); }
    bool connected() const { return c_.connected(); }
    // Gives up ownership: the handler stays connected.
    Connection release() { return std::exchange(c_, {}); }

  private:
    Connection c_;
};

template <typename... Args>
class Signal {
  public:
    using Handler = std::function<void(Args...)>;

    Signal() = default;
    // A signal is an address that handlers are connected to; it is neither copied nor moved.
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    // Connects a handler after the others. The handler stays connected whether or not the
    // returned handle is kept.
    Connection connect(Handler handler) {
        Core& core = *core_;
        const uint64_t id = ++core.last_id;
        // While the signal runs, a new handler waits in its own list, so the running handlers
        // never move; it joins the others when the outermost run ends.
        auto& list = core.running > 0 ? core.waiting : core.entries;
        list.push_back({id, std::move(handler), true});
        return Connection(core_, id);
    }

    // Runs every connected handler now, in connection order. Handlers connected while it runs wait
    // for the next one; handlers disconnected while it runs are skipped from then on. A handler
    // must not destroy the signal that runs it.
    void fire(Args... args) const {
        Core& core = *core_;
        ++core.running;
        struct Done {
            Core& core;
            ~Done() {
                if (--core.running == 0) core.settle();
            }
        } done{core};
        const size_t n = core.entries.size();
        for (size_t i = 0; i < n; ++i) {
            Entry& entry = core.entries[i];
            if (entry.connected) entry.handler(args...);
        }
    }

    // The number of connected handlers, those waiting for the next run included.
    size_t handler_count() const {
        size_t n = 0;
        for (const auto* list : {&core_->entries, &core_->waiting})
            for (const Entry& entry : *list)
                n += entry.connected ? 1 : 0;
        return n;
    }

  private:
    struct Entry {
        uint64_t id;
        Handler handler;
        bool connected;
    };

    struct Core final : signal_detail::Core {
        std::vector<Entry> entries;  // in connection order; fixed in place while running
        std::vector<Entry> waiting;  // connected during a run, joining entries when it ends
        uint64_t last_id = 0;
        int running = 0;       // nested runs now in progress
        bool dropped = false;  // a handler was disconnected during a run

        Entry* find(uint64_t id) {
            for (auto* list : {&entries, &waiting})
                for (Entry& entry : *list)
                    if (entry.id == id) return &entry;
            return nullptr;
        }

        void disconnect(uint64_t id) override {
            Entry* entry = find(id);
            if (entry == nullptr || !entry->connected) return;
            entry->connected = false;
            if (running > 0) {
                // The handler may be the one running: it is removed once the run is over.
                dropped = true;
                return;
            }
            std::erase_if(entries, [](const Entry& s) { return !s.connected; });
        }

        bool connected(uint64_t id) const override {
            for (const auto* list : {&entries, &waiting})
                for (const Entry& entry : *list)
                    if (entry.id == id) return entry.connected;
            return false;
        }

        // After the outermost run: drop what was disconnected, take in what was connected.
        void settle() {
            if (dropped) {
                std::erase_if(entries, [](const Entry& s) { return !s.connected; });
                dropped = false;
            }
            for (Entry& entry : waiting)
                if (entry.connected) entries.push_back(std::move(entry));
            waiting.clear();
        }
    };

    std::shared_ptr<Core> core_ = std::make_shared<Core>();
};

}  // namespace brassvale

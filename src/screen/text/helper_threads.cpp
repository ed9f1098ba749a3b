/*
 * Runs each piece of work on a thread of its own, listed under a number until it is waited for.
 * One mutex guards the list; a waiter moves the thread out under it, so no two callers join the
 * same one. The first start also registers join_all for exit.
 */
#include "screen/text/helper_threads.h"

#include <cstdlib>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace brassvale::helper_threads {

namespace {

struct Helper {
    uint64_t id;
    std::thread thread;
};

struct Registry {
    std::mutex mutex;
    std::vector<Helper> running;
    // From 1, since 0 means no thread.
    uint64_t next = 1;
};

// Never destroyed: exit() may come while a helper is still listed.
Registry& registry() {
    static auto* r = new Registry;
    return *r;
}

extern "C" void join_all_at_exit() {
    join_all();
}

}  // namespace

uint64_t start(std::function<void()> work) {
    // Registered once the toolkit's statics exist, so that it runs before they are destroyed.
    static const bool at_exit = std::atexit(join_all_at_exit) == 0;
    (void)at_exit;
    Registry& r = registry();
    // Held until the thread is listed, so join_all cannot miss it in between.
    const std::lock_guard lock(r.mutex);
    try {
        std::thread thread(std::move(work));
        r.running.push_back(Helper{r.next, std::move(thread)});
    } catch (const std::system_error&) {
        return 0;
    }
    return r.next++;
}

void join(uint64_t id) {
    if (id == 0) return;
    std::thread thread;
    {
        Registry& r = registry();
        const std::lock_guard lock(r.mutex);
        for (auto it = r.running.begin(); it != r.running.end(); ++it) {
            if (it->id != id) continue;
            thread = std::move(it->thread);
            r.running.erase(it);
            break;
        }
    }
    // Outside the lock, so a helper calling start can still finish; an unlisted id leaves nothing
    // to join.
    if (thread.joinable()) thread.join();
}

void join_all() {
    std::vector<Helper> all;
    {
        Registry& r = registry();
        const std::lock_guard lock(r.mutex);
        // A later call finds only helpers started since.
        all.swap(r.running);
    }
    for (Helper& h : all)
        if (h.thread.joinable()) h.thread.join();
}

}  // namespace brassvale::helper_threads

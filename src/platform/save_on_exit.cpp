#include "platform/save_on_exit.h"

#include <atomic>
#include <cstdlib>
#include <thread>
#include <utility>

namespace brassvale {
namespace {

struct Armed {
    std::function<void()> task;
    std::thread::id thread;
};

// Atomic: exit() may come from any thread, and only the arming one may run the task.
std::atomic<Armed*> armed{nullptr};

extern "C" void on_exit_handler() {
    SaveOnExit::run_armed();
}

}  // namespace

SaveOnExit::SaveOnExit(std::function<void()> task) {
    static const bool registered = std::atexit(on_exit_handler) == 0;
    (void)registered;
    delete armed.exchange(new Armed{std::move(task), std::this_thread::get_id()});
}

SaveOnExit::~SaveOnExit() {
    delete armed.exchange(nullptr);
}

void SaveOnExit::run_armed() {
    Armed* mine = armed.load();
    if (mine == nullptr || mine->thread != std::this_thread::get_id()) return;
    // Taken first, so that an exit() from inside the task cannot run it twice.
    if (!armed.compare_exchange_strong(mine, nullptr)) return;
    mine->task();
    delete mine;
}

}  // namespace brassvale

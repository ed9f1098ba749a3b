#include "platform/save_on_exit.h"

#include <QString>
#include <QtGlobal>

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

QtMessageHandler earlier_handler = nullptr;

// Whatever the toolkit does after this warning (exit() at once, or from inside an Xlib error
// handler, with destructors of its own on the way), the game has saved before it.
void on_message(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg && message.startsWith(QLatin1String("The X11 connection broke")))
        SaveOnExit::run_armed();
    if (earlier_handler != nullptr) earlier_handler(type, context, message);
}

}  // namespace

SaveOnExit::SaveOnExit(std::function<void()> task) {
    static const bool registered = std::atexit(on_exit_handler) == 0;
    (void)registered;
    delete armed.exchange(new Armed{std::move(task), std::this_thread::get_id()});
    earlier_handler = qInstallMessageHandler(on_message);
}

SaveOnExit::~SaveOnExit() {
    qInstallMessageHandler(earlier_handler);
    earlier_handler = nullptr;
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

#include "platform/startup_probe.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace brassvale {

StartupProbe* StartupProbe::install_if_asked(QWidget& window) {
    const char* asked = std::getenv(ENV);
    if (!asked || std::string(asked) != "1") return nullptr;
    return new StartupProbe(window);
}

StartupProbe::StartupProbe(QWidget& window) : QObject(&window), window_(window) {
    window_.installEventFilter(this);
}

double StartupProbe::ms_since_process_start() {
    std::ifstream in("/proc/self/stat");
    std::string line;
    if (!std::getline(in, line)) return -1;
    // The command name in parentheses may hold spaces; fields are counted after its ')'.
    const size_t close = line.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream fields(line.substr(close + 2));
    std::string field;
    // starttime is field 22 of the line; the text after ')' begins at field 3.
    for (int i = 3; i < 22; ++i)
        fields >> field;
    unsigned long long start_ticks = 0;
    if (!(fields >> start_ticks)) return -1;
    const long ticks_per_s = sysconf(_SC_CLK_TCK);
    timespec now{};
    if (ticks_per_s <= 0 || clock_gettime(CLOCK_BOOTTIME, &now) != 0) return -1;
    const double now_s = static_cast<double>(now.tv_sec) + now.tv_nsec * 1e-9;
    return (now_s - static_cast<double>(start_ticks) / static_cast<double>(ticks_per_s)) * 1000.0;
}

bool StartupProbe::eventFilter(QObject* watched, QEvent* event) {
    if (!seen_ && watched == &window_ && event->type() == QEvent::Paint) {
        seen_ = true;
        // Queued, so that the frame has been painted and shown when the time is taken.
        QMetaObject::invokeMethod(this, &StartupProbe::report, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

void StartupProbe::report() {
    std::fprintf(stderr, "first frame painted %.0f ms after start\n", ms_since_process_start());
    // What the program queued for after its first frame is not start-up and does not run: a
    // count of the work before the first frame holds that work only.
    QCoreApplication::removePostedEvents(nullptr, QEvent::MetaCall);
    QCoreApplication::exit(0);  // not quit(): the window would take that for a close request
}

}  // namespace brassvale

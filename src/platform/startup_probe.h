#pragma once
// A measuring aid for start-up time: with BRASSVALE_PROBE_STARTUP=1 in the environment the
// program prints how long after its process started the window's first frame was painted, and
// quits without saving. Off by default; nothing of it runs in normal play.

#include <QObject>

class QWidget;

namespace brassvale {

class StartupProbe : public QObject {
    Q_OBJECT

  public:
    static constexpr const char* ENV = "BRASSVALE_PROBE_STARTUP";

    // Watches `window` when the environment asks for it; returns null otherwise.
    static StartupProbe* install_if_asked(QWidget& window);

    // Milliseconds since this process started, from the kernel's record of its start (whole
    // clock ticks, usually 10 ms); negative when that record cannot be read.
    static double ms_since_process_start();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    explicit StartupProbe(QWidget& window);
    void report();

    QWidget& window_;
    bool seen_ = false;
};

}  // namespace brassvale

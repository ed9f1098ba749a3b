#pragma once
// SIGTERM, SIGINT and SIGHUP (a logout or a shutdown, Ctrl-C, a closed terminal) become a close
// request on the main thread, so the game saves before it goes; a desktop session's stop sends
// SIGTERM and SIGHUP back to back, and either order saves. The signal handler only writes the
// signal's number into a pipe (all it may safely do), which is read in the event loop once a
// thread that watches it says it holds something. Each handler runs once: a second signal of the
// same kind ends the program at once, for a game that no longer answers.

#include <QObject>

#include <functional>
#include <memory>

namespace brassvale {

class ReadWatch;

class TerminationSignals : public QObject {
    Q_OBJECT

  public:
    // Installs the handlers; `on_signal` runs in the event loop with the signal's number. Only
    // one instance may exist at a time.
    explicit TerminationSignals(std::function<void(int signo)> on_signal,
                                QObject* parent = nullptr);
    // Puts back the handlers that were there before.
    ~TerminationSignals() override;

    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    // False when the pipe could not be made; the signals then keep their default effect.
    bool installed() const { return installed_; }

  private:
    void on_readable();

    std::function<void(int)> on_signal_;
    int read_fd_ = -1;
    std::unique_ptr<ReadWatch> watch_;
    bool installed_ = false;
};

}  // namespace brassvale

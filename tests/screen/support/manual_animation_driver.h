#pragma once
// Animation time for tests: Qt's animations advance only when the test says so, so timings are
// checked without sleeping. One limit: while nothing but pause animations runs, Qt waits on a
// wall-clock timer of its own instead of this driver.

#include <QAnimationDriver>
#include <QCoreApplication>
#include <QEvent>

namespace brassvale::testing {

class ManualAnimationDriver : public QAnimationDriver {
  public:
    explicit ManualAnimationDriver(QObject* parent = nullptr) : QAnimationDriver(parent) {}

    // Moves animation time on by ms milliseconds and advances every running animation.
    // Animations started since the last call join first, so they run exactly ms from here.
    void advance_ms(qint64 ms) {
        settle();
        elapsed_ += ms;
        if (isRunning()) advance();
    }
    // Qt's animation clock counts from the moment it starts this driver; it stops the driver
    // when nothing runs and starts it again later.
    qint64 elapsed() const override { return elapsed_ - started_at_; }

  protected:
    void start() override {
        started_at_ = elapsed_;
        QAnimationDriver::start();
    }
    void stop() override { QAnimationDriver::stop(); }

  private:
    // Qt registers newly started animations (and starts this driver) through queued calls.
    // Advancing a driver that Qt has stopped would start it again, so only a running one moves.
    void settle() {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        if (isRunning()) advance();
    }

    qint64 elapsed_ = 0;
    qint64 started_at_ = 0;
};

}  // namespace brassvale::testing

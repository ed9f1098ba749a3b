#pragma once
// Animation time for tests: Qt's animations advance only when the test says so, so timings are
// checked without sleeping.

#include <QAnimationDriver>
#include <QCoreApplication>
#include <QEvent>
#include <QVariantAnimation>

namespace brassvale::testing {

class ManualAnimationDriver : public QAnimationDriver {
  public:
    explicit ManualAnimationDriver(QObject* parent = nullptr) : QAnimationDriver(parent) {}
    ~ManualAnimationDriver() override {
        if (keeper_ != nullptr) keeper_->stop();
    }

    // Takes over Qt's animation clock. An endless idle animation keeps the clock running from
    // here on: Qt would otherwise stop it whenever nothing runs and restart it against the wall
    // clock, and it waits out lone pause animations on a wall-clock timer of its own.
    void install() {
        QAnimationDriver::install();
        if (keeper_ == nullptr) {
            keeper_ = new QVariantAnimation(this);
            keeper_->setStartValue(0);
            keeper_->setEndValue(1);
            keeper_->setDuration(1000);
            keeper_->setLoopCount(-1);
        }
        keeper_->start();
        settle();
    }
    void uninstall() {
        if (keeper_ != nullptr) keeper_->stop();
        QAnimationDriver::uninstall();
    }

    // Moves animation time on by ms milliseconds and advances every running animation.
    // Animations started since the last call join first, so they run exactly ms from here.
    void advance_ms(qint64 ms) {
        settle();
        elapsed_ += ms;
        if (isRunning()) advance();
    }
    // Qt's animation clock counts from the moment it starts this driver.
    qint64 elapsed() const override { return elapsed_ - started_at_; }

  protected:
    void start() override {
        started_at_ = elapsed_;
        QAnimationDriver::start();
    }
    void stop() override { QAnimationDriver::stop(); }

  private:
    // Qt registers newly started animations (and starts this driver) through queued calls.
    // Advancing a driver that Qt has not started would start it, so only a running one moves.
    void settle() {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        if (isRunning()) advance();
    }

    QVariantAnimation* keeper_ = nullptr;
    qint64 elapsed_ = 0;
    qint64 started_at_ = 0;
};

}  // namespace brassvale::testing

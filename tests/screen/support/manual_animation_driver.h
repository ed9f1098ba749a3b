#pragma once
// Animation time for tests: Qt's animations advance only when the test says so, so timings are
// checked without sleeping.

#include <QAnimationDriver>

namespace brassvale::testing {

class ManualAnimationDriver : public QAnimationDriver {
  public:
    explicit ManualAnimationDriver(QObject* parent = nullptr) : QAnimationDriver(parent) {}

    // Moves animation time on by ms milliseconds and advances every running animation.
    void advance_ms(qint64 ms) {
        elapsed_ += ms;
        advance();
    }
    qint64 elapsed() const override { return elapsed_; }

  protected:
    void start() override {}
    void stop() override {}

  private:
    qint64 elapsed_ = 0;
};

}  // namespace brassvale::testing

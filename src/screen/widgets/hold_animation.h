#pragma once
// A stretch of time on the animation clock in which nothing changes, as between a fade in and
// a fade out. A property animation from a value to the same value would write it again on
// every frame; a pause animation would leave the animation clock for a timer of its own, which
// runs on while the window is hidden and the frame loop's clock stands still.

#include <QAbstractAnimation>

namespace brassvale {

class HoldAnimation : public QAbstractAnimation {
  public:
    explicit HoldAnimation(int duration_ms, QObject* parent = nullptr)
        : QAbstractAnimation(parent), duration_(duration_ms) {}
    // Takes effect from the next start.
    void set_duration(int ms) { duration_ = ms; }
    int duration() const override { return duration_; }

  protected:
    void updateCurrentTime(int) override {}

  private:
    int duration_;
};

}  // namespace brassvale

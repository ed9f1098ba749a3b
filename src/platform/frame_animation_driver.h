#pragma once
// Qt's animations (the toast's fade, the hammer's swing, a forge event's sprite) stepped by the
// game's own frame loop instead of a timer of their own. Left to themselves they would wake the
// program on a second 60 Hz beat, out of step with the frames, and every one of their updates
// would cost a paint of its own; stepped here, they move just before the screen's frame step and
// their changes are painted with the frame's. Their time is the frames' time: while the window
// cannot be seen they wait, and they go on where they were when it shows again.

#include <QAnimationDriver>

namespace brassvale {

class FrameAnimationDriver : public QAnimationDriver {
  public:
    // install() takes over the clock of this thread's animations; the driver gives it back
    // when it goes.
    explicit FrameAnimationDriver(QObject* parent = nullptr);

    // Moves animation time on by the frame's seconds and advances every running animation. A
    // negative or non-finite delta moves nothing.
    void on_frame(double delta);

    // Milliseconds of frame time since Qt last started this driver.
    qint64 elapsed() const override;

  protected:
    void start() override;

  private:
    double clock_ms_ = 0;    // frame time since construction
    double started_ms_ = 0;  // clock_ms_ when Qt last started the driver
};

}  // namespace brassvale

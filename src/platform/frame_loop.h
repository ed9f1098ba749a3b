#pragma once
// The game's heartbeat: one timer at the display's refresh rate runs the frame steps (the model's
// tick, then the screen's) with the seconds measured since the previous frame. It runs on while
// the window is hidden or inactive, so the forge keeps working in the background.

#include <QObject>
#include <QTimer>

#include <functional>
#include <vector>

namespace brassvale {

class FrameLoop : public QObject {
    Q_OBJECT

  public:
    // Seconds on a clock that only moves forward; the loop only ever takes differences.
    using Clock = std::function<double()>;
    using Step = std::function<void(double delta)>;

    static constexpr double DEFAULT_RATE = 60.0;

    // Measures time with a monotonic clock, or with the given one (tests).
    explicit FrameLoop(QObject* parent = nullptr);
    explicit FrameLoop(Clock clock, QObject* parent = nullptr);

    // Appends a step; every frame runs the steps in the order they were added.
    void add_step(Step step);

    // Frames per second. A rate the display does not report (0 or less, or absurd) falls back
    // to 60.
    void set_rate(double hz);
    double rate() const { return period_ > 0 ? 1.0 / period_ : DEFAULT_RATE; }

    // Starts timing from now; the first frame's delta is the time since this call.
    void start();
    void stop();
    bool running() const { return running_; }

    // Runs one frame at once: measures the delta and runs every step with it.
    void run_frame();

    // Frames run so far.
    long long frames() const { return frames_; }

    // Milliseconds to wait from `now` until the frame due at `deadline` (both in seconds),
    // rounded to the timer's whole milliseconds and never negative.
    static int wait_ms(double now, double deadline);

  private:
    void on_timeout();
    void schedule(double now);

    Clock clock_;
    std::vector<Step> steps_;
    QTimer timer_;
    double period_ = 1.0 / DEFAULT_RATE;
    double last_ = 0;      // clock reading at the previous frame
    double deadline_ = 0;  // when the next frame is due
    bool running_ = false;
    long long frames_ = 0;
};

}  // namespace brassvale

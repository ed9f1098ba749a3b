#pragma once
// The game's heartbeat: one timer at the display's refresh rate runs the frame steps (the model's
// tick, then the screen's) with the seconds measured since the previous frame. While the window
// cannot be seen it slows to a few beats a second and runs only the steps that must go on (the
// model's tick), so the forge keeps working in the background at little cost.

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
    // Beats a second while the window cannot be seen.
    static constexpr double HIDDEN_RATE = 4.0;

    // Whether a step runs on every beat or only while the window can be seen.
    enum class When { Always, Visible };

    // Measures time with a monotonic clock, or with the given one (tests). With the first, the
    // environment variable BRASSVALE_FRAME_SECONDS (a positive number) makes every frame that
    // long in game time whatever the clock says: under an instruction counter, frames come far
    // slower than the display's, and the measuring tools still want frames like the real ones.
    explicit FrameLoop(QObject* parent = nullptr);
    explicit FrameLoop(Clock clock, QObject* parent = nullptr);

    // Appends a step; every frame runs the steps in the order they were added, those that run
    // only while visible skipped while the window cannot be seen.
    void add_step(Step step, When when = When::Always);

    // Whether the window can be seen. Hidden, the loop beats at HIDDEN_RATE; shown again, the
    // next frame comes one display period after this call.
    void set_visible(bool visible);
    bool visible() const { return visible_; }

    // Frames per second. A rate the display does not report (0 or less, or absurd) falls back
    // to 60.
    void set_rate(double hz);
    double rate() const { return period_ > 0 ? 1.0 / period_ : DEFAULT_RATE; }
    // Seconds between beats now: the display's period, or the hidden one.
    double beat() const { return visible_ ? period_ : 1.0 / HIDDEN_RATE; }

    // Starts timing from now; the first frame's delta is the time since this call.
    void start();
    void stop();
    bool running() const { return running_; }

    // Runs one frame at once: measures the delta and runs every step with it.
    void run_frame();

    // Seconds of game time each frame gets regardless of the clock; 0 (the default) to measure.
    void set_fixed_delta(double seconds);

    // Frames run so far.
    long long frames() const { return frames_; }

    // Milliseconds to wait from `now` until the frame due at `deadline` (both in seconds),
    // rounded to the timer's whole milliseconds and never negative.
    static int wait_ms(double now, double deadline);

  private:
    void on_timeout();
    void schedule(double now);

    Clock clock_;
    struct Entry {
        Step step;
        When when;
    };
    std::vector<Entry> steps_;
    QTimer timer_;
    double period_ = 1.0 / DEFAULT_RATE;
    double last_ = 0;      // clock reading at the previous frame
    double deadline_ = 0;  // when the next frame is due
    double fixed_delta_ = 0;
    bool running_ = false;
    bool visible_ = true;
    long long frames_ = 0;
};

}  // namespace brassvale

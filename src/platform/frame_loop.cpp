#include "platform/frame_loop.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <utility>

namespace brassvale {
namespace {

FrameLoop::Clock monotonic_clock() {
    auto timer = std::make_shared<QElapsedTimer>();
    timer->start();
    return [timer] { return static_cast<double>(timer->nsecsElapsed()) * 1e-9; };
}

// Displays report between about 24 and a few hundred frames a second; anything else is a
// missing or broken report.
constexpr double MIN_RATE = 1.0;
constexpr double MAX_RATE = 1000.0;

}  // namespace

FrameLoop::FrameLoop(QObject* parent) : FrameLoop(monotonic_clock(), parent) {
    if (const char* fixed = std::getenv("BRASSVALE_FRAME_SECONDS"))
        set_fixed_delta(std::strtod(fixed, nullptr));
}

FrameLoop::FrameLoop(Clock clock, QObject* parent) : QObject(parent), clock_(std::move(clock)) {
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &FrameLoop::on_timeout);
}

void FrameLoop::add_step(Step step, When when) {
    steps_.push_back({std::move(step), when});
}

void FrameLoop::set_visible(bool visible) {
    if (visible == visible_) return;
    visible_ = visible;
    if (!running_) return;
    // A fresh beat at the new pace: shown again, the screen catches up within one frame rather
    // than waiting out the slow beat.
    const double now = clock_();
    deadline_ = now + beat();
    schedule(now);
}

void FrameLoop::set_fixed_delta(double seconds) {
    // No more than a second, like any frame the model is handed.
    fixed_delta_ = std::isfinite(seconds) && seconds > 0 ? std::min(seconds, 1.0) : 0;
}

void FrameLoop::set_rate(double hz) {
    if (!std::isfinite(hz) || hz < MIN_RATE || hz > MAX_RATE) hz = DEFAULT_RATE;
    period_ = 1.0 / hz;
}

void FrameLoop::start() {
    last_ = clock_();
    deadline_ = last_ + beat();
    running_ = true;
    schedule(last_);
}

void FrameLoop::stop() {
    running_ = false;
    timer_.stop();
}

void FrameLoop::run_frame() {
    const double now = clock_();
    const double delta = fixed_delta_ > 0 ? fixed_delta_ : std::max(now - last_, 0.0);
    last_ = now;
    ++frames_;
    for (const Entry& e : steps_)
        if (visible_ || e.when == When::Always) e.step(delta);
}

int FrameLoop::wait_ms(double now, double deadline) {
    const double ms = std::round((deadline - now) * 1000.0);
    if (!(ms > 0)) return 0;  // also NaN
    return ms >= 1000.0 ? 1000 : static_cast<int>(ms);
}

void FrameLoop::on_timeout() {
    if (!running_) return;
    run_frame();
    // Aim at a fixed beat rather than "period after this frame", so that timer rounding does not
    // add up; after a stall (a long frame, the machine waking up) start a fresh beat instead of
    // running the missed frames back to back.
    const double now = clock_();
    deadline_ += beat();
    if (deadline_ < now) deadline_ = now + beat();
    schedule(now);
}

void FrameLoop::schedule(double now) {
    if (!running_) return;
    // Unseen, a beat may come a little late if that lets the system wake less often.
    timer_.setTimerType(visible_ ? Qt::PreciseTimer : Qt::CoarseTimer);
    timer_.start(wait_ms(now, deadline_));
}

}  // namespace brassvale

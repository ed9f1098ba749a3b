#include "platform/frame_loop.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cmath>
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

FrameLoop::FrameLoop(QObject* parent) : FrameLoop(monotonic_clock(), parent) {}

FrameLoop::FrameLoop(Clock clock, QObject* parent) : QObject(parent), clock_(std::move(clock)) {
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &FrameLoop::on_timeout);
}

void FrameLoop::add_step(Step step) {
    steps_.push_back(std::move(step));
}

void FrameLoop::set_rate(double hz) {
    if (!std::isfinite(hz) || hz < MIN_RATE || hz > MAX_RATE) hz = DEFAULT_RATE;
    period_ = 1.0 / hz;
}

void FrameLoop::start() {
    last_ = clock_();
    deadline_ = last_ + period_;
    running_ = true;
    schedule(last_);
}

void FrameLoop::stop() {
    running_ = false;
    timer_.stop();
}

void FrameLoop::run_frame() {
    const double now = clock_();
    const double delta = std::max(now - last_, 0.0);
    last_ = now;
    ++frames_;
    for (const Step& step : steps_)
        step(delta);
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
    deadline_ += period_;
    if (deadline_ < now) deadline_ = now + period_;
    schedule(now);
}

void FrameLoop::schedule(double now) {
    if (running_) timer_.start(wait_ms(now, deadline_));
}

}  // namespace brassvale

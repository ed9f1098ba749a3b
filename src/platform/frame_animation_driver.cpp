#include "platform/frame_animation_driver.h"

#include <cmath>
#include <limits>

namespace brassvale {

FrameAnimationDriver::FrameAnimationDriver(QObject* parent) : QAnimationDriver(parent) {}

void FrameAnimationDriver::on_frame(double delta) {
    if (std::isfinite(delta) && delta > 0) clock_ms_ += delta * 1000.0;
    if (isRunning()) advance();
}

qint64 FrameAnimationDriver::elapsed() const {
    const double ms = std::floor(clock_ms_ - started_ms_);
    // Frame time only grows, by at most a second a frame: it stays far inside a qint64.
    return ms < static_cast<double>(std::numeric_limits<qint64>::max())
               ? static_cast<qint64>(ms)
               : std::numeric_limits<qint64>::max();
}

void FrameAnimationDriver::start() {
    started_ms_ = clock_ms_;
    QAnimationDriver::start();
}

}  // namespace brassvale

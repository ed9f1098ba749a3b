#pragma once
// The rhythm ring around the anvil: the rim, whose band is the perfect zone, and the ring that
// closes in on it once per strike cycle.

#include <QPointF>
#include <array>

class QPainter;

namespace brassvale {

inline constexpr double RING_R = 112;       // radius of the rim, in units
inline constexpr double RING_TRAVEL = 150;  // units the moving ring travels per strike cycle
inline constexpr int RING_SEGMENTS = 72;

// The moving ring: its radius in units and its alpha.
struct MovingRing {
    double radius = RING_R;
    double alpha = 0;
};

// The moving ring at strike phase p (0 to 1) with strike window w. For the first w / 2 of the
// cycle it shrinks inside the rim and fades out; then it restarts outside and closes in.
MovingRing moving_ring(double phase, double window);

// A circle drawn as RING_SEGMENTS straight segments with the painter's pen. The points are kept
// from frame to frame.
class RingOutline {
  public:
    RingOutline();
    void draw(QPainter& painter, QPointF center, double radius);

  private:
    std::array<QPointF, RING_SEGMENTS> unit_;
    std::array<QPointF, RING_SEGMENTS> points_;
};

}  // namespace brassvale

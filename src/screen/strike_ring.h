#pragma once
// The rhythm ring around the anvil: the rim, whose band is the perfect zone, and the ring that
// closes in on it once per strike cycle.

#include <QColor>
#include <QImage>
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

// A circle outline of RING_SEGMENTS straight segments, drawn as one four-sided piece per
// segment in the painter's brush: the raster engine fills such pieces without allocating, where
// a stroked outline would build a path every frame. The points are kept between frames.
class RingOutline {
  public:
    RingOutline();
    // A band of width `width` (pixels) centred on radius (pixels).
    void draw(QPainter& painter, QPointF center, double radius, double width);

  private:
    std::array<QPointF, RING_SEGMENTS> unit_;
};

// The rim drawn once into an image for a given band, colour and size; drawn again only when one
// of them changes.
class RimImage {
  public:
    // Draws the rim of radius and band width (pixels) in color, centred on center (pixels).
    void draw(QPainter& painter, QPointF center, double radius, double width, QColor color,
              qreal dpr);

  private:
    QImage image_;
    double radius_ = -1, width_ = -1;
    QColor color_;
    qreal dpr_ = 0;
};

}  // namespace brassvale

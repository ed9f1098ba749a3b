#pragma once
// The rhythm ring around the anvil: the rim, whose band is the perfect zone, and the ring that
// closes in on it once per strike cycle.

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRect>
#include <cstdint>
#include <vector>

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

// The stage's backdrop with the moving ring drawn on it: the band's coverage comes from each
// pixel's distance to the circle (a true circle, finer than RING_SEGMENTS straight pieces) and is
// laid over the backdrop in place. Each frame the last ring's pixels are put back from the
// backdrop and the new ring is laid on; the stage then copies the canvas where it changed. Qt's
// antialiased polygons cost several times as much for a band this thin and long, and an opaque
// canvas is copied without blending.
class RingCanvas {
  public:
    // Starts again from backdrop (device pixels, premultiplied or opaque 32-bit): the canvas
    // shows it with no ring. The backdrop must outlive its use here.
    void reset(const QImage& backdrop);
    // Whether the canvas was started from this very backdrop, unchanged since.
    bool holds(const QImage& backdrop) const;
    // Lays a band `width` wide centred on the circle of `radius` about center (pixels) over the
    // backdrop, in color, in place of the last ring.
    void render(QPointF center, double radius, double width, QColor color);
    // Takes the last ring away.
    void clear_ring();

    const QImage& image() const { return image_; }
    // The device pixels that hold the last ring.
    QRect drawn() const { return drawn_; }

  private:
    struct Runs {
        int left_from = 0, left_to = 0, right_from = 0, right_to = 0;
    };

    const QImage* backdrop_ = nullptr;
    qint64 backdrop_key_ = 0;
    QImage image_;
    QRect drawn_;                 // rows and columns that hold the last ring
    std::vector<Runs> runs_;      // for each row of drawn_, the pixels written
    std::vector<uint8_t> cover_;  // scratch: the coverage along one run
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

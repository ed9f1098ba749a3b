#pragma once
// The rhythm ring around the anvil: the rim, whose band is the perfect zone, and the ring that
// closes in on it once per strike cycle.

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRect>
#include <QSizeF>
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

// The moving ring, drawn as a band whose coverage comes from each pixel's distance to the circle
// (a true circle, finer than RING_SEGMENTS straight pieces), into a kept image of the stage's
// size, and copied onto the stage in one blit. Qt's antialiased polygons cost several times as
// much for a band this thin and long. Only the rows and runs of pixels the ring covers are
// written, and they are cleared again before the next ring.
class RingLayer {
  public:
    // Draws a band `width` wide centred on the circle of `radius` about center into the layer,
    // in color, within a stage of `stage` pixels; dpr device pixels to a pixel.
    void render(QSizeF stage, QPointF center, double radius, double width, QColor color, qreal dpr);
    // Copies the last ring onto painter where it lies within area (pixels).
    void paint(QPainter& painter, QRect area) const;
    // Both at once.
    void draw(QPainter& painter, QSizeF stage, QPointF center, double radius, double width,
              QColor color, qreal dpr);

    // The last ring, in the device pixels of the layer, for tests and tools.
    const QImage& image() const { return image_; }
    QRect drawn() const { return drawn_; }

  private:
    struct Runs {
        int left_from = 0, left_to = 0, right_from = 0, right_to = 0;
    };
    void _clear_last();

    QImage image_;
    QRect drawn_;             // rows and columns that hold the last ring
    std::vector<Runs> runs_;  // for each row of drawn_, the pixels written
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

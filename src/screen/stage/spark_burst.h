#pragma once
// The sparks of a strike: a one-shot burst that throws all its particles at once from one
// point. One burst is restarted on every strike; its particles live in a fixed buffer.
//
// A frame shows the burst as it was when the frame was asked for (freeze): each spark is a
// short streak of small glowing dots copied from pictures made once per size, added into one
// layer that is laid on the stage in a single copy. Drawing each streak as an antialiased
// polygon cost several thousand instructions a spark.

#include <QImage>
#include <QPointF>
#include <QRect>
#include <array>
#include <cstdint>
#include <random>
#include <vector>

#include "game/catalogue.h"
#include "screen/stage/shown_area.h"

class QPainter;

namespace brassvale {

class LayoutUnits;

class SparkBurst {
  public:
    static constexpr int CAPACITY = 48;       // the most sparks one burst throws
    static constexpr double LIFETIME = 0.6;   // seconds each spark lives
    static constexpr double SPREAD_DEG = 70;  // either side of straight up
    static constexpr double SPEED_MIN = 250;  // units per second
    static constexpr double SPEED_MAX = 520;  // units per second
    static constexpr double GRAVITY = 900;    // units per second squared, downward
    static constexpr double SPARK_MIN = 2;    // units
    static constexpr double SPARK_MAX = 4;    // units
    static constexpr Rgba COLOR_START{1, 0.95, 0.6, 1};
    static constexpr Rgba COLOR_END{1, 0.3, 0.05, 0};
    // Sizes of dot kept as pictures, from the smallest tail to the largest head.
    static constexpr int DOT_SIZES = 8;

    SparkBurst();

    // Throws `amount` new sparks (at most CAPACITY) from origin, in stage units; the sparks of
    // the previous burst vanish.
    void restart(QPointF origin, int amount);
    // Moves the sparks on by delta seconds.
    void advance(double delta);
    // Fixes what the next paint shows: the sparks where they are now, on a screen of `units`
    // and dpr device pixels per pixel. Returns the pixels to repaint: where the shown sparks
    // were and are now.
    QRect freeze(const LayoutUnits& units, qreal dpr);
    // Pixels the shown sparks cover; empty when none show.
    QRect shown() const { return shown_.rect; }
    // Adds the shown sparks' light to what lies under them, within area (pixels).
    void paint(QPainter& painter, QRect area);

    // Sparks thrown by the last burst.
    int amount() const { return amount_; }
    // Sparks still in the air.
    int alive() const { return age_ < LIFETIME ? amount_ : 0; }
    QPointF origin() const { return origin_; }
    // Where spark i is now, in stage units.
    QPointF position(int i) const;
    // Times the dot pictures were made; they are made again only for a new size of pixel.
    int dots_made() const { return dots_made_; }

  private:
    struct Spark {
        double vx = 0, vy = 0;  // starting velocity, units per second
        double size = 0;
    };
    // One dot of a shown streak: its picture and its top left, in device pixels.
    struct Placed {
        int x = 0, y = 0;
        int dot = 0;
    };
    // A dot picture: coverage 0 to 255 of a side x side square, and its light in the shown
    // sparks' colour, its rows `stride` pixels apart, padded with nothing to whole fours.
    struct Dot {
        int side = 0, stride = 0;
        std::vector<uint8_t> coverage;
        std::vector<uint32_t> light;
    };

    void _make_dots(double device_per_unit);
    int _dot_for(double size) const;
    void _place(QPointF device_center, int dot);
    void _compose();

    std::array<Spark, CAPACITY> sparks_{};
    QPointF origin_;
    int amount_ = 0;
    double age_ = LIFETIME;
    // The sparks' own chance: their look must not use up the game's scripted draws.
    std::minstd_rand engine_;

    // What the next paint shows.
    std::array<Placed, 3 * CAPACITY> placed_{};
    int placed_count_ = 0;
    uint32_t color_ = 0;  // premultiplied colour of the shown sparks
    QRect device_bounds_;
    qreal dpr_ = 1;
    ShownArea shown_;
    bool composed_ = false;
    QImage layer_;  // the shown sparks' light, over device_bounds_; only ever grows

    std::array<Dot, DOT_SIZES> dots_;
    double dots_scale_ = 0;  // device pixels per unit the dots were made for
    int dots_made_ = 0;
};

}  // namespace brassvale

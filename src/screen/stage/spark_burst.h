#pragma once
// The sparks of a strike: a one-shot burst that throws all its particles at once from one
// point. One burst is restarted on every strike; its particles live in a fixed buffer.

#include <QPointF>
#include <array>
#include <random>

#include "game/catalogue.h"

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

    SparkBurst();

    // Throws `amount` new sparks (at most CAPACITY) from origin, in stage units; the sparks of
    // the previous burst vanish.
    void restart(QPointF origin, int amount);
    // Moves the sparks on by delta seconds.
    void advance(double delta);
    void paint(QPainter& painter, const LayoutUnits& units) const;

    // Sparks thrown by the last burst.
    int amount() const { return amount_; }
    // Sparks still in the air.
    int alive() const { return age_ < LIFETIME ? amount_ : 0; }
    QPointF origin() const { return origin_; }
    // Where spark i is now, in stage units.
    QPointF position(int i) const;

  private:
    struct Spark {
        double vx = 0, vy = 0;  // starting velocity, units per second
        double size = 0;
    };

    std::array<Spark, CAPACITY> sparks_{};
    QPointF origin_;
    int amount_ = 0;
    double age_ = LIFETIME;
    // The sparks' own chance: their look must not use up the game's scripted draws.
    std::minstd_rand engine_;
};

}  // namespace brassvale

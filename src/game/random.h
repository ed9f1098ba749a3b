#pragma once
// The game's one source of chance. Every draw is exactly one value of the source, so tests can
// script outcomes with set_source.

#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <utility>

#include "game/convert.h"

namespace brassvale {

class Random {
  public:
    Random() {
        std::random_device device;
        std::mt19937_64 engine(device());
        source_ = [engine]() mutable {
            // 53 random bits give every double in [0, 1) on the grid of 2^-53.
            return static_cast<double>(engine() >> 11) * 0x1.0p-53;
        };
    }

    // Replaces the source of uniform values in [0, 1).
    void set_source(std::function<double()> source) { source_ = std::move(source); }

    // A uniform real in [0, 1).
    double randf() { return source_(); }

    // A uniform real between lo and hi.
    double randf_range(double lo, double hi) { return lo + (hi - lo) * randf(); }

    // A uniform integer from lo to hi inclusive.
    int64_t randi_range(int64_t lo, int64_t hi) {
        const double span = static_cast<double>(hi) - static_cast<double>(lo) + 1.0;
        return lo + floor_to_int(randf() * span);
    }

    // A uniformly chosen element of a non-empty container.
    template <typename Container>
    const auto& pick(const Container& items) {
        const auto n = static_cast<int64_t>(std::size(items));
        return items[static_cast<size_t>(randi_range(0, n - 1))];
    }

    // Fisher-Yates, from the last index down.
    template <typename Container>
    void shuffle(Container& items) {
        const auto n = static_cast<int64_t>(std::size(items));
        for (int64_t i = n - 1; i > 0; --i) {
            const auto j = randi_range(0, i);
            using std::swap;
            swap(items[static_cast<size_t>(i)], items[static_cast<size_t>(j)]);
        }
    }

  private:
    std::function<double()> source_;
};

}  // namespace brassvale

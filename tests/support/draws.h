#pragma once
// Scripted chance for tests: a queue of values in [0, 1) handed out one per draw, so a test fixes
// every roll and can check how many the rule took.

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <initializer_list>

#include "game/random.h"

namespace brassvale::testing {

class Draws {
  public:
    // Hands the script to rng; the Draws object must outlive the draws.
    void attach(Random& rng) {
        rng.set_source([this] { return next(); });
    }
    void push(std::initializer_list<double> values) { values_.insert(values_.end(), values); }
    // Values not drawn yet.
    size_t left() const { return values_.size(); }
    int taken() const { return taken_; }

  private:
    double next() {
        ++taken_;
        if (values_.empty()) {
            ADD_FAILURE() << "draw " << taken_ << " was not scripted";
            return 0.0;
        }
        const double v = values_.front();
        values_.pop_front();
        return v;
    }

    std::deque<double> values_;
    int taken_ = 0;
};

}  // namespace brassvale::testing

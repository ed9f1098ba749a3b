#pragma once
// An amount's text for a readout whose amount rises a little every frame (the gold) while its
// text changes only when a shown digit does: most frames format nothing.
//
// For amounts of one sign, num is a rising step function: once an amount and a larger one read
// the same, so does every amount between. So when an amount reads as the last one did, the
// amount just short of where its last shown digit would next round up is formatted too; while
// the amount stays between the two, the text stands.

#include <cmath>
#include <string>
#include <utility>

#include "fmt/fmt.h"

namespace brassvale::Fmt {

class RisingNum {
  public:
    const std::string& of(double v) {
        const Notation now = notation();
        if (known_ && now == notation_ && v >= low_ && v <= high_) return text_;
        std::string text = num(v);
        // A text that changes with every new amount (gold pouring in) is not worth looking
        // ahead for; one that stood while the amount moved is.
        const bool stood = known_ && now == notation_ && text == text_;
        known_ = true;
        notation_ = now;
        text_ = std::move(text);
        low_ = high_ = v;
        if (stood && std::isfinite(v) && v > 0) {
            // Three digits are shown (below a thousand, whole units): the next one of those
            // steps rounds up half a step above the shown figure.
            const double step = v < 1000 ? 1.0 : std::pow(10.0, std::floor(std::log10(v)) - 2);
            const double shown = v < 1000 ? std::floor(v) : std::round(v / step) * step;
            const double ahead = (v < 1000 ? shown + 1 : shown + step / 2) * (1 - 1e-12);
            if (ahead > v && num(ahead) == text_) high_ = ahead;
        }
        return text_;
    }

  private:
    bool known_ = false;
    Notation notation_ = Notation::game;
    double low_ = 0, high_ = 0;
    std::string text_;
};

}  // namespace brassvale::Fmt

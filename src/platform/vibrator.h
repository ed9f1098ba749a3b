#pragma once
// Handheld vibration. A desktop has no vibrator: the desktop layer does nothing but remember the
// latest request and how many came, in constant space however long the game runs.

#include <cstdint>

namespace brassvale {

class Vibrator {
  public:
    virtual ~Vibrator() = default;
    // Buzzes for ms milliseconds where the device can.
    virtual void vibrate(int ms) = 0;
};

class DesktopVibrator : public Vibrator {
  public:
    void vibrate(int ms) override {
        last_ms = ms;
        ++count;
    }
    int last_ms = 0;    // the latest request, 0 before the first
    int64_t count = 0;  // requests so far
};

}  // namespace brassvale

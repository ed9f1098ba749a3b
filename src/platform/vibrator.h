#pragma once
// Handheld vibration. A desktop has no vibrator: the desktop layer does nothing but remember
// what was asked, which the tests read.

#include <vector>

namespace brassvale {

class Vibrator {
  public:
    virtual ~Vibrator() = default;
    // Buzzes for ms milliseconds where the device can.
    virtual void vibrate(int ms) = 0;
};

class DesktopVibrator : public Vibrator {
  public:
    void vibrate(int ms) override { requested.push_back(ms); }
    std::vector<int> requested;  // every request, oldest first
};

}  // namespace brassvale

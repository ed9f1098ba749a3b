#pragma once
// A vibrator for tests that keeps every request, oldest first.

#include <vector>

#include "platform/vibrator.h"

namespace brassvale::testing {

class RecordingVibrator : public Vibrator {
  public:
    void vibrate(int ms) override { requested.push_back(ms); }
    std::vector<int> requested;
};

}  // namespace brassvale::testing

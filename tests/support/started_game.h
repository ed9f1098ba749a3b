#pragma once
// A started game on a scripted host, with scripted draws and a log of its signals: the common
// ground of the model's rule tests.

#include <gtest/gtest.h>

#include "game/game.h"
#include "support/draws.h"
#include "support/fake_host.h"
#include "support/signal_log.h"

namespace brassvale::testing {

class StartedGame : public ::testing::Test {
  protected:
    void SetUp() override {
        game.start();
        draws.attach(game.rng);
        log.lines.clear();
    }

    FakeHost host;
    Game game{host};
    Draws draws;
    SignalLog log{game};
};

}  // namespace brassvale::testing

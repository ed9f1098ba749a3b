#pragma once
// A hold deep into a long run, for benchmarks and tests that need every system busy: all eight
// buildings in the hundreds with masteries, every metal smelting from ore in stock, upgrades at
// mid levels, a full contract board, three crews out, a forge event waiting and six quests.

#include "game/game.h"

namespace brassvale::testing {

// Fills the fields of game directly, so it works whichever rules are in place. Call it after
// start() (start would reset the run); the quest keys are today's, so no new quests are drawn.
void make_late_game(Game& game);

}  // namespace brassvale::testing

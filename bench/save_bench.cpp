// Saving and loading a late-game hold: the autosave runs every 10 seconds on the frame thread,
// and loading once at start-up. The data directory is the test host's, on the temporary disk,
// so the save's flush to the disk is part of what is measured.
#include <benchmark/benchmark.h>

#include "game/game.h"
#include "support/fake_host.h"
#include "support/late_game.h"

namespace brassvale {
namespace {

void BM_save_late_game(benchmark::State& state) {
    testing::FakeHost host;
    Game game(host);
    game.start();
    testing::make_late_game(game);
    for (auto _ : state) {
        game.save_game();
        benchmark::DoNotOptimize(game.last_save_unix);
    }
}
BENCHMARK(BM_save_late_game)->Unit(benchmark::kMicrosecond);

void BM_load_late_game(benchmark::State& state) {
    testing::FakeHost host;
    Game game(host);
    game.start();
    testing::make_late_game(game);
    game.save_game();
    // The clock stands still, so no offline pay changes the state from one load to the next.
    Game loaded(host);
    loaded._reset_run_state();
    for (auto _ : state) {
        loaded.load_game();
        benchmark::DoNotOptimize(loaded.gold);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(host.read_save().size()));
}
BENCHMARK(BM_load_late_game)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace brassvale

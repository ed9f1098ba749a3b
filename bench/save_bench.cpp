// Saving and loading a late-game hold. The autosave runs every 10 seconds; the frame thread only
// stamps and serialises the state and hands the text over, and the writer's thread puts it on the
// disk (the test host's data directory, on the temporary disk, so the flush is part of what the
// write costs). Loading happens once, at start-up.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "game/game.h"
#include "game/save_file.h"
#include "support/fake_host.h"
#include "support/late_game.h"

namespace brassvale {
namespace {

// What a frame that autosaves spends on the save, with the writer idle as it is 10 s after the
// last save. The slowest save of the run is reported too: a frame has no slack for an outlier.
void BM_autosave_on_frame_thread(benchmark::State& state) {
    testing::FakeHost host;
    Game game(host);
    game.start();
    testing::make_late_game(game);
    std::vector<double> seconds;
    for (auto _ : state) {
        host.save_writer().wait();
        const auto start = std::chrono::steady_clock::now();
        game.save_game();
        const auto end = std::chrono::steady_clock::now();
        const double s = std::chrono::duration<double>(end - start).count();
        state.SetIterationTime(s);
        seconds.push_back(s);
    }
    game.finish_saving();
    std::sort(seconds.begin(), seconds.end());
    if (!seconds.empty()) {
        state.counters["median_us"] = seconds[seconds.size() / 2] * 1e6;
        state.counters["p99_us"] = seconds[seconds.size() * 99 / 100] * 1e6;
        state.counters["max_us"] = seconds.back() * 1e6;
    }
}
// A fixed count: each iteration first waits for the real flush of the one before.
BENCHMARK(BM_autosave_on_frame_thread)
    ->UseManualTime()
    ->Iterations(300)
    ->Unit(benchmark::kMicrosecond);

// The writer thread's part of a save: the temporary file written, flushed and renamed.
void BM_save_write_late_game(benchmark::State& state) {
    testing::FakeHost host;
    Game game(host);
    game.start();
    testing::make_late_game(game);
    game.save_game();
    const std::string text = host.read_save();
    for (auto _ : state)
        benchmark::DoNotOptimize(save_file::write_atomically(host.save_file(), text).error);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_save_write_late_game)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_load_late_game(benchmark::State& state) {
    testing::FakeHost host;
    Game game(host);
    game.start();
    testing::make_late_game(game);
    game.save_game();
    game.finish_saving();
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

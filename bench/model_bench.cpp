// The model's hot paths at a late-game state: the frame tick, a tap, and the MAX-mode prices that
// the Forge tab asks for five times a second, with gold far beyond any price.
#include <benchmark/benchmark.h>

#include <limits>

#include "game/game.h"
#include "support/fake_host.h"
#include "support/late_game.h"

namespace brassvale {
namespace {

void BM_tick_late_game(benchmark::State& state) {
    testing::FakeHost host;
    Game game(host);
    game.start();
    testing::make_late_game(game);
    for (auto _ : state) {
        game.tick(1.0 / 60.0);
        benchmark::DoNotOptimize(game.gold);
    }
}
BENCHMARK(BM_tick_late_game);

void BM_tap_late_game(benchmark::State& state) {
    testing::FakeHost host;
    Game game(host);
    game.start();
    testing::make_late_game(game);
    for (auto _ : state) {
        benchmark::DoNotOptimize(game.tap());
        // Keep the rhythm moving so perfect and ordinary strikes both occur.
        game._tick_strike(0.05);
    }
}
BENCHMARK(BM_tap_late_game);

void BM_max_affordable_huge_gold(benchmark::State& state) {
    testing::FakeHost host;
    Game game(host);
    game.start();
    testing::make_late_game(game);
    game.buy_amount = -1;
    const double golds[] = {1e300, std::numeric_limits<double>::max()};
    for (auto _ : state) {
        for (double g : golds) {
            game.gold = g;
            for (const BuildingDef& b : Game::BUILDINGS) {
                benchmark::DoNotOptimize(game.max_affordable(b.id));
                benchmark::DoNotOptimize(game.purchase_amount(b.id));
            }
        }
    }
}
BENCHMARK(BM_max_affordable_huge_gold);

}  // namespace
}  // namespace brassvale

// A whole frame of the running game at 540 x 960 on the offscreen raster: the model's tick, the
// screen's tick and the painting of what changed, on a hold deep into a long run. One benchmark
// iteration is one frame; the counters give the frame time's median, 99th percentile and worst,
// by the wall clock and by the thread's own CPU clock (which leaves out the time other work on
// a busy machine took the core away: the figure to compare on a shared machine).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <vector>

#include "game/game.h"
#include "platform/vibrator.h"
#include "qt_bench_app.h"
#include "screen/frame/main.h"
#include "screen/stage/anvil_stage.h"
#include "screen/support/manual_animation_driver.h"
#include "sfx/sfx.h"
#include "support/fake_host.h"
#include "support/late_game.h"

namespace brassvale {
namespace {

constexpr double FRAME_S = 1.0 / 60.0;
constexpr int FRAMES = 3600;  // one minute of play
constexpr int WARMUP = 120;   // first layouts, first use of every cached look
constexpr int TAP_EVERY = 4;  // 15 taps a second at 60 frames a second

// The game as the program builds it, with a silent sound player and animation time that moves
// one frame per frame, so every run animates the same way.
struct FrameRig {
    testing::FakeHost host;
    Game game{host};
    Sfx sfx{game.settings, nullptr};
    DesktopVibrator vibrator;
    testing::ManualAnimationDriver animations;
    Main main{game, sfx, vibrator};
    long long frames = 0;

    FrameRig() {
        game.start();
        testing::make_late_game(game);
        sfx.start();
        animations.install();
        main.resize(540, 960);
        main.start();
        main.show();
        QCoreApplication::processEvents();
    }
    ~FrameRig() { animations.uninstall(); }

    // A press and release on the middle of the anvil, as a mouse gives them.
    void tap() {
        QWidget* stage = main.stage();
        const QPointF at(stage->width() / 2.0, stage->height() * 0.55);
        const QPointF global = stage->mapToGlobal(at);
        QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(stage, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QCoreApplication::sendEvent(stage, &release);
    }

    void frame() {
        // 17, 17, 16: sixty frames to the second on a millisecond clock.
        animations.advance_ms(++frames % 3 == 0 ? 16 : 17);
        game.tick(FRAME_S);
        main.tick(FRAME_S);
        // Paints the dirty regions into the window's backing store, as the event loop would.
        QCoreApplication::processEvents();
    }
};

// Counts the paint events that reach the anvil stage, to show that frames really paint.
class PaintCounter : public QObject {
  public:
    long long paints = 0;

  protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++paints;
        return false;
    }
};

// Milliseconds of CPU this thread has used.
double thread_cpu_ms() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

double percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())));
    return v[i];
}

void run_frames(benchmark::State& state, bool tapping) {
    bench::qt_app();
    FrameRig rig;
    long long n = 0;
    auto step = [&] {
        if (tapping && n % TAP_EVERY == 0) rig.tap();
        rig.frame();
        ++n;
    };
    for (int i = 0; i < WARMUP; ++i)
        step();
    std::vector<double> ms, cpu_ms;
    ms.reserve(FRAMES);
    cpu_ms.reserve(FRAMES);
    PaintCounter stage_paints;
    rig.main.stage()->installEventFilter(&stage_paints);
    const int64_t taps_before = rig.game.stats["taps"];
    for (auto _ : state) {
        const double c0 = thread_cpu_ms();
        const auto t0 = std::chrono::steady_clock::now();
        step();
        const auto t1 = std::chrono::steady_clock::now();
        cpu_ms.push_back(thread_cpu_ms() - c0);
        ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    state.counters["p50_ms"] = percentile(ms, 0.50);
    state.counters["p99_ms"] = percentile(ms, 0.99);
    state.counters["max_ms"] = percentile(ms, 1.0);
    state.counters["cpu_p50_ms"] = percentile(cpu_ms, 0.50);
    state.counters["cpu_p99_ms"] = percentile(cpu_ms, 0.99);
    state.counters["taps"] = static_cast<double>(rig.game.stats["taps"] - taps_before);
    state.counters["stage_paints"] = static_cast<double>(stage_paints.paints);
}

void BM_frame_steady(benchmark::State& state) {
    run_frames(state, false);
}
BENCHMARK(BM_frame_steady)->Iterations(FRAMES)->Unit(benchmark::kMillisecond);

void BM_frame_tapping(benchmark::State& state) {
    run_frames(state, true);
}
BENCHMARK(BM_frame_tapping)->Iterations(FRAMES)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brassvale

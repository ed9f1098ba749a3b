// The rhythm ring's share of a quiet frame: the moving ring laid on an opaque stage backdrop of
// 540 x 300 pixels in place of the last one, frame after frame through whole strike cycles.
// One benchmark iteration is one frame.
#include <benchmark/benchmark.h>

#include <QColor>
#include <QImage>
#include <QPointF>

#include "screen/stage/strike_ring.h"

namespace brassvale {
namespace {

constexpr int FRAMES_PER_CYCLE = 60;

void BM_ring_frame(benchmark::State& state) {
    QImage backdrop(540, 300, QImage::Format_RGB32);
    // A backdrop that differs from pixel to pixel, as the window's wall does.
    for (int y = 0; y < backdrop.height(); ++y)
        for (int x = 0; x < backdrop.width(); ++x)
            backdrop.setPixel(x, y, qRgb((x * 7) % 256, (y * 5) % 256, (x + y) % 256));
    RingCanvas canvas;
    const double unit = 540.0 / 650.0;  // pixels per unit on a 540-pixel-wide stage
    const QPointF center(270, (150 + 18) * unit);
    canvas.reserve((RING_R + RING_TRAVEL + 4) * unit + 2);
    canvas.reset(backdrop);
    int frame = 0;
    for (auto _ : state) {
        const double phase = static_cast<double>(frame++ % FRAMES_PER_CYCLE) / FRAMES_PER_CYCLE;
        const MovingRing ring = moving_ring(phase, 0.16);
        canvas.render(center, ring.radius * unit, 3 * unit,
                      QColor::fromRgbF(1.0f, 0.6f, 0.2f, static_cast<float>(ring.alpha)));
        benchmark::DoNotOptimize(canvas.image().constBits());
    }
    state.counters["distance_tables"] = canvas.distance_tables_built();
}
BENCHMARK(BM_ring_frame);

}  // namespace
}  // namespace brassvale

#include "screen/stage/spark_burst.h"

#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "screen/widgets/layout_units.h"
#include "screen/widgets/palette.h"

namespace brassvale {

namespace {

// How far back along its flight a spark's streak reaches, in seconds of travel.
constexpr double STREAK_SECONDS = 0.022;
// The halo around each dot: how much wider, and how strong.
constexpr double HALO_WIDTH = 2.6;
constexpr double HALO_ALPHA = 0.28;
// The streak's dots behind its head: how far back along the streak, and their size against the
// head's, thinning toward the tail.
constexpr std::array<double, 2> TAIL_AT = {0.4, 0.85};
constexpr std::array<double, 2> TAIL_SIZE = {0.7, 0.35};
// The smallest and largest dot kept, units: the tail's of the smallest spark, the largest head.
constexpr double DOT_MIN = SparkBurst::SPARK_MIN * 0.35;
constexpr double DOT_MAX = SparkBurst::SPARK_MAX;
// Samples a side per pixel when a dot picture is made.
constexpr int SAMPLES = 4;

#if !defined(__SSE2__)
// Adds two premultiplied pixels, each channel held at 255: two channels at a time, each with a
// spare bit above it for the carry.
uint32_t add_saturated(uint32_t a, uint32_t b) {
    uint32_t rb = (a & 0x00ff00ffu) + (b & 0x00ff00ffu);
    uint32_t ag = ((a >> 8) & 0x00ff00ffu) + ((b >> 8) & 0x00ff00ffu);
    rb |= 0x01000100u - ((rb >> 8) & 0x00010001u);
    ag |= 0x01000100u - ((ag >> 8) & 0x00010001u);
    return (rb & 0x00ff00ffu) | ((ag & 0x00ff00ffu) << 8);
}
#endif

// Adds a dot's row of light into n pixels of the layer, n a multiple of four.
void add_light(uint32_t* row, const uint32_t* light, int n) {
#if defined(__SSE2__)
    // Four pixels at a time: a byte's saturating add is the same sum.
    for (int x = 0; x < n; x += 4) {
        auto* at = reinterpret_cast<__m128i*>(row + x);
        const __m128i sum = _mm_adds_epu8(
            _mm_loadu_si128(at), _mm_loadu_si128(reinterpret_cast<const __m128i*>(light + x)));
        _mm_storeu_si128(at, sum);
    }
#else
    for (int x = 0; x < n; ++x)
        row[x] = add_saturated(row[x], light[x]);
#endif
}

// A premultiplied pixel scaled by coverage c (0 to 255).
uint32_t scaled(uint32_t color, uint32_t c) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t v = ((color >> shift) & 0xff) * c;
        out |= ((v + 128 + ((v + 128) >> 8)) >> 8) << shift;
    }
    return out;
}

}  // namespace

SparkBurst::SparkBurst() : engine_(0x5eed) {}

void SparkBurst::restart(QPointF origin, int amount) {
    origin_ = origin;
    amount_ = std::clamp(amount, 0, CAPACITY);
    age_ = 0;
    std::uniform_real_distribution<double> spread(-SPREAD_DEG, SPREAD_DEG);
    std::uniform_real_distribution<double> speed(SPEED_MIN, SPEED_MAX);
    std::uniform_real_distribution<double> size(SPARK_MIN, SPARK_MAX);
    for (int i = 0; i < amount_; ++i) {
        const double angle = spread(engine_) * std::numbers::pi / 180;
        const double v = speed(engine_);
        Spark& s = sparks_[static_cast<size_t>(i)];
        s.vx = std::sin(angle) * v;
        s.vy = -std::cos(angle) * v;
        s.size = size(engine_);
    }
}

void SparkBurst::advance(double delta) {
    if (age_ < LIFETIME && delta > 0) age_ = std::min(LIFETIME, age_ + delta);
}

QPointF SparkBurst::position(int i) const {
    const Spark& s = sparks_[static_cast<size_t>(std::clamp(i, 0, CAPACITY - 1))];
    const double t = age_;
    return origin_ + QPointF(s.vx * t, s.vy * t + 0.5 * GRAVITY * t * t);
}

void SparkBurst::_make_dots(double device_per_unit) {
    dots_scale_ = device_per_unit;
    ++dots_made_;
    for (int k = 0; k < DOT_SIZES; ++k) {
        const double size = (DOT_MIN + (DOT_MAX - DOT_MIN) * k / (DOT_SIZES - 1)) * device_per_unit;
        const double core = size / 2, halo = size * HALO_WIDTH / 2;
        Dot& d = dots_[static_cast<size_t>(k)];
        d.side = 2 * static_cast<int>(std::ceil(halo)) + 1;
        d.stride = (d.side + 3) / 4 * 4;
        d.coverage.assign(static_cast<size_t>(d.side * d.side), 0);
        d.light.assign(static_cast<size_t>(d.side * d.stride), 0);
        const double mid = d.side / 2.0;
        for (int y = 0; y < d.side; ++y) {
            for (int x = 0; x < d.side; ++x) {
                int in_core = 0, in_halo = 0;
                for (int sy = 0; sy < SAMPLES; ++sy) {
                    for (int sx = 0; sx < SAMPLES; ++sx) {
                        const double dx = x + (sx + 0.5) / SAMPLES - mid;
                        const double dy = y + (sy + 0.5) / SAMPLES - mid;
                        const double r2 = dx * dx + dy * dy;
                        in_core += r2 <= core * core;
                        in_halo += r2 <= halo * halo;
                    }
                }
                // The halo's light and the core's add up, as two strokes of light would.
                const double light =
                    (HALO_ALPHA * in_halo + in_core) / static_cast<double>(SAMPLES * SAMPLES);
                d.coverage[static_cast<size_t>(y * d.side + x)] =
                    static_cast<uint8_t>(std::lround(std::min(1.0, light) * 255));
            }
        }
    }
}

int SparkBurst::_dot_for(double size) const {
    const double f = (size - DOT_MIN) / (DOT_MAX - DOT_MIN);
    return std::clamp(static_cast<int>(std::lround(f * (DOT_SIZES - 1))), 0, DOT_SIZES - 1);
}

void SparkBurst::_place(QPointF device_center, int dot) {
    const int half = dots_[static_cast<size_t>(dot)].side / 2;
    Placed& p = placed_[static_cast<size_t>(placed_count_++)];
    p.x = static_cast<int>(std::floor(device_center.x())) - half;
    p.y = static_cast<int>(std::floor(device_center.y())) - half;
    p.dot = dot;
    const int side = dots_[static_cast<size_t>(dot)].side;
    device_bounds_ |= QRect(p.x, p.y, side, side);
}

QRect SparkBurst::freeze(const LayoutUnits& units, qreal dpr) {
    dpr_ = dpr;
    placed_count_ = 0;
    device_bounds_ = QRect();
    composed_ = false;
    const double scale = units.pxf(1) * dpr;
    if (alive() > 0) {
        if (scale != dots_scale_) _make_dots(scale);
        const double life = age_ / LIFETIME;
        color_ = qPremultiply(qcolor(blended(COLOR_START, COLOR_END, life)).rgba());
        const double t = age_;
        for (int i = 0; i < amount_ && color_ != 0; ++i) {
            const Spark& s = sparks_[static_cast<size_t>(i)];
            const double vx = s.vx;
            const double vy = s.vy + GRAVITY * t;
            const QPointF head = origin_ + QPointF(vx * t, s.vy * t + 0.5 * GRAVITY * t * t);
            const double speed = std::hypot(vx, vy);
            // A short streak along the flight: the head, and smaller dots toward its tail.
            const double len = std::max(s.size, speed * STREAK_SECONDS);
            const QPointF dir = speed > 0 ? QPointF(vx / speed, vy / speed) : QPointF(0, -1);
            _place(head * scale, _dot_for(s.size));
            for (size_t k = 0; k < TAIL_AT.size(); ++k)
                _place((head - dir * (len * TAIL_AT[k])) * scale, _dot_for(s.size * TAIL_SIZE[k]));
        }
    }
    QRect now;
    if (!device_bounds_.isEmpty()) {
        const QRectF logical(QPointF(device_bounds_.topLeft()) / dpr,
                             QSizeF(device_bounds_.size()) / dpr);
        now = logical.toAlignedRect();
    }
    return shown_.move_to(now);
}

void SparkBurst::_compose() {
    composed_ = true;
    const QSize need = device_bounds_.size();
    // Room for a dot's padded row at the right edge.
    const QSize room = need + QSize(3, 0);
    if (layer_.width() < room.width() || layer_.height() < room.height())
        layer_ = QImage(room.expandedTo(layer_.size()), QImage::Format_ARGB32_Premultiplied);
    // Rows straight from the layer's memory: asking the picture for each row costs more than
    // the row's few pixels.
    auto* bits = reinterpret_cast<QRgb*>(layer_.bits());
    const qsizetype stride = layer_.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb));
    for (int y = 0; y < need.height(); ++y)
        std::fill_n(bits + y * stride, need.width(), 0u);
    // Each dot's light in this frame's colour, once for all the dots placed.
    std::array<uint32_t, 256> light{};
    for (uint32_t c = 1; c < 256; ++c)
        light[c] = scaled(color_, c);
    for (Dot& d : dots_) {
        for (int y = 0; y < d.side; ++y) {
            const uint8_t* cov = d.coverage.data() + static_cast<size_t>(y * d.side);
            uint32_t* out = d.light.data() + static_cast<size_t>(y * d.stride);
            for (int x = 0; x < d.side; ++x)
                out[x] = light[cov[x]];
        }
    }
    for (int i = 0; i < placed_count_; ++i) {
        const Placed& p = placed_[static_cast<size_t>(i)];
        const Dot& d = dots_[static_cast<size_t>(p.dot)];
        const int left = p.x - device_bounds_.left(), top = p.y - device_bounds_.top();
        for (int y = 0; y < d.side; ++y)
            add_light(bits + (top + y) * stride + left,
                      d.light.data() + static_cast<size_t>(y * d.stride), d.stride);
    }
}

void SparkBurst::paint(QPainter& painter, QRect area) {
    const QRect target = shown_.rect & area;
    if (placed_count_ == 0 || target.isEmpty()) return;
    if (!composed_) _compose();
    // The layer's corner lies on a whole device pixel; the copy takes the part over target.
    const QPointF corner = QPointF(device_bounds_.topLeft()) / dpr_;
    const QRectF source((QPointF(target.topLeft()) - corner) * dpr_, QSizeF(target.size()) * dpr_);
    const QRectF clipped = source & QRectF(QPointF(0, 0), QSizeF(device_bounds_.size()));
    if (clipped.isEmpty()) return;
    const QRectF into(corner + clipped.topLeft() / dpr_, clipped.size() / dpr_);
    // Sparks add their light to what is under them.
    const QPainter::CompositionMode mode = painter.compositionMode();
    painter.setCompositionMode(QPainter::CompositionMode_Plus);
    painter.drawImage(into, layer_, clipped);
    painter.setCompositionMode(mode);
}

}  // namespace brassvale

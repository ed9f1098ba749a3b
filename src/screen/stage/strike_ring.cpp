#include "screen/stage/strike_ring.h"

#include <QPainter>
#include <QPen>
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <utility>

#include "platform/large_pages.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace brassvale {

MovingRing moving_ring(double phase, double window) {
    const double half = window / 2;
    if (phase < half) {
        const double r = RING_R - phase * RING_TRAVEL;
        return {r, 0.85 * (1 - phase / half)};
    }
    const double r = RING_R + (1 - phase) * RING_TRAVEL;
    return {r, 0.25 + 0.6 * (1 - (r - RING_R) / RING_TRAVEL)};
}

namespace {

// A premultiplied pixel laid over another.
inline QRgb over(QRgb top, QRgb under) {
    const uint32_t keep = 255 - qAlpha(top);
    uint32_t rb = (under & 0xff00ff) * keep;
    uint32_t ag = ((under >> 8) & 0xff00ff) * keep;
    rb = ((rb + ((rb >> 8) & 0xff00ff) + 0x800080) >> 8) & 0xff00ff;
    ag = (ag + ((ag >> 8) & 0xff00ff) + 0x800080) & 0xff00ff00;
    return top + (rb | ag);
}

#if defined(__SSE2__)
// Each channel of four pixels times its pixel's keep (in every 16-bit lane of that pixel's),
// divided by 255 rounded as over() does: (t + t / 256 + 128) / 256.
inline __m128i times_keep(__m128i pixels, __m128i keep_low, __m128i keep_high) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i half = _mm_set1_epi16(0x80);
    __m128i low = _mm_mullo_epi16(_mm_unpacklo_epi8(pixels, zero), keep_low);
    __m128i high = _mm_mullo_epi16(_mm_unpackhi_epi8(pixels, zero), keep_high);
    low = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(low, _mm_srli_epi16(low, 8)), half), 8);
    high = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(high, _mm_srli_epi16(high, 8)), half), 8);
    return _mm_packus_epi16(low, high);
}

// Four premultiplied pixels laid over four, each over its own, as over() lays one.
inline __m128i over_pairs(__m128i top, __m128i under) {
    const __m128i keep = _mm_sub_epi32(_mm_set1_epi32(255), _mm_srli_epi32(top, 24));
    const __m128i both = _mm_or_si128(keep, _mm_slli_epi32(keep, 16));
    return _mm_add_epi32(
        times_keep(under, _mm_unpacklo_epi32(both, both), _mm_unpackhi_epi32(both, both)), top);
}
#endif

// What a pixel shows with the ring's ink on the backdrop's pixel and the pictures over
// it (`top`, all of them over transparency); with no ink, the backdrop with the pictures on as
// composed.
inline QRgb under_cover(QRgb ink, QRgb back, QRgb top, QRgb composed) {
    if (ink == 0) return composed;
    const QRgb laid = over(ink, back);
    return top == 0 ? laid : over(top, laid);
}

}  // namespace

void RingCanvas::reset(const QImage& backdrop) {
    backdrop_ = &backdrop;
    backdrop_key_ = backdrop.cacheKey();
    image_ = large_page_copy(backdrop);
    image_.setDevicePixelRatio(backdrop.devicePixelRatio());
    drawn_ = QRect();
    ring_ = false;
    canvas_behind_ = false;
    // A fresh copy of the backdrop shows none of the pictures.
    laid_ = {};
    covered_ = false;
    cover_fresh_ = false;
    stale_ = QRect();
}

bool RingCanvas::holds(const QImage& backdrop) const {
    return backdrop_ == &backdrop && backdrop_key_ == backdrop.cacheKey() &&
           image_.size() == backdrop.size();
}

void RingCanvas::switch_backdrop(const QImage& backdrop, QRect differs) {
    if (backdrop_ == nullptr || image_.size() != backdrop.size() ||
        image_.format() != backdrop.format() || image_.bytesPerLine() != backdrop.bytesPerLine()) {
        reset(backdrop);
        return;
    }
    clear_ring();
    backdrop_ = &backdrop;
    backdrop_key_ = backdrop.cacheKey();
    image_.setDevicePixelRatio(backdrop.devicePixelRatio());
    const QRect part = differs & image_.rect();
    copy_part(image_, backdrop, part);
    if (cover_fresh_) {
        copy_part(composed_, backdrop, part);
        // Where a picture lies, it has to be laid on the new look again.
        for (const Laid& l : laid_)
            stale_ |= l.rect & part;
    }
}

bool RingCanvas::distances_fit(int cx, int cy, double outer) const {
    return table_size_ == image_.size() && cx_ == cx && cy_ == cy && outer <= table_reach_;
}

void RingCanvas::build_distances(int cx, int cy, double reach) {
    ++tables_built_;
    table_size_ = image_.size();
    cx_ = cx;
    cy_ = cy;
    table_reach_ = reach;
    // One quarter about the centre serves all four: the pixel i columns right and j rows below
    // the centre's pixel (cx + i, cy + j) and its mirrors (cx - 1 - i, cy - 1 - j). A run
    // reaches a pixel past the ring, and its last four pixels a few more.
    const int r = static_cast<int>(std::ceil(reach)) + 2;
    table_rows_ = r + 2;
    table_columns_ = r + 8;
    distance_.resize(static_cast<size_t>(table_rows_) * static_cast<size_t>(table_columns_));
    for (int j = 0; j < table_rows_; ++j) {
        const float dy = static_cast<float>(j) + 0.5f;
        float* row =
            distance_.data() + static_cast<size_t>(j) * static_cast<size_t>(table_columns_);
        for (int i = 0; i < table_columns_; ++i) {
            const float dx = static_cast<float>(i) + 0.5f;
            row[i] = std::sqrt(dx * dx + dy * dy);
        }
    }
}

// Where the pixels of one row of the canvas come from and go.
struct RingCanvas::Row {
    QRgb* out = nullptr;  // null for a row off the canvas
    const QRgb *under = nullptr, *kept = nullptr, *top = nullptr;
    QRgb* also = nullptr;  // the mirror's pixel for the row's first, or null
};

struct RingCanvas::Band {
    int w = 0, h = 0;
    qsizetype stride = 0, out_stride = 0, also_stride = 0;  // in pixels
    QRgb* out = nullptr;  // the canvas's top left, or the mirror's pixel for it
    const QRgb *under = nullptr, *kept = nullptr, *top = nullptr;
    QRgb* also = nullptr;  // the mirror's pixel for the canvas's top left, or null
};

namespace {

// A pixel as the ring's ink over the backdrop and the pictures over both show it.
template <bool Cover>
inline QRgb ring_pixel(QRgb ink, const QRgb* under, const QRgb* kept, const QRgb* top, int x) {
    if constexpr (Cover)
        return under_cover(ink, under[x], top[x], kept[x]);
    else
        return ink == 0 ? under[x] : over(ink, under[x]);
}

}  // namespace

template <bool Cover, bool Also>
[[gnu::always_inline]] inline void RingCanvas::paint_quads(const std::array<Row, 2>& rows,
                                                           const float* d, int i, int last, int w) {
    const QRgb* shade = shade_.data();
    const float fr = ring_fr_, edge = ring_edge_;
    const auto ink_at = [&](int k) {
        const float c = edge - std::abs(d[k] - fr);
        return shade[static_cast<uint8_t>(std::clamp(c, 0.0f, 1.0f) * 255 + 0.5f)];
    };
    // A pixel at a time, for a few at the canvas's edges and without SSE2.
    const auto one_by_one = [&](int from, int to) {
        for (const Row& row : rows) {
            if (row.out == nullptr) continue;
            for (int k = from; k <= to; ++k) {
                const QRgb ink = ink_at(k);
                for (const int x : {cx_ + k, cx_ - 1 - k}) {
                    if (x < 0 || x >= w) continue;
                    const QRgb px = ring_pixel<Cover>(ink, row.under, row.kept, row.top, x);
                    row.out[x] = px;
                    if constexpr (Also) row.also[x] = px;
                }
            }
        }
    };
#if defined(__SSE2__)
    const __m128 fr4 = _mm_set1_ps(fr), edge4 = _mm_set1_ps(edge);
    const __m128 sign = _mm_set1_ps(-0.0f), zero4 = _mm_setzero_ps(), one4 = _mm_set1_ps(1);
    const __m128 full = _mm_set1_ps(255), half = _mm_set1_ps(0.5f);
    const __m128i zero = _mm_setzero_si128();
    const __m128i opaque = _mm_set1_epi32(255);
    const auto store = [](const Row& row, int x, __m128i px) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row.out + x), px);
        if constexpr (Also) _mm_storeu_si128(reinterpret_cast<__m128i*>(row.also + x), px);
    };
    // Four columns at a time; the last four end at the run's end, and may go over pixels
    // already done, which come out the same. Each four serve four places: right of the centre
    // and, in reverse, left of it, in both rows.
    for (;; i = std::min(i + 4, last - 3)) {
        const int right = cx_ + i, left = cx_ - 4 - i;
        const bool right_on = right >= 0 && right + 3 < w, left_on = left >= 0 && left + 3 < w;
        if (!right_on || !left_on) {
            one_by_one(i, i + 3);
        } else {
            const __m128 off = _mm_andnot_ps(sign, _mm_sub_ps(_mm_loadu_ps(d + i), fr4));
            const __m128 c = _mm_min_ps(_mm_max_ps(_mm_sub_ps(edge4, off), zero4), one4);
            const __m128i k = _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(c, full), half));
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(k, zero)) == 0xffff) {
                // No ink: the pixels show what they do with no ring.
                for (const Row& row : rows) {
                    if (row.out == nullptr) continue;
                    for (const int x : {right, left})
                        store(row, x,
                              _mm_loadu_si128(reinterpret_cast<const __m128i*>(row.kept + x)));
                }
            } else {
                alignas(16) std::array<int32_t, 4> ks{};
                _mm_store_si128(reinterpret_cast<__m128i*>(ks.data()), k);
                __m128i ink[2];
                ink[0] =
                    _mm_set_epi32(static_cast<int>(shade[ks[3]]), static_cast<int>(shade[ks[2]]),
                                  static_cast<int>(shade[ks[1]]), static_cast<int>(shade[ks[0]]));
                ink[1] = _mm_shuffle_epi32(ink[0], _MM_SHUFFLE(0, 1, 2, 3));
                // Each pixel's keep, 255 less its ink's alpha, in all four 16-bit lanes of its
                // channels; the reversed four take the same halves swapped.
                const __m128i keep = _mm_sub_epi32(opaque, _mm_srli_epi32(ink[0], 24));
                const __m128i both = _mm_or_si128(keep, _mm_slli_epi32(keep, 16));
                const __m128i low0 = _mm_unpacklo_epi32(both, both);
                const __m128i high0 = _mm_unpackhi_epi32(both, both);
                const __m128i low[2] = {low0, _mm_shuffle_epi32(high0, _MM_SHUFFLE(1, 0, 3, 2))};
                const __m128i high[2] = {high0, _mm_shuffle_epi32(low0, _MM_SHUFFLE(1, 0, 3, 2))};
                for (const Row& row : rows) {
                    if (row.out == nullptr) continue;
                    for (size_t s = 0; s < 2; ++s) {
                        const int x = s == 0 ? right : left;
                        const __m128i under =
                            _mm_loadu_si128(reinterpret_cast<const __m128i*>(row.under + x));
                        __m128i px = _mm_add_epi32(times_keep(under, low[s], high[s]), ink[s]);
                        if constexpr (Cover) {
                            const __m128i t =
                                _mm_loadu_si128(reinterpret_cast<const __m128i*>(row.top + x));
                            if (_mm_movemask_epi8(_mm_cmpeq_epi32(t, zero)) != 0xffff) {
                                // Under a picture, a pixel with no ink shows the backdrop with
                                // the pictures on as composed.
                                const __m128i none = _mm_cmpeq_epi32(ink[s], zero);
                                const __m128i kept =
                                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(row.kept + x));
                                px = _mm_or_si128(_mm_and_si128(none, kept),
                                                  _mm_andnot_si128(none, over_pairs(t, px)));
                            }
                        }
                        store(row, x, px);
                    }
                }
            }
        }
        if (i + 4 > last) break;
    }
#else
    one_by_one(i, last);
#endif
}

void RingCanvas::paint_band(float from, float to) {
    const int w = image_.width(), h = image_.height();
    if (w <= 0 || h <= 0 || !(to > 0) || distance_.empty()) return;
    Band band;
    band.w = w;
    band.h = h;
    band.stride = image_.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb));
    band.under = reinterpret_cast<const QRgb*>(backdrop_->constBits());
    band.kept = covered_ ? reinterpret_cast<const QRgb*>(composed_.constBits()) : band.under;
    band.top = covered_ ? reinterpret_cast<const QRgb*>(top_.constBits()) : nullptr;
    QRgb* canvas = reinterpret_cast<QRgb*>(image_.bits());
    QRgb* mirror = nullptr;
    qsizetype mirror_stride = 0;
    if (mirror_ != nullptr) {
        mirror_stride = mirror_->stride / static_cast<qsizetype>(sizeof(QRgb));
        mirror = reinterpret_cast<QRgb*>(mirror_->bits) + mirror_->at.y() * mirror_stride +
                 mirror_->at.x();
    }
    if (mirror != nullptr && mirror_alone_) {
        band.out = mirror;
        band.out_stride = mirror_stride;
    } else {
        band.out = canvas;
        band.out_stride = band.stride;
        band.also = mirror;
        band.also_stride = mirror_stride;
    }
    // Each way of laying it has its own loop over the rows, with nothing decided per row.
    if (covered_)
        band.also == nullptr ? paint_rows<true, false>(band, from, to)
                             : paint_rows<true, true>(band, from, to);
    else
        band.also == nullptr ? paint_rows<false, false>(band, from, to)
                             : paint_rows<false, true>(band, from, to);
}

template <bool Cover, bool Also>
void RingCanvas::paint_rows(const Band& band, float from, float to) {
    const int h = band.h;
    const auto row_at = [&](int y) {
        Row row;
        if (y < 0 || y >= h) return row;
        const qsizetype at = y * band.stride;
        row.out = band.out + y * band.out_stride;
        row.under = band.under + at;
        row.kept = band.kept + at;
        if constexpr (Cover) row.top = band.top + at;
        if constexpr (Also) row.also = band.also + y * band.also_stride;
        return row;
    };
    const int rows = std::min(table_rows_, static_cast<int>(std::ceil(to)) + 1);
    const float from2 = from * from, to2 = to * to;
    // The columns i from the centre's whose distance lies in [from, to] on row j, worked out
    // with room for rounding: pixel i's centre lies i + 0.5 across. (Those within a 500th of a
    // pixel of either edge get no ink.) None when first > last.
    const auto run_of = [&](float dy2, int& first, int& last) {
        last = std::min(table_columns_ - 4, static_cast<int>(std::sqrt(to2 - dy2) - 0.5f) + 1);
        first = from2 > dy2 ? std::max(0, static_cast<int>(std::sqrt(from2 - dy2) - 0.5f)) : 0;
    };
    // The pixels a few rows on are asked of memory while this row is laid. From one frame to
    // the next the ring's rows lie far apart in memory and are seldom still cached: fetched
    // one after another as each row needs them, the waits add up to most of the ring's time.
    constexpr int AHEAD = 3;
    const auto fetch_row = [&](int j) {
        const float dy = static_cast<float>(j) + 0.5f, dy2 = dy * dy;
        if (j >= rows || dy2 > to2) return;
        int first = 0, last = 0;
        run_of(dy2, first, last);
        if (first > last) return;
        __builtin_prefetch(distance_.data() + static_cast<size_t>(j) * table_columns_ + first);
        // The runs right and left of the centre; a longer run the processor fetches on its own.
        const int right = std::min(band.w - 1, cx_ + first), left = std::max(0, cx_ - 4 - last);
        for (const int y : {cy_ + j, cy_ - 1 - j}) {
            if (y < 0 || y >= h) continue;
            const QRgb* under = band.under + y * band.stride;
            QRgb* out = band.out + y * band.out_stride;
            for (const int x : {right, left}) {
                __builtin_prefetch(under + x);
                __builtin_prefetch(out + x, 1);
            }
        }
    };
    // The rows each picture lies on, gathered once a band (none for a picture not laid).
    std::array<std::pair<int, int>, MAX_COVERS> spans{};
    for (size_t k = 0; k < spans.size(); ++k)
        spans[k] = laid_[k].rect.isEmpty() ? std::pair(1, 0)
                                           : std::pair(laid_[k].rect.top(), laid_[k].rect.bottom());
    const auto covered = [&spans](int y) {
        return std::any_of(spans.begin(), spans.end(),
                           [y](const auto& span) { return y >= span.first && y <= span.second; });
    };
    for (int j = 0; j < AHEAD; ++j)
        fetch_row(j);
    for (int j = 0; j < rows; ++j) {
        const float dy = static_cast<float>(j) + 0.5f, dy2 = dy * dy;
        if (dy2 > to2) break;
        fetch_row(j + AHEAD);
        const std::array<Row, 2> both = {row_at(cy_ + j), row_at(cy_ - 1 - j)};
        if (both[0].out == nullptr && both[1].out == nullptr) continue;
        int first = 0, last = 0;
        run_of(dy2, first, last);
        const float* d =
            distance_.data() + static_cast<size_t>(j) * static_cast<size_t>(table_columns_);
        // Worked out with room for rounding; the table itself then says where the band ends: a
        // pixel at or past either edge gets no ink from either ring, and shows what it does
        // already.
        while (last >= first && !(d[last] < to))
            --last;
        while (first <= last && !(d[first] > from))
            ++first;
        if (first > last) continue;
        if constexpr (Cover) {
            // Rows no picture lies on show the ring over the backdrop alone, as without any.
            if (!covered(cy_ + j) && !covered(cy_ - 1 - j)) {
                paint_quads<false, Also>(both, d, first, last, band.w);
                continue;
            }
        }
        paint_quads<Cover, Also>(both, d, first, last, band.w);
    }
}

void RingCanvas::lay_again() {
    if (ring_) paint_band(ring_from_, ring_to_);
}

void RingCanvas::paint_over(bool had, float was_from, float was_to, float from, float to) {
    if (had && was_from <= to + 2 && from <= was_to + 2) {
        paint_band(std::min(from, was_from), std::max(to, was_to));
    } else {
        if (had) paint_band(was_from, was_to);
        paint_band(from, to);
    }
}

void RingCanvas::catch_up() {
    if (!canvas_behind_) return;
    canvas_behind_ = false;
    if (backdrop_ == nullptr || table_size_ != image_.size()) return;
    // The ring as last laid (its shades and edge are still those it was laid with) over the one
    // the canvas shows: every pixel of either shows the last.
    const Mirror* mirror = mirror_;
    mirror_ = nullptr;
    if (ring_)
        paint_over(canvas_ring_, canvas_from_, canvas_to_, ring_from_, ring_to_);
    else if (canvas_ring_)
        paint_band(canvas_from_, canvas_to_);
    mirror_ = mirror;
}

void RingCanvas::before_laying(bool mirror_alone) {
    if (!mirror_alone) {
        catch_up();
    } else if (!canvas_behind_) {
        canvas_behind_ = true;
        canvas_ring_ = ring_;
        canvas_from_ = ring_from_;
        canvas_to_ = ring_to_;
    }
}

void RingCanvas::clear_ring(const Mirror* also, Into into) {
    const bool alone = also != nullptr && into == Into::mirror_alone;
    before_laying(alone);
    if (backdrop_ != nullptr && ring_ && table_size_ == image_.size()) {
        // No ring: every pixel of the last one shows what it does without.
        ring_edge_ = 0;
        mirror_ = also;
        mirror_alone_ = alone;
        paint_band(ring_from_, ring_to_);
        mirror_ = nullptr;
        mirror_alone_ = false;
    }
    ring_ = false;
    drawn_ = QRect();
}

void RingCanvas::render(QPointF center, double radius, double width, QColor color,
                        const Mirror* also, Into into) {
    if (backdrop_ == nullptr || image_.isNull()) return;
    const bool alone = also != nullptr && into == Into::mirror_alone;
    const qreal dpr = image_.devicePixelRatio();
    // The centre on whole device pixels, at most half a pixel off: the band is then symmetric
    // about both axes.
    const int cx = static_cast<int>(std::lround(center.x() * dpr));
    const int cy = static_cast<int>(std::lround(center.y() * dpr));
    const double r = radius * dpr, half = width * dpr / 2;
    // Pixels whose centres lie within half a pixel of the band get some of it.
    const double outer = r + half + 0.5, inner = r - half - 0.5;
    // Pictures laid on a backdrop that has since changed under them, and not laid on it again:
    // the canvas no longer shows them.
    if (!stale_.isEmpty()) drop_cover();
    if (!distances_fit(cx, cy, outer)) {
        // The canvas brought up to date while the old distances still hold.
        clear_ring(also, into);
        catch_up();
        build_distances(cx, cy, std::max(outer, reserve_));
    }
    before_laying(alone);
    mirror_ = also;
    mirror_alone_ = alone;

    // The premultiplied pixel for every coverage from 0 to 255.
    std::array<QRgb, 256>& shade = shade_;
    const float a = static_cast<float>(color.alphaF());
    const float pr = static_cast<float>(color.redF()) * a,
                pg = static_cast<float>(color.greenF()) * a,
                pb = static_cast<float>(color.blueF()) * a;
    for (int c = 0; c < 256; ++c) {
        const float k = static_cast<float>(c);
        shade[static_cast<size_t>(c)] =
            qRgba(static_cast<int>(pr * k + 0.5f), static_cast<int>(pg * k + 0.5f),
                  static_cast<int>(pb * k + 0.5f), static_cast<int>(a * k + 0.5f));
    }

    // Every pixel of the last ring and of the new one is visited once, showing the new ring:
    // as one band when the two meet, as on every frame but the one on which the ring starts
    // again, or else as two.
    ring_fr_ = static_cast<float>(r);
    ring_edge_ = static_cast<float>(half) + 0.5f;
    const auto from = static_cast<float>(std::max(0.0, inner));
    const auto to = static_cast<float>(outer);
    paint_over(ring_, ring_from_, ring_to_, from, to);
    ring_ = true;
    ring_from_ = from;
    ring_to_ = to;
    mirror_ = nullptr;
    mirror_alone_ = false;

    const int reach = static_cast<int>(std::ceil(outer));
    drawn_ = QRect(QPoint(cx - reach, cy - reach), QPoint(cx + reach - 1, cy + reach - 1)) &
             image_.rect();
}

QRect RimImage::draw(QPainter& painter, QPointF center, double radius, double width, QColor color,
                     qreal dpr) {
    const double half = radius + width / 2 + 2;
    if (radius != radius_ || width != width_ || color != color_ || dpr != dpr_) {
        radius_ = radius;
        width_ = width;
        color_ = color;
        dpr_ = dpr;
        const int side = static_cast<int>(std::ceil(2 * half * dpr));
        if (image_.width() != side || image_.devicePixelRatio() != dpr) {
            image_ = QImage(side, side, QImage::Format_ARGB32_Premultiplied);
            image_.setDevicePixelRatio(dpr);
        }
        image_.fill(Qt::transparent);
        QPainter p(&image_);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(color, width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        std::array<QPointF, RING_SEGMENTS> points;
        for (int i = 0; i < RING_SEGMENTS; ++i) {
            const double a = 2 * std::numbers::pi * i / RING_SEGMENTS;
            points[static_cast<size_t>(i)] =
                QPointF(half + radius * std::cos(a), half + radius * std::sin(a));
        }
        p.drawPolygon(points.data(), RING_SEGMENTS);
    }
    const QPointF at = center - QPointF(half, half);
    const QPointF to(std::round(at.x()), std::round(at.y()));
    painter.drawImage(to, image_);
    return QRectF(to * dpr, QSizeF(image_.size())).toAlignedRect().adjusted(-1, -1, 1, 1);
}

}  // namespace brassvale

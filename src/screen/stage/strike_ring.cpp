#include "screen/stage/strike_ring.h"

#include <QPainter>
#include <QPen>
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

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

inline __m128i gather4(const QRgb* from, const std::array<qsizetype, 4>& at) {
    return _mm_set_epi32(static_cast<int>(from[at[3]]), static_cast<int>(from[at[2]]),
                         static_cast<int>(from[at[1]]), static_cast<int>(from[at[0]]));
}

inline void scatter4(__m128i pixels, QRgb* out, const std::array<qsizetype, 4>& at) {
    out[at[0]] = static_cast<QRgb>(_mm_cvtsi128_si32(pixels));
    out[at[1]] = static_cast<QRgb>(_mm_cvtsi128_si32(_mm_shuffle_epi32(pixels, 1)));
    out[at[2]] = static_cast<QRgb>(_mm_cvtsi128_si32(_mm_shuffle_epi32(pixels, 2)));
    out[at[3]] = static_cast<QRgb>(_mm_cvtsi128_si32(_mm_shuffle_epi32(pixels, 3)));
}

// One premultiplied pixel laid over four, as over() lays one.
inline __m128i over_each(QRgb top, __m128i under) {
    const __m128i keep = _mm_set1_epi16(static_cast<short>(255 - qAlpha(top)));
    return _mm_add_epi32(times_keep(under, keep, keep), _mm_set1_epi32(static_cast<int>(top)));
}

// Four premultiplied pixels laid over four, each over its own, as over() lays one.
inline __m128i over_pairs(__m128i top, __m128i under) {
    const __m128i keep = _mm_sub_epi32(_mm_set1_epi32(255), _mm_srli_epi32(top, 24));
    const __m128i both = _mm_or_si128(keep, _mm_slli_epi32(keep, 16));
    return _mm_add_epi32(
        times_keep(under, _mm_unpacklo_epi32(both, both), _mm_unpackhi_epi32(both, both)), top);
}
#endif

// Four places of the canvas laid under the same premultiplied pixel, as over() lays one: the
// four mirrored pixels of a place take the same ink.
inline void over4(QRgb top, QRgb* out, const QRgb* under, const std::array<qsizetype, 4>& at) {
#if defined(__SSE2__)
    scatter4(over_each(top, gather4(under, at)), out, at);
#else
    for (const qsizetype a : at)
        out[a] = over(top, under[a]);
#endif
}

// The same with the pictures over the ring (`cover`, all of them over transparency) laid on
// each after the ink.
inline void over4_covered(QRgb ink, QRgb* out, const QRgb* under, const QRgb* cover,
                          const std::array<qsizetype, 4>& at) {
#if defined(__SSE2__)
    scatter4(over_pairs(gather4(cover, at), over_each(ink, gather4(under, at))), out, at);
#else
    for (const qsizetype a : at)
        out[a] = over(cover[a], over(ink, under[a]));
#endif
}

// What a place's pixel shows with the ring's ink on the backdrop's pixel and the pictures over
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
    image_ = backdrop.copy();
    image_.setDevicePixelRatio(backdrop.devicePixelRatio());
    drawn_ = QRect();
    ring_first_ = 0;
    ring_last_ = -1;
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
    const int w = image_.width(), h = image_.height();
    const int stride =
        static_cast<int>(image_.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb)));
    // Pixel i right of the centre's column is cx + i, its mirror cx - 1 - i; rows likewise.
    const int reach_px = static_cast<int>(std::ceil(reach));
    const int columns = std::clamp(std::min(std::max(cx, w - cx), reach_px), 0, 65535);
    const int rows = std::clamp(std::min(std::max(cy, h - cy), reach_px), 0, 65535);
    const auto on = [](int at, int size) { return at >= 0 && at < size; };
    const size_t groups = static_cast<size_t>(reach * GROUPS_PER_PIXEL) + 1;
    for (Groups* g : {&whole_, &edge_}) {
        g->places.clear();
        g->starts.assign(groups + 1, 0);
    }
    // Counted first, then placed: the places of each group end up in rows, as the canvas
    // lies in memory.
    for (int pass = 0; pass < 2; ++pass) {
        for (int j = 0; j < rows; ++j) {
            const bool below = on(cy + j, h), above = on(cy - 1 - j, h);
            if (!below && !above) continue;
            const float dy = static_cast<float>(j) + 0.5f;
            for (int i = 0; i < columns; ++i) {
                const bool right = on(cx + i, w), left = on(cx - 1 - i, w);
                if (!right && !left) continue;
                const float dx = static_cast<float>(i) + 0.5f;
                const float d = std::sqrt(dx * dx + dy * dy);
                if (d >= reach) continue;
                Groups& g = below && above && right && left ? whole_ : edge_;
                const size_t group = static_cast<size_t>(d * GROUPS_PER_PIXEL);
                if (pass == 0) {
                    ++g.starts[group + 1];
                } else {
                    const int down = j * stride;
                    g.places[g.starts[group]++] = Place{
                        d, down + i, down - i, static_cast<uint16_t>(i), static_cast<uint16_t>(j)};
                }
            }
        }
        for (Groups* g : {&whole_, &edge_}) {
            if (pass == 0) {
                for (size_t k = 1; k <= groups; ++k)
                    g->starts[k] += g->starts[k - 1];
                g->places.resize(g->starts[groups]);
            } else {
                // Each start has moved on to the next group's: shift them back.
                for (size_t k = groups; k > 0; --k)
                    g->starts[k] = g->starts[k - 1];
                g->starts[0] = 0;
            }
        }
    }
}

std::pair<int, int> RingCanvas::groups_between(double from, double to) const {
    // A place the band covers lies farther than a 500th of a pixel inside its edges, far more
    // than single and double precision differ by here.
    const int last_group = static_cast<int>(whole_.starts.size()) - 2;
    const int first = std::max(0, static_cast<int>(std::floor(from * GROUPS_PER_PIXEL)));
    const int last = std::min(last_group, static_cast<int>(std::floor(to * GROUPS_PER_PIXEL)));
    return {first, last};
}

template <bool Whole, bool Ring, bool Cover>
void RingCanvas::paint_groups(const Groups& g, int first, int last, const QRgb* shade, float fr,
                              float edge) {
    if (first > last) return;
    auto* out = reinterpret_cast<QRgb*>(image_.bits());
    const auto* under = reinterpret_cast<const QRgb*>(backdrop_->constBits());
    // What a pixel shows with no ring, and the pictures over the ring.
    const auto* kept = Cover ? reinterpret_cast<const QRgb*>(composed_.constBits()) : under;
    const auto* top = Cover ? reinterpret_cast<const QRgb*>(top_.constBits()) : nullptr;
    const qsizetype stride = image_.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb));
    // The four mirrored pixels' offsets, less sum or difference.
    const qsizetype centre = cy_ * stride + cx_;
    const qsizetype left = centre - 1, up = centre - stride, up_left = centre - stride - 1;
    const int w = image_.width(), h = image_.height();
    const Place* begin = g.places.data() + g.starts[static_cast<size_t>(first)];
    const Place* end = g.places.data() + g.starts[static_cast<size_t>(last) + 1];
    for (const Place* p = begin; p != end; ++p) {
        QRgb ink = 0;
        if constexpr (Ring) {
            const float c = edge - std::abs(p->distance - fr);
            ink = shade[static_cast<uint8_t>(std::clamp(c, 0.0f, 1.0f) * 255 + 0.5f)];
        }
        const std::array<qsizetype, 4> at = {centre + p->sum, left + p->difference,
                                             up - p->difference, up_left - p->sum};
        if constexpr (Whole) {
            if (Ring && ink != 0) {
                if (!Cover || (top[at[0]] | top[at[1]] | top[at[2]] | top[at[3]]) == 0)
                    over4(ink, out, under, at);
                else
                    over4_covered(ink, out, under, top, at);
            } else {
                for (const qsizetype a : at)
                    out[a] = kept[a];
            }
        } else {
            const bool below = cy_ + p->j < h, above = cy_ - 1 - p->j >= 0;
            const bool right = cx_ + p->i < w, left_on = cx_ - 1 - p->i >= 0;
            const std::array<bool, 4> on = {below && right, below && left_on, above && right,
                                            above && left_on};
            for (size_t k = 0; k < 4; ++k) {
                if (!on[k]) continue;
                const qsizetype a = at[k];
                if constexpr (!Ring)
                    out[a] = kept[a];
                else if constexpr (Cover)
                    out[a] = under_cover(ink, under[a], top[a], kept[a]);
                else
                    out[a] = over(ink, under[a]);
            }
        }
    }
}

void RingCanvas::restore_groups(int first, int last) {
    if (covered_) {
        paint_groups<true, false, true>(whole_, first, last);
        paint_groups<false, false, true>(edge_, first, last);
    } else {
        paint_groups<true, false, false>(whole_, first, last);
        paint_groups<false, false, false>(edge_, first, last);
    }
}

void RingCanvas::lay_groups(int first, int last) {
    const QRgb* shade = shade_.data();
    if (covered_) {
        paint_groups<true, true, true>(whole_, first, last, shade, ring_fr_, ring_edge_);
        paint_groups<false, true, true>(edge_, first, last, shade, ring_fr_, ring_edge_);
    } else {
        paint_groups<true, true, false>(whole_, first, last, shade, ring_fr_, ring_edge_);
        paint_groups<false, true, false>(edge_, first, last, shade, ring_fr_, ring_edge_);
    }
}

void RingCanvas::clear_ring() {
    if (backdrop_ != nullptr && ring_first_ <= ring_last_) restore_groups(ring_first_, ring_last_);
    ring_first_ = 0;
    ring_last_ = -1;
    drawn_ = QRect();
}

void RingCanvas::render(QPointF center, double radius, double width, QColor color) {
    if (backdrop_ == nullptr || image_.isNull()) return;
    const qreal dpr = image_.devicePixelRatio();
    // The centre on whole device pixels, at most half a pixel off: the band is then symmetric
    // about both axes, and each coverage worked out serves four pixels.
    const int cx = static_cast<int>(std::lround(center.x() * dpr));
    const int cy = static_cast<int>(std::lround(center.y() * dpr));
    const double r = radius * dpr, half = width * dpr / 2;
    // Pixels whose centres lie within half a pixel of the band get some of it.
    const double outer = r + half + 0.5, inner = r - half - 0.5;
    // Pictures laid on a backdrop that has since changed under them, and not laid on it again:
    // the canvas no longer shows them.
    if (!stale_.isEmpty()) drop_cover();
    if (!distances_fit(cx, cy, outer)) {
        clear_ring();
        build_distances(cx, cy, std::max(outer, reserve_));
    }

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

    // The last ring's groups on either side of the new ring's are put back; the new ring's are
    // laid on, which puts back what of the last ring lay there too.
    const auto [first, last] = groups_between(inner, outer);
    ring_fr_ = static_cast<float>(r);
    ring_edge_ = static_cast<float>(half) + 0.5f;
    const int before = std::min(ring_last_, first - 1), after = std::max(ring_first_, last + 1);
    restore_groups(ring_first_, before);
    restore_groups(after, ring_last_);
    lay_groups(first, last);
    ring_first_ = first;
    ring_last_ = last;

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

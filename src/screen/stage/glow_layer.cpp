#include "screen/stage/glow_layer.h"

#include <cmath>

#if defined(__x86_64__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace brassvale {

namespace {

// Each channel of a premultiplied pixel times a / 255, rounded as the raster engine rounds it.
uint32_t byte_mul(uint32_t x, uint32_t a) {
    uint32_t t = (x & 0xff00ffu) * a;
    t = ((t + ((t >> 8) & 0xff00ffu) + 0x800080u) >> 8) & 0xff00ffu;
    x = ((x >> 8) & 0xff00ffu) * a;
    x = (x + ((x >> 8) & 0xff00ffu) + 0x800080u) & 0xff00ff00u;
    return x | t;
}

// out = glow + in * (255 - the glow's alpha) / 255, for the pixels from x to n, one at a time.
void lay_pixels(const uint32_t* in, uint32_t* out, int x, int n, uint32_t glow) {
    const uint32_t rest = 255 - (glow >> 24);
    for (; x < n; ++x)
        out[x] = glow + byte_mul(in[x], rest);
}

#if defined(__SSE2__)
// The same for n pixels, four at a time, each channel in 16 bits, with the same rounding.
void lay_row_sse2(const uint32_t* in, uint32_t* out, int n, uint32_t glow) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i factor = _mm_set1_epi16(static_cast<short>(255 - (glow >> 24)));
    const __m128i half = _mm_set1_epi16(0x80);
    const __m128i color = _mm_set1_epi32(static_cast<int>(glow));
    const auto mul = [&](__m128i v) {
        v = _mm_mullo_epi16(v, factor);
        v = _mm_add_epi16(v, _mm_srli_epi16(v, 8));
        return _mm_srli_epi16(_mm_add_epi16(v, half), 8);
    };
    int x = 0;
    for (; x + 4 <= n; x += 4) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x));
        const __m128i lo = mul(_mm_unpacklo_epi8(v, zero));
        const __m128i hi = mul(_mm_unpackhi_epi8(v, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x),
                         _mm_add_epi8(_mm_packus_epi16(lo, hi), color));
    }
    lay_pixels(in, out, x, n, glow);
}
#endif

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
__attribute__((target("avx2"))) inline __m256i mul_avx2(__m256i v, __m256i factor, __m256i half) {
    v = _mm256_mullo_epi16(v, factor);
    v = _mm256_add_epi16(v, _mm256_srli_epi16(v, 8));
    return _mm256_srli_epi16(_mm256_add_epi16(v, half), 8);
}

// Eight at a time where the processor has the wider registers: the glow is laid over the whole
// stage whenever it steps.
__attribute__((target("avx2"))) void lay_row_avx2(const uint32_t* in, uint32_t* out, int n,
                                                  uint32_t glow) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i factor = _mm256_set1_epi16(static_cast<short>(255 - (glow >> 24)));
    const __m256i half = _mm256_set1_epi16(0x80);
    const __m256i color = _mm256_set1_epi32(static_cast<int>(glow));
    int x = 0;
    for (; x + 8 <= n; x += 8) {
        // Unpacking and packing work within each half of the register, so the pixels stay in
        // their places.
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + x));
        const __m256i lo = mul_avx2(_mm256_unpacklo_epi8(v, zero), factor, half);
        const __m256i hi = mul_avx2(_mm256_unpackhi_epi8(v, zero), factor, half);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x),
                            _mm256_add_epi8(_mm256_packus_epi16(lo, hi), color));
    }
    lay_pixels(in, out, x, n, glow);
}
#endif

using LayRow = void (*)(const uint32_t*, uint32_t*, int, uint32_t);

#if !defined(__SSE2__)
void lay_row_plain(const uint32_t* in, uint32_t* out, int n, uint32_t glow) {
    lay_pixels(in, out, 0, n, glow);
}
#endif

LayRow pick_lay_row() {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    if (__builtin_cpu_supports("avx2")) return lay_row_avx2;
#endif
#if defined(__SSE2__)
    return lay_row_sse2;
#else
    return lay_row_plain;
#endif
}

const LayRow lay_row = pick_lay_row();

}  // namespace

bool GlowLayer::fits(const QImage& canvas, qreal dpr) {
    return canvas.format() == QImage::Format_RGB32 && dpr == std::round(dpr);
}

void GlowLayer::follow(const QImage& canvas, uint32_t pixel, const QRegion& changed, bool whole) {
    if (canvas.isNull() || pixel == 0) {
        forget();
        return;
    }
    if (image_.size() != canvas.size() || image_.format() != canvas.format()) {
        image_ = QImage(canvas.size(), canvas.format());
        whole = true;
    }
    image_.setDevicePixelRatio(canvas.devicePixelRatio());
    if (whole || pixel != pixel_) {
        pixel_ = pixel;
        ++laid_whole_;
        _lay(canvas, image_.rect());
        return;
    }
    for (const QRect& r : changed)
        _lay(canvas, r & image_.rect());
}

void GlowLayer::_lay(const QImage& canvas, QRect part) {
    if (part.isEmpty()) return;
    // Rows straight from the pictures' memory: asking for each row costs more than a short one.
    const auto* from = reinterpret_cast<const uint32_t*>(canvas.constBits());
    auto* to = reinterpret_cast<uint32_t*>(image_.bits());
    const qsizetype in_stride = canvas.bytesPerLine() / 4, out_stride = image_.bytesPerLine() / 4;
    for (int y = part.top(); y <= part.bottom(); ++y)
        lay_row(from + y * in_stride + part.left(), to + y * out_stride + part.left(), part.width(),
                pixel_);
}

}  // namespace brassvale

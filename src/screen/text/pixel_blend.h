#pragma once
// Premultiplied pixels blended by hand exactly as the raster engine blends them, for pictures
// that are put together in byte loops and must look as if the engine had painted them.

#include <QRgb>
#include <cstdint>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace brassvale {

// A premultiplied pixel's channels times a / 255, rounded as the raster engine rounds them.
inline uint32_t byte_mul(uint32_t x, uint32_t a) {
    uint32_t t = (x & 0xff00ffu) * a;
    t = (t + ((t >> 8) & 0xff00ffu) + 0x800080u) >> 8;
    t &= 0xff00ffu;
    x = ((x >> 8) & 0xff00ffu) * a;
    x = x + ((x >> 8) & 0xff00ffu) + 0x800080u;
    x &= 0xff00ff00u;
    return x | t;
}

// A premultiplied pixel s laid over d, as the engine draws an image over what is there. Without
// the engine's shortcuts for opaque and clear pixels, which give the same (d times 255 / 255 is
// d), so that a loop of it is vectorised.
inline uint32_t source_over(uint32_t s, uint32_t d) {
    return s + byte_mul(d, 255u - (s >> 24));
}

// A row of n pixels of s laid over d, as source_over lays each; four at a time where the
// processor can, channel by channel in 16 bits as the engine's own loops do.
inline void source_over_row(const uint32_t* s, uint32_t* d, int n) {
    int x = 0;
#ifdef __SSE2__
    const __m128i low_bytes = _mm_set1_epi32(0x00ff00ff);
    const __m128i half = _mm_set1_epi16(0x80);
    const __m128i full = _mm_set1_epi16(0xff);
    for (; x + 4 <= n; x += 4) {
        const __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
        const __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + x));
        // 255 less each source pixel's alpha, in both 16-bit halves of its lane.
        __m128i keep = _mm_srli_epi32(src, 24);
        keep = _mm_sub_epi16(full, _mm_or_si128(keep, _mm_slli_epi32(keep, 16)));
        __m128i ag = _mm_mullo_epi16(_mm_srli_epi16(dst, 8), keep);
        __m128i rb = _mm_mullo_epi16(_mm_and_si128(dst, low_bytes), keep);
        ag = _mm_add_epi16(_mm_add_epi16(ag, _mm_srli_epi16(ag, 8)), half);
        rb = _mm_add_epi16(_mm_add_epi16(rb, _mm_srli_epi16(rb, 8)), half);
        const __m128i kept = _mm_or_si128(_mm_andnot_si128(low_bytes, ag), _mm_srli_epi16(rb, 8));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), _mm_add_epi32(src, kept));
    }
#endif
    for (; x < n; ++x)
        d[x] = source_over(s[x], d[x]);
}

}  // namespace brassvale

#include "screen/stage/glow_layer.h"

#include <cmath>

#if defined(__SSE2__)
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

// out = glow + in * (255 - the glow's alpha) / 255, for n pixels: the glow laid over them.
void lay_row(const uint32_t* in, uint32_t* out, int n, uint32_t glow) {
    const uint32_t rest = 255 - (glow >> 24);
    int x = 0;
#if defined(__SSE2__)
    // Four pixels at a time, each channel in 16 bits, with the same rounding.
    const __m128i zero = _mm_setzero_si128();
    const __m128i factor = _mm_set1_epi16(static_cast<short>(rest));
    const __m128i half = _mm_set1_epi16(0x80);
    const __m128i color = _mm_set1_epi32(static_cast<int>(glow));
    const auto mul = [&](__m128i v) {
        v = _mm_mullo_epi16(v, factor);
        v = _mm_add_epi16(v, _mm_srli_epi16(v, 8));
        return _mm_srli_epi16(_mm_add_epi16(v, half), 8);
    };
    for (; x + 4 <= n; x += 4) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x));
        const __m128i lo = mul(_mm_unpacklo_epi8(v, zero));
        const __m128i hi = mul(_mm_unpackhi_epi8(v, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x),
                         _mm_add_epi8(_mm_packus_epi16(lo, hi), color));
    }
#endif
    for (; x < n; ++x)
        out[x] = glow + byte_mul(in[x], rest);
}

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

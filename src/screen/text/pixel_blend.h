#pragma once
// Premultiplied pixels blended by hand exactly as the raster engine blends them, for pictures
// that are put together in byte loops and must look as if the engine had painted them.

#include <QRgb>
#include <cstdint>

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

// A premultiplied pixel s laid over d, as the engine draws an image over what is there.
inline uint32_t source_over(uint32_t s, uint32_t d) {
    if (s >= 0xff000000u) return s;
    if (s == 0) return d;
    return s + byte_mul(d, qAlpha(~s));
}

}  // namespace brassvale

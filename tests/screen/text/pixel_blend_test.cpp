// Pixels laid over others by hand: a row four at a time gives what each pixel alone gives, and
// a pixel what the raster engine paints when it draws an image over another.

#include "screen/text/pixel_blend.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <random>
#include <vector>

namespace brassvale {
namespace {

// A premultiplied pixel: no channel above its alpha. Clear and opaque ones come often.
uint32_t premultiplied(std::mt19937& draw) {
    const uint32_t kind = draw() % 4;
    const uint32_t a = kind == 0 ? 0 : kind == 1 ? 255 : draw() % 256;
    const auto channel = [&] { return a == 0 ? 0 : draw() % (a + 1); };
    return a << 24 | channel() << 16 | channel() << 8 | channel();
}

TEST(PixelBlend, ARowIsLaidAsEachPixelAloneAndAsTheEnginePaintsIt) {
    std::mt19937 draw(7);
    for (int n = 0; n <= 13; ++n) {
        for (int round = 0; round < 200; ++round) {
            std::vector<uint32_t> s(static_cast<size_t>(n)), d(static_cast<size_t>(n));
            for (int x = 0; x < n; ++x) {
                s[static_cast<size_t>(x)] = premultiplied(draw);
                d[static_cast<size_t>(x)] = 0xff000000u | (draw() & 0xffffffu);
            }
            std::vector<uint32_t> row = d;
            source_over_row(s.data(), row.data(), n);
            if (n == 0) continue;
            QImage over(n, 1, QImage::Format_ARGB32_Premultiplied);
            QImage under(n, 1, QImage::Format_RGB32);
            for (int x = 0; x < n; ++x) {
                over.setPixel(x, 0, s[static_cast<size_t>(x)]);
                under.setPixel(x, 0, d[static_cast<size_t>(x)]);
            }
            {
                QPainter p(&under);
                p.drawImage(0, 0, over);
            }
            for (int x = 0; x < n; ++x) {
                const auto i = static_cast<size_t>(x);
                ASSERT_EQ(row[i], source_over(s[i], d[i])) << n << " pixels, at " << x;
                ASSERT_EQ(row[i], under.pixel(x, 0))
                    << std::hex << s[i] << " over " << d[i] << ", " << std::dec << n;
            }
        }
    }
}

}  // namespace
}  // namespace brassvale

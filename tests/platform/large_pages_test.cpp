#include "platform/large_pages.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <cstdint>

namespace brassvale {
namespace {

constexpr uintptr_t LARGE_PAGE = uintptr_t{2} << 20;

uintptr_t address(const QImage& image) {
    return reinterpret_cast<uintptr_t>(image.constBits());
}

// Every pixel of an image set from its place, so that a copy that lost or moved one shows.
void fill_pattern(QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            row[x] = qRgba(x & 0xff, y & 0xff, (x ^ y) & 0xff, 255);
    }
}

TEST(LargePages, ImagesAreLaidOutAsQImageLaysThemOut) {
    struct Case {
        QSize size;
        QImage::Format format;
        bool laid;  // whether it is laid in the large pages (32-bit pixels)
    };
    const Case cases[] = {
        {{540, 300}, QImage::Format_RGB32, true},
        {{1, 1}, QImage::Format_ARGB32_Premultiplied, true},
        {{3000, 1000}, QImage::Format_ARGB32_Premultiplied, true},  // more than one large page
        {{101, 7}, QImage::Format_Grayscale8, false},               // rows of other than 32 bits
        {{0, 10}, QImage::Format_RGB32, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.size.width() << " x " << c.size.height());
        QImage image = large_page_image(c.size, c.format);
        const QImage ordinary(c.size, c.format);
        EXPECT_EQ(image.isNull(), ordinary.isNull());
        EXPECT_EQ(image.size(), ordinary.size());
        EXPECT_EQ(image.format(), ordinary.format());
        EXPECT_EQ(image.bytesPerLine(), ordinary.bytesPerLine());
        if (!c.laid) continue;
#if defined(__linux__)
        EXPECT_EQ(address(image) % 64, 0u) << "on a cache line of its own";
#endif
        // Every pixel can be written and read back, to the last one.
        fill_pattern(image);
        QImage expected(c.size, c.format);
        fill_pattern(expected);
        EXPECT_EQ(image, expected);
    }
}

TEST(LargePages, ACopyHoldsThePixelsAndRatioAndStandsApart) {
    QImage source(640, 360, QImage::Format_ARGB32_Premultiplied);
    fill_pattern(source);
    source.setDevicePixelRatio(2);
    QImage copy = large_page_copy(source);
    EXPECT_EQ(copy, source);
    EXPECT_EQ(copy.devicePixelRatio(), 2);
    copy.setPixel(5, 5, qRgba(1, 2, 3, 255));
    EXPECT_EQ(source.pixel(5, 5), qRgba(5, 5, 0, 255));
}

#if defined(__linux__)
TEST(LargePages, SmallPicturesShareALargePageAndALargeOneStartsOnAPagesEdge) {
    const QImage first = large_page_image({100, 50}, QImage::Format_RGB32);
    const QImage second = large_page_image({100, 50}, QImage::Format_RGB32);
    EXPECT_EQ(address(first) / LARGE_PAGE, address(second) / LARGE_PAGE);
    EXPECT_GE(address(second), address(first) + static_cast<uintptr_t>(first.sizeInBytes()));
    // More than the pages left: pages of its own, from a page's edge.
    const QImage large = large_page_image({3000, 1000}, QImage::Format_RGB32);
    EXPECT_EQ(address(large) % LARGE_PAGE, 0u);
}
#endif

TEST(LargePages, PixelsLastAsLongAsTheLastCopyOfTheImage) {
    QImage kept;
    {
        QImage image = large_page_image({300, 200}, QImage::Format_RGB32);
        image.fill(QColor(10, 20, 30));
        kept = image;  // shares the pixels
    }
    // The first image is gone; its memory is still the copy's.
    EXPECT_EQ(kept.pixel(299, 199), QColor(10, 20, 30).rgb());
    // Written, a shared image's pixels come apart; the other copy keeps its own.
    QImage other = kept;
    other.fill(Qt::white);
    EXPECT_EQ(kept.pixel(0, 0), QColor(10, 20, 30).rgb());
    EXPECT_EQ(other.pixel(0, 0), QColor(Qt::white).rgb());
}

}  // namespace
}  // namespace brassvale

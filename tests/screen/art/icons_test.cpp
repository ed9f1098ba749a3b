// The picture store: every name found without decoding, each decoded once when asked for, the
// background read straight at a covering size, and pictures prefetched on the helper thread
// the same as those read on demand.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "screen/art/art_resources.h"
#include "screen/art/icons.h"

namespace brassvale {
namespace {

class IconsTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { load_art_resources(); }
};

// The largest difference of any channel between two images of one size.
int max_difference(const QImage& a, const QImage& b) {
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    int most = 0;
    for (int row = 0; row < x.height(); ++row) {
        const QRgb* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const QRgb* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col) {
            most = std::max({most, std::abs(qRed(p[col]) - qRed(q[col])),
                             std::abs(qGreen(p[col]) - qGreen(q[col])),
                             std::abs(qBlue(p[col]) - qBlue(q[col])),
                             std::abs(qAlpha(p[col]) - qAlpha(q[col]))});
        }
    }
    return most;
}

TEST_F(IconsTest, FindsEveryNameAndDecodesEachOnceAtItsSize) {
    Icons icons;
    icons.load();
    EXPECT_EQ(icons.size(), Icons::names().size());
    for (const ArtImage& art : ART_IMAGES) {
        SCOPED_TRACE(std::string(art.name));
        const QPixmap* first = icons.icon(art.name);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->size(), QSize(art.width, art.height));
        // The same picture on every later call.
        EXPECT_EQ(icons.icon(art.name), first);
    }
    EXPECT_EQ(icons.icon("no_such_picture"), nullptr);
    EXPECT_TRUE(icons.covering("no_such_picture", QSize(540, 960)).isNull());
}

TEST_F(IconsTest, AFolderWithoutPicturesHasNone) {
    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    Icons icons;
    icons.load(empty.path());
    EXPECT_EQ(icons.size(), 0u);
    EXPECT_EQ(icons.icon("c_gold"), nullptr);
}

TEST_F(IconsTest, AnUnreadablePictureStaysEmpty) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char* file : {"c_gold.png", "bg_forge.jpg"}) {
        QFile f(dir.filePath(file));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a picture");
    }
    Icons icons;
    icons.load(dir.path());
    EXPECT_EQ(icons.size(), 2u);
    EXPECT_EQ(icons.icon("c_gold"), nullptr);
    EXPECT_TRUE(icons.covering("bg_forge", QSize(540, 960)).isNull());
    // Asked again, it is still empty.
    EXPECT_TRUE(icons.covering("bg_forge", QSize(540, 960)).isNull());
}

// The background read at a covering size has the size scaling the whole picture would give,
// and shows the same picture.
TEST_F(IconsTest, CoveringReadsTheBackgroundAtTheSizeThatCoversTheWindow) {
    Icons icons;
    icons.load();
    const QImage full = QImage(art_path("bg_forge"));
    ASSERT_FALSE(full.isNull());
    const std::vector<QSize> windows = {{540, 960}, {270, 480},  {1080, 1920},
                                        {800, 960}, {540, 1400}, {1200, 2200}};
    for (const QSize& want : windows) {
        SCOPED_TRACE(want.width());
        const QPixmap cover = icons.covering("bg_forge", want);
        const QSize expected = full.size().scaled(want, Qt::KeepAspectRatioByExpanding);
        ASSERT_EQ(cover.size(), expected);
        const QImage scaled =
            full.scaled(expected, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // The same picture: a JPEG read at a fraction of its size and then fitted differs from
        // scaling the whole at sharp edges only, by a few levels.
        EXPECT_LE(max_difference(cover.toImage(), scaled), 20);
    }
    EXPECT_TRUE(icons.covering("bg_forge", QSize()).isNull());
    // Once the whole picture has been asked for, covering scales it.
    ASSERT_NE(icons.icon("bg_forge"), nullptr);
    EXPECT_EQ(icons.covering("bg_forge", QSize(540, 960)).size(), QSize(540, 960));
}

TEST_F(IconsTest, PrefetchedPicturesAreThoseReadOnDemand) {
    Icons direct;
    direct.load();
    Icons fetched;
    fetched.load();
    fetched.prefetch({{"c_gold", {}},
                      {"no_such_picture", {}},
                      {"hero_anvil", {}},
                      {"b_smelter", {}},
                      {"bg_forge", QSize(540, 960)}});
    // Asked for in another order than fetched: some are taken ready, some waited for, some
    // read here.
    for (const char* name : {"b_smelter", "c_gold", "hero_anvil"}) {
        SCOPED_TRACE(name);
        const QPixmap* got = fetched.icon(name);
        ASSERT_NE(got, nullptr);
        EXPECT_EQ(got->toImage(), direct.icon(name)->toImage());
    }
    EXPECT_EQ(fetched.icon("no_such_picture"), nullptr);
    const QPixmap cover = fetched.covering("bg_forge", QSize(540, 960));
    Icons again;
    again.load();
    EXPECT_EQ(cover.toImage(), again.covering("bg_forge", QSize(540, 960)).toImage());
}

TEST_F(IconsTest, APrefetchForAnotherSizeIsReadAgainAtTheSizeAskedFor) {
    Icons icons;
    icons.load();
    icons.prefetch({{"bg_forge", QSize(540, 960)}});
    EXPECT_EQ(icons.covering("bg_forge", QSize(270, 480)).size(), QSize(270, 480));
    EXPECT_EQ(icons.covering("bg_forge", QSize(540, 960)).size(), QSize(540, 960));
}

// Going away, or loading again, while the helper is still reading ends it cleanly.
TEST_F(IconsTest, PicturesNotTakenAreDroppedWithTheStore) {
    for (int round = 0; round < 3; ++round) {
        Icons icons;
        icons.load();
        std::vector<Icons::Wanted> all;
        for (const std::string& name : Icons::names())
            all.push_back({name, {}});
        icons.prefetch(all);
        if (round == 1) {
            ASSERT_NE(icons.icon("c_gem"), nullptr);
        } else if (round == 2) {
            icons.load();
            EXPECT_EQ(icons.size(), Icons::names().size());
            ASSERT_NE(icons.icon("c_gem"), nullptr);
        }
    }
}

}  // namespace
}  // namespace brassvale

// The embedded art: every picture the screen asks for is in the program, at its drawn size, with
// an alpha channel and something on it; the background stays dark behind text; the font covers
// every character the game writes.

#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QImage>
#include <QRawFont>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "game/game.h"
#include "screen/art/art_resources.h"

namespace brassvale {
namespace {

class ArtTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { load_art_resources(); }

    static QImage load(const ArtImage& art) {
        return QImage(art_path(art.name)).convertToFormat(QImage::Format_ARGB32);
    }
};

std::string str(std::string_view s) {
    return std::string(s);
}

bool is_icon(const ArtImage& art) {
    return art.name != "bg_forge";
}

// WCAG relative luminance of an sRGB colour.
double luminance(QRgb c) {
    auto lin = [](int v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(qRed(c)) + 0.7152 * lin(qGreen(c)) + 0.0722 * lin(qBlue(c));
}

double contrast(double a, double b) {
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

TEST_F(ArtTest, TheSetHoldsFortyTwoDistinctNames) {
    std::set<std::string_view> names;
    for (const ArtImage& art : ART_IMAGES)
        names.insert(art.name);
    EXPECT_EQ(names.size(), 42u);
}

// Every icon the content tables name has a picture, and every picture is used by the game.
TEST_F(ArtTest, TheSetIsExactlyThePicturesTheGameNames) {
    std::set<std::string_view> named = {"c_gold",     "c_runestone", "c_gem",
                                        "hero_anvil", "bg_forge",    "g_contract",
                                        "g_trophy",   "e_gemvein",   "e_caravan"};
    for (const BuildingDef& b : Game::BUILDINGS)
        named.insert(b.icon);
    for (const GlobalUpgradeDef& u : Game::GLOBAL_UPGRADES)
        named.insert(u.icon);
    for (const HammerDef& h : Game::HAMMERS)
        named.insert(h.icon);
    for (const ArtifactDef& a : Game::ARTIFACTS)
        named.insert(a.icon);
    for (const SkillBranch& s : Game::SKILLS)
        named.insert(s.icon);
    for (const RunePerkDef& p : Game::RUNE_PERKS)
        named.insert(p.icon);
    std::set<std::string_view> drawn;
    for (const ArtImage& art : ART_IMAGES)
        drawn.insert(art.name);
    EXPECT_EQ(drawn, named);
}

TEST_F(ArtTest, ResourcesHoldExactlyThePicturesOfTheSet) {
    QStringList expected;
    for (const ArtImage& art : ART_IMAGES)
        expected << QString::fromUtf8(art.name.data(), art.name.size()) +
                        QString::fromUtf8(art.suffix.data(), art.suffix.size());
    expected.sort();
    QStringList found = QDir(":/art").entryList(QDir::Files);
    found.sort();
    EXPECT_EQ(found, expected);
}

// Pictures drawn over others carry an alpha channel; the background, which covers the whole
// screen and is opaque everywhere, is stored without one.
TEST_F(ArtTest, EveryPictureLoadsAtItsSize) {
    for (const ArtImage& art : ART_IMAGES) {
        SCOPED_TRACE(str(art.name));
        const QImage img(art_path(art.name));
        ASSERT_FALSE(img.isNull());
        EXPECT_EQ(img.hasAlphaChannel(), is_icon(art));
        EXPECT_EQ(img.width(), art.width);
        EXPECT_EQ(img.height(), art.height);
    }
}

TEST_F(ArtTest, SizesFollowTheKindOfPicture) {
    for (const ArtImage& art : ART_IMAGES) {
        SCOPED_TRACE(str(art.name));
        if (art.name == "bg_forge") {
            EXPECT_GE(art.width, 1080);
            EXPECT_GE(art.height, 1920);
        } else if (art.name == "hero_anvil") {
            EXPECT_EQ(art.width, ART_HERO_PX);
            EXPECT_EQ(art.height, ART_HERO_PX);
        } else {
            EXPECT_EQ(art.width, ART_ICON_PX);
            EXPECT_EQ(art.height, ART_ICON_PX);
        }
    }
}

// Icons are shapes on a transparent square: clear along every edge, so nothing is cut off, and
// covering a fair share of it, so that none is blank or a speck.
TEST_F(ArtTest, IconsAreSolidShapesOnAClearBackground) {
    for (const ArtImage& art : ART_IMAGES) {
        if (!is_icon(art)) continue;
        SCOPED_TRACE(str(art.name));
        const QImage img = load(art);
        ASSERT_FALSE(img.isNull());
        int edge_alpha = 0;
        long opaque = 0;
        for (int y = 0; y < img.height(); ++y) {
            const QRgb* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
            for (int x = 0; x < img.width(); ++x) {
                const int a = qAlpha(row[x]);
                if (x == 0 || y == 0 || x == img.width() - 1 || y == img.height() - 1)
                    edge_alpha = std::max(edge_alpha, a);
                opaque += a == 255;
            }
        }
        EXPECT_EQ(edge_alpha, 0);
        const double share = static_cast<double>(opaque) / (img.width() * img.height());
        EXPECT_GT(share, art.name == "hero_anvil" ? 0.15 : 0.2);
    }
}

// The anvil is squashed about its foot, 200 of 260 units down: its lowest solid row sits there.
TEST_F(ArtTest, AnvilStandsOnItsFoot) {
    const auto it = std::find_if(ART_IMAGES.begin(), ART_IMAGES.end(),
                                 [](const ArtImage& a) { return a.name == "hero_anvil"; });
    ASSERT_NE(it, ART_IMAGES.end());
    const QImage img = load(*it);
    ASSERT_FALSE(img.isNull());
    int lowest = -1;
    for (int y = 0; y < img.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(row[x]) == 255) lowest = y;
    }
    const double foot = 200.0 / 260.0 * img.height();
    EXPECT_NEAR(lowest, foot, img.height() * 0.02);
}

// Hammers swing about the middle of their bottom edge: the handle's end is there.
TEST_F(ArtTest, HammersStandOnTheirHandleEnd) {
    for (const ArtImage& art : ART_IMAGES) {
        if (!art.name.starts_with("h_")) continue;
        SCOPED_TRACE(str(art.name));
        const QImage img = load(art);
        ASSERT_FALSE(img.isNull());
        int lowest = -1, left = img.width(), right = -1;
        for (int y = 0; y < img.height(); ++y) {
            const QRgb* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
            for (int x = 0; x < img.width(); ++x)
                if (qAlpha(row[x]) == 255) lowest = y;
        }
        ASSERT_GE(lowest, 0);
        const QRgb* row = reinterpret_cast<const QRgb*>(img.constScanLine(lowest));
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(row[x]) == 255) left = std::min(left, x), right = std::max(right, x);
        EXPECT_GT(lowest, img.height() * 0.9);
        EXPECT_NEAR((left + right) / 2.0, img.width() / 2.0, img.width() * 0.05);
    }
}

// The background covers the screen and keeps ordinary text readable: opaque, dark on the whole,
// and everywhere at least 4.5 : 1 against the text colour (0.95, 0.91, 0.84).
TEST_F(ArtTest, BackgroundIsOpaqueAndDarkBehindText) {
    const auto it = std::find_if(ART_IMAGES.begin(), ART_IMAGES.end(),
                                 [](const ArtImage& a) { return a.name == "bg_forge"; });
    ASSERT_NE(it, ART_IMAGES.end());
    const QImage img = load(*it);
    ASSERT_FALSE(img.isNull());
    const double text = luminance(QColor::fromRgbF(0.95f, 0.91f, 0.84f).rgb());
    long unreadable = 0, transparent = 0;
    double sum = 0;
    for (int y = 0; y < img.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            transparent += qAlpha(row[x]) != 255;
            const double l = luminance(row[x]);
            sum += l;
            unreadable += contrast(text, l) < 4.5;
        }
    }
    const double pixels = static_cast<double>(img.width()) * img.height();
    EXPECT_EQ(transparent, 0);
    EXPECT_EQ(unreadable, 0);
    EXPECT_LT(sum / pixels, 0.03);
}

// Every picture is drawn from a source in the repository that declares the same pixel size.
TEST_F(ArtTest, EveryPictureHasItsDrawing) {
    const QRegularExpression size_re(R"re(<svg[^>]*\swidth="(\d+)"[^>]*\sheight="(\d+)")re");
    for (const ArtImage& art : ART_IMAGES) {
        SCOPED_TRACE(str(art.name));
        QFile svg(QStringLiteral(BRASSVALE_SOURCE_DIR "/art/src/") +
                  QString::fromUtf8(art.name.data(), art.name.size()) + ".svg");
        ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
        const QRegularExpressionMatch m = size_re.match(QString::fromUtf8(svg.readAll()));
        ASSERT_TRUE(m.hasMatch());
        EXPECT_EQ(m.captured(1).toInt(), art.width);
        EXPECT_EQ(m.captured(2).toInt(), art.height);
    }
}

TEST_F(ArtTest, FontRegistersAsDejaVuSansWithBold) {
    EXPECT_EQ(art_font_family(), QStringLiteral("DejaVu Sans"));
    const QStringList styles = QFontDatabase::styles(art_font_family());
    EXPECT_TRUE(styles.contains(QStringLiteral("Bold"))) << styles.join(", ").toStdString();
}

TEST_F(ArtTest, LoadingTwiceKeepsTheSameFamily) {
    const QString before = art_font_family();
    load_art_resources();
    EXPECT_EQ(art_font_family(), before);
}

// Ordinary text plus every sign the game writes: gems, runestones, dots, stars, the settings
// gear, the ellipsis, the middle dot and the infinity of an unreadable number.
TEST_F(ArtTest, BothFontFilesCoverEveryCharacterTheGameShows) {
    std::vector<char32_t> chars;
    for (char32_t c = 0x20; c < 0x7f; ++c)
        chars.push_back(c);
    for (char32_t c : U"◆◈●○★☆⚙…·∞")
        if (c != 0) chars.push_back(c);
    for (std::string_view file : ART_FONT_FILES) {
        SCOPED_TRACE(str(file));
        QFile f(QString::fromUtf8(file.data(), file.size()));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QRawFont font(f.readAll(), 20);
        ASSERT_TRUE(font.isValid());
        for (char32_t c : chars)
            EXPECT_TRUE(font.supportsCharacter(static_cast<uint>(c)))
                << "U+" << std::hex << static_cast<uint>(c);
    }
}

TEST_F(ArtTest, FontLicenceTravelsWithTheFont) {
    QFile licence(QStringLiteral(":/fonts/LICENSE"));
    ASSERT_TRUE(licence.open(QIODevice::ReadOnly));
    const QByteArray text = licence.readAll();
    EXPECT_TRUE(text.contains("Bitstream Vera"));
    EXPECT_TRUE(text.contains("Permission is hereby granted"));
}

}  // namespace
}  // namespace brassvale

// Where the window opens: the first time as large as fits the screen's free area with the game's
// shape; later where the player left it, read back from a real file.

#include "platform/window_placement.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <cmath>

namespace brassvale {
namespace {

constexpr QSize GAME{540, 960};
constexpr QSize SMALLEST{270, 480};

struct FirstWindowCase {
    QRect available;
    QSize want;  // the expected size, or empty when it is worked out below
};

TEST(FirstWindowGeometry, FitsTheFreeAreaKeepingTheShape) {
    const FirstWindowCase cases[] = {
        // A laptop screen with a 32-pixel panel: the game's size would run off the bottom.
        {QRect(0, 0, 1366, 736), {}},
        {QRect(0, 32, 1366, 736), {}},
        {QRect(0, 0, 1280, 720), {}},
        // Monitors tall enough for the game's own size keep it.
        {QRect(0, 0, 1920, 1050), GAME},
        {QRect(0, 0, 2560, 1400), GAME},
        // A second monitor to the right of the first.
        {QRect(1920, 0, 1920, 1080), GAME},
        // A screen too small for even the smallest window: the smallest window, centred.
        {QRect(0, 0, 320, 400), SMALLEST},
    };
    for (const FirstWindowCase& c : cases) {
        const QRect r = first_window_geometry(c.available, GAME, SMALLEST);
        const QRect room = c.available.marginsRemoved(WINDOW_FRAME_ROOM);
        if (!c.want.isEmpty()) {
            EXPECT_EQ(r.size(), c.want) << c.available.width() << "x" << c.available.height();
        } else {
            // Shrunk: it fills the room's height, with the game's shape, and fits its frame.
            EXPECT_LE(r.height(), room.height());
            EXPECT_GE(r.height(), room.height() - 1);
            EXPECT_NEAR(static_cast<double>(r.width()) / r.height(), 540.0 / 960, 0.005);
            EXPECT_TRUE(room.contains(r)) << c.available.width() << "x" << c.available.height();
        }
        EXPECT_NEAR(r.center().x(), room.center().x(), 1);
        EXPECT_NEAR(r.center().y(), room.center().y(), 1);
    }
    // The 1366 x 768 laptop: the whole window and its title bar on screen.
    const QRect laptop = first_window_geometry(QRect(0, 0, 1366, 736), GAME, SMALLEST);
    EXPECT_LE(laptop.bottom() + WINDOW_FRAME_ROOM.bottom(), 735);
    EXPECT_GE(laptop.top() - WINDOW_FRAME_ROOM.top(), 0);
}

class WindowPlacementTest : public ::testing::Test {
  protected:
    QString path() const { return dir_.filePath(QStringLiteral("config/window.ini")); }
    QTemporaryDir dir_;
};

TEST_F(WindowPlacementTest, TheFirstWindowFitsItsScreen) {
    QWidget window;
    WindowPlacement placement(path());
    EXPECT_FALSE(placement.restore(window, GAME, SMALLEST));
    const QRect available = window.screen()->availableGeometry();
    EXPECT_EQ(window.geometry(), first_window_geometry(available, GAME, SMALLEST));
    EXPECT_LE(window.height(), available.height());
}

TEST_F(WindowPlacementTest, TheWindowReopensWhereItWasLeft) {
    const QRect left_at(60, 70, 320, 500);
    {
        QWidget window;
        window.setGeometry(left_at);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        WindowPlacement(path()).save(window);
    }
    EXPECT_TRUE(QFile::exists(path()));
    QWidget again;
    EXPECT_TRUE(WindowPlacement(path()).restore(again, GAME, SMALLEST));
    again.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&again));
    EXPECT_EQ(again.geometry(), left_at);
}

TEST_F(WindowPlacementTest, APlaceLeftOnABiggerScreenIsBroughtOntoThisOne) {
    {
        QWidget window;
        window.setGeometry(3000, 2000, 700, 1400);
        WindowPlacement(path()).save(window);
    }
    QWidget again;
    EXPECT_TRUE(WindowPlacement(path()).restore(again, GAME, SMALLEST));
    const QRect available = again.screen()->availableGeometry();
    EXPECT_TRUE(available.marginsRemoved(WINDOW_FRAME_ROOM).contains(again.geometry()));
}

TEST_F(WindowPlacementTest, ADamagedFileGivesTheFirstWindow) {
    QDir().mkpath(dir_.filePath(QStringLiteral("config")));
    {
        QSettings settings(path(), QSettings::IniFormat);
        settings.setValue(QStringLiteral("window/geometry"), QByteArray("not a geometry"));
    }
    QWidget window;
    EXPECT_FALSE(WindowPlacement(path()).restore(window, GAME, SMALLEST));
    EXPECT_EQ(window.geometry(),
              first_window_geometry(window.screen()->availableGeometry(), GAME, SMALLEST));
}

}  // namespace
}  // namespace brassvale

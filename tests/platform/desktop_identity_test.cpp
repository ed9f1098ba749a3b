// The desktop's name for the game's window, and the icon files it and the icon theme use.
#include "platform/desktop_identity.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>

#include "brassvale_version.h"

namespace brassvale {
namespace {

TEST(DesktopIdentity, TheWindowIsNamedAfterTheDesktopEntry) {
    set_desktop_identity();
    EXPECT_EQ(QGuiApplication::desktopFileName(), "org.brassvale.Brassvale");
    // The macro is a plain C string, so it needs a comparison by content; both checks together
    // keep the macro and the name given to Qt the same.
    EXPECT_STREQ(BRASSVALE_APP_ID, "org.brassvale.Brassvale");
}

TEST(DesktopIdentity, TheWindowIconComesInEverySizeTheGameShipsForIt) {
    set_window_icon();
    const QIcon icon = QGuiApplication::windowIcon();
    ASSERT_FALSE(icon.isNull());
    const QList<QSize> sizes = icon.availableSizes();
    for (const int size : {32, 64, 128}) {
        SCOPED_TRACE(size);
        // Asked for separately because QIcon scales a larger picture down on request: without a 32
        // pixel picture, the pixmap made from the 64 pixel one could still pass the size check
        // below.
        EXPECT_TRUE(sizes.contains(QSize(size, size)));
        const QImage picture = icon.pixmap(QSize(size, size)).toImage();
        EXPECT_EQ(picture.size(), QSize(size, size));
        // The centre pixel must not be fully transparent, which rules out an empty picture of the
        // right size.
        EXPECT_GT(qAlpha(picture.pixel(size / 2, size / 2)), 0);
    }
}

TEST(DesktopIdentity, EachRenderedIconIsTheSizeItsNameSays) {
    for (const int size : {16, 24, 32, 48, 64, 128, 256, 512}) {
        // Reads the files from the source tree, not from the application's window icon, so sizes
        // such as 16 and 512 are covered too.
        const QImage icon(QStringLiteral(BRASSVALE_SOURCE_DIR "/art/icon/%1.png").arg(size));
        SCOPED_TRACE(size);
        ASSERT_FALSE(icon.isNull());
        EXPECT_EQ(icon.size(), QSize(size, size));
        EXPECT_TRUE(icon.hasAlphaChannel());
        // The corners lie outside the rounded tile.
        EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0);
    }
}

}  // namespace
}  // namespace brassvale

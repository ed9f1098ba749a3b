// The desktop's name for the game's window, and the icon files it and the icon theme use.
#include "platform/desktop_identity.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QIcon>
#include <QImage>

#include "brassvale_version.h"

namespace brassvale {
namespace {

TEST(DesktopIdentity, TheWindowIsNamedAfterTheDesktopEntryAndHasAnIcon) {
    set_desktop_identity();
    EXPECT_EQ(QGuiApplication::desktopFileName(), "org.brassvale.Brassvale");
    EXPECT_STREQ(BRASSVALE_APP_ID, "org.brassvale.Brassvale");
    EXPECT_FALSE(QGuiApplication::windowIcon().isNull());
}

TEST(DesktopIdentity, EachRenderedIconIsTheSizeItsNameSays) {
    for (const int size : {16, 24, 32, 48, 64, 128, 256, 512}) {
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

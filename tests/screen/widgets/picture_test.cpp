// A picture given its image before it is first shown looks as one made with it, and one given a
// new image while shown shows the new one at once.

#include "screen/widgets/picture.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QTest>
#include <QWidget>

namespace brassvale::testing {
namespace {

// A picture with a disc in one colour, larger than the box it is shown in.
QPixmap disc(QColor c) {
    QImage image(256, 256, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(c);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(16, 16, 224, 224));
    p.end();
    return QPixmap::fromImage(image);
}

QImage shown(Picture& picture) {
    return picture.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

TEST(PictureImage, GivenBeforeItShowsItLooksAsMadeWithIt) {
    LayoutUnits units;
    units.set_window_height(960);
    const QPixmap gold = disc(QColor(230, 180, 40));
    const QPixmap gem = disc(QColor(40, 200, 120));
    QWidget window;
    window.resize(200, 100);
    auto* made_with = new Picture(units, &gold, 64, &window);
    auto* given = new Picture(units, nullptr, 64, &window);
    given->move(100, 0);
    given->set_image(&gold);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QImage before = shown(*made_with);
    EXPECT_EQ(shown(*given), before);
    // Shown, a new image shows at once.
    given->set_image(&gem);
    EXPECT_NE(shown(*given), before);
    made_with->set_image(&gem);
    EXPECT_EQ(shown(*given), shown(*made_with));
}

TEST(PictureImage, ScaledBeforeTheWindowShowsItIsAsScaledOnTheScreensThread) {
    LayoutUnits units;
    units.set_window_height(960);
    const QPixmap gold = disc(QColor(230, 180, 40));
    QWidget window;
    window.resize(200, 100);
    // Laid out before the window shows: scaled on a helper thread meanwhile.
    auto* early = new Picture(units, &gold, 64, &window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Made once the window shows: scaled when it gets its size, on the screen's thread.
    auto* late = new Picture(units, &gold, 64, &window);
    late->move(100, 0);
    late->show();
    const QImage early_image = shown(*early);
    EXPECT_EQ(shown(*late), early_image);
    // And as the toolkit scales the picture itself.
    QPixmap direct = gold.scaled(early->size() * early->devicePixelRatioF(), Qt::KeepAspectRatio,
                                 Qt::SmoothTransformation);
    QImage expected(early->size(), QImage::Format_RGB32);
    expected.fill(window.palette().window().color());
    QPainter p(&expected);
    p.drawPixmap(
        QPointF((early->width() - direct.width()) / 2.0, (early->height() - direct.height()) / 2.0),
        direct);
    p.end();
    EXPECT_EQ(early_image, expected);
}

}  // namespace
}  // namespace brassvale::testing

// The window's background painted straight into a picture, as the stage has it painted behind
// itself: the same pixels as the toolkit's rendering of the window's background there.

#include <QImage>
#include <QPainter>

#include "screen/support/main_fixture.h"

namespace brassvale::testing {
namespace {

using WindowBackgroundTest = MainFixture;

// The window's background behind `place` (window pixels), painted by `paint`.
QImage behind(QRect place, const std::function<void(QImage&)>& paint) {
    QImage image(place.size(), QImage::Format_RGB32);
    image.fill(qcolor(C_BG));
    paint(image);
    return image;
}

TEST_F(WindowBackgroundTest, PaintedDirectlyItIsWhatTheToolkitRendersThere) {
    for (const QSize shape : {QSize(540, 960), QSize(1366, 768), QSize(541, 961)}) {
        SCOPED_TRACE(shape.width());
        Main& m = open(shape.width(), shape.height());
        const QRect place(m.stage()->mapTo(&m, QPoint(0, 0)), m.stage()->size());
        ASSERT_FALSE(place.isEmpty());
        const QImage direct = behind(place, [&](QImage& image) {
            QPainter p(&image);
            p.translate(-place.topLeft());
            p.setClipRect(place);
            m.paint_background(p, QRegion(place));
        });
        const QImage rendered = behind(place, [&](QImage& image) {
            m.render(&image, QPoint(), QRegion(place), QWidget::DrawWindowBackground);
        });
        EXPECT_EQ(direct, rendered);
        // And it is the forge's picture, not a plain fill.
        EXPECT_NE(direct.pixel(place.width() / 3, place.height() / 3), qcolor(C_BG).rgb());
    }
}

}  // namespace
}  // namespace brassvale::testing

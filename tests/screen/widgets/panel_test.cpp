// Panels: a repaint of a part inside the fill (under a child whose text changed) fills it with
// the look's colour, pixel for pixel as painting the whole rounded panel gives it.

#include "screen/widgets/panel.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QRegion>
#include <QTest>
#include <QWidget>

#include "screen/art/art_resources.h"

namespace brassvale {
namespace {

// A background with something in every pixel, so that any blending difference shows.
QImage backdrop(QSize size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb((x * 7) % 256, (y * 5) % 256, (x * y) % 256));
    return image;
}

// The panel painted into the backdrop, only where part asks (all of it when part is empty).
QImage painted(Panel& panel, const QRect& part) {
    QImage image = backdrop(panel.size());
    // A part is drawn at its own place: render puts the region's top left at the offset.
    panel.render(&image, part.topLeft(), part.isEmpty() ? QRegion() : QRegion(part),
                 QWidget::RenderFlags());
    return image;
}

TEST(PanelTest, APartRepaintedLooksAsInTheWholePanel) {
    load_art_resources();
    LayoutUnits units;
    units.set_window_height(960);
    const PanelLook looks[] = {
        {C_PANEL, 14, std::nullopt, 0, 14, 10},
        {C_PANEL_DARK, 20, C_ACCENT, 3, 18, 10},
        {Rgba{0.8, 0.3, 0.1, 1}, 40, std::nullopt, 0, 14, 10},
    };
    for (const PanelLook& look : looks) {
        Panel panel(units, std::make_shared<const PanelLook>(look));
        panel.resize(300, 120);
        const QImage whole = painted(panel, QRect());
        // Inside the fill, along its edges, across a rounded corner, and the whole panel.
        for (const QRect part :
             {QRect(40, 30, 200, 50), QRect(30, 3, 240, 20), QRect(0, 0, 40, 40),
              QRect(250, 80, 50, 40), QRect(2, 50, 6, 6), QRect(0, 0, 300, 120)}) {
            const QImage image = painted(panel, part);
            EXPECT_EQ(image.copy(part), whole.copy(part))
                << part.x() << "," << part.y() << " " << part.width() << "x" << part.height();
            // Nothing outside the part is touched.
            const QImage base = backdrop(panel.size());
            for (int y = 0; y < image.height(); y += 3)
                for (int x = 0; x < image.width(); x += 3)
                    if (!part.contains(x, y)) {
                        ASSERT_EQ(image.pixel(x, y), base.pixel(x, y));
                    }
        }
    }
}

TEST(PanelTest, ATallRepaintOfSeveralPartsLooksAsInTheWholePanel) {
    // Parts taller than one band of the fill, apart from each other: lines of text changing down
    // a long card.
    load_art_resources();
    LayoutUnits units;
    units.set_window_height(960);
    Panel panel(units,
                std::make_shared<const PanelLook>(PanelLook{C_PANEL, 14, std::nullopt, 0, 14, 10}));
    panel.resize(300, 420);
    const QImage whole = painted(panel, QRect());
    const QRegion parts =
        QRegion(40, 30, 200, 250) | QRegion(60, 300, 100, 70) | QRegion(200, 310, 60, 20);
    QImage image = backdrop(panel.size());
    panel.render(&image, parts.boundingRect().topLeft(), parts, QWidget::RenderFlags());
    const QImage base = backdrop(panel.size());
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ASSERT_EQ(image.pixel(x, y),
                      parts.contains(QPoint(x, y)) ? whole.pixel(x, y) : base.pixel(x, y))
                << x << "," << y;
}

TEST(PanelTest, OnlyAPartClearOfCornersAndBorderCountsAsInsideTheFill) {
    LayoutUnits units;
    units.set_window_height(960);
    const PanelLook look{C_PANEL_DARK, 20, C_ACCENT, 3, 18, 10};
    const QRectF rect(0, 0, 300, 120);
    const double r = units.pxf(20), bw = units.pxf(3);
    const int clear = static_cast<int>(std::ceil(bw + 1));
    EXPECT_TRUE(inside_fill(rect, look, units, QRect(60, 30, 180, 60)));
    // Across the border.
    EXPECT_FALSE(inside_fill(rect, look, units, QRect(60, 0, 180, 60)));
    // Just inside the border, away from the corners.
    EXPECT_TRUE(inside_fill(rect, look, units, QRect(static_cast<int>(r) + clear, clear, 100, 20)));
    // Into a rounded corner.
    EXPECT_FALSE(inside_fill(rect, look, units, QRect(clear, clear, 20, 20)));
    EXPECT_FALSE(inside_fill(rect, look, units, QRect()));
}

}  // namespace
}  // namespace brassvale

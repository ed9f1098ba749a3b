// An outlined line laid out before its first paint is drawn on a helper thread meanwhile: the
// first paint shows that picture, the same as the label would have drawn itself.

#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <QWidget>

#include "screen/art/art_resources.h"
#include "screen/widgets/label.h"

namespace brassvale::testing {
namespace {

struct Shown {
    QImage image;
    int pictures = 0;
};

// A label of `text` in a window of its own, its text set to `text` only after it was laid out
// when `late` (so that what was drawn before it first paints is of no use).
Shown first_frame(const QString& text, bool cut, bool late) {
    LayoutUnits units;
    units.set_window_height(960);
    QWidget window;
    window.resize(320, 80);
    auto* label = new Label(units, late ? QStringLiteral("0") : text, 50, C_GOLD,
                            Qt::AlignLeft | Qt::AlignVCenter, &window);
    label->set_outline(4);
    label->set_cut(cut);
    label->setGeometry(0, 0, 300, 80);
    window.show();
    if (late) label->setText(text);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    Shown out;
    out.image = label->grab().toImage().convertToFormat(QImage::Format_RGB32);
    out.pictures = label->outline_pictures();
    return out;
}

TEST(LabelOutlineJob, TheFirstFrameShowsTheLineAsTheLabelWouldDrawIt) {
    load_art_resources();
    for (const bool cut : {false, true}) {
        SCOPED_TRACE(cut);
        const QString text =
            cut ? QStringLiteral("Ore & ingots, smelted all night long") : QStringLiteral("12.34K");
        const Shown drawn_before = first_frame(text, cut, false);
        const Shown drawn_then = first_frame(text, cut, true);
        EXPECT_EQ(drawn_before.image, drawn_then.image);
        // Made once either way.
        EXPECT_EQ(drawn_before.pictures, 1);
        EXPECT_EQ(drawn_then.pictures, 1);
    }
}

}  // namespace
}  // namespace brassvale::testing

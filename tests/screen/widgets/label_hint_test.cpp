// A plain one-line label's size hints: the same as a plain QLabel of its text, font, alignment
// and margins gives, measured once per text, font and alignment.

#include <gtest/gtest.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QWidget>

#include "screen/art/art_resources.h"
#include "screen/widgets/label.h"

namespace brassvale::testing {
namespace {

// Checks a label's size hints against a plain QLabel built from the label's own state, so the
// toolkit supplies the expected numbers and none are written here. A table of one-line texts
// compares the hints and the height for a width, with and without a minimum size. A second test
// follows the label's running count of line measurements through repeated layouts and then one
// change at a time. The last turns word wrap on and expects the same sizes with that count still
// at zero.
struct Case {
    const char* text;
    double size;
    bool bold;
    Qt::Alignment align;
    double outline;
};

// A QLabel set up as the label is, to measure it the way the toolkit does.
QSize qlabel_hint(const Label& label, bool minimum) {
    QLabel plain(label.text());
    // QLabel guesses the format by default, so a text that looks like markup would be measured as
    // rich text.
    plain.setTextFormat(Qt::PlainText);
    plain.setFont(label.font());
    plain.setAlignment(label.alignment());
    plain.setContentsMargins(label.contentsMargins());
    plain.setMinimumSize(label.minimumSize());
    return minimum ? plain.minimumSizeHint() : plain.sizeHint();
}

TEST(LabelHint, APlainLineIsSizedAsTheToolkitSizesIt) {
    load_art_resources();
    LayoutUnits units;
    units.set_window_height(960);
    const Case cases[] = {
        {"Prospector", 24, true, Qt::AlignLeft | Qt::AlignVCenter, 0},
        {"Owned 0  \xC2\xB7  0.0 / s", 19, false, Qt::AlignLeft | Qt::AlignVCenter, 0},
        {"0", 52, true, Qt::AlignLeft | Qt::AlignVCenter, 4},
        {"Lv 1", 24, true, Qt::AlignRight | Qt::AlignVCenter, 3},
        {"Buy", 20, false, Qt::AlignCenter, 0},
        {"AV To Wa", 17, true, Qt::AlignHCenter | Qt::AlignBottom, 0},
        {"tab\tstop", 17, false, Qt::AlignLeft | Qt::AlignTop, 0},
        {"", 19, false, Qt::AlignLeft | Qt::AlignVCenter, 0},
        {"\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D", 19, false, Qt::AlignLeft | Qt::AlignVCenter, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        for (const bool least : {false, true}) {
            // The table's escapes are UTF-8 bytes, so they have to be decoded as such.
            Label label(units, QString::fromUtf8(c.text), c.size, C_TEXT, c.align);
            label.set_bold(c.bold);
            if (c.outline > 0) label.set_outline(c.outline);
            // A least size is kept to, as QLabel keeps to it.
            if (least) label.setMinimumSize(300, 90);
            EXPECT_EQ(label.sizeHint(), qlabel_hint(label, false));
            EXPECT_EQ(label.minimumSizeHint(), qlabel_hint(label, true));
            // Only the font and minimum size are copied here: the height for a width is expected
            // to match with alignment and margins left at their defaults.
            QLabel plain(label.text());
            plain.setFont(label.font());
            plain.setMinimumSize(label.minimumSize());
            EXPECT_EQ(label.heightForWidth(40), plain.heightForWidth(40));
        }
    }
}

TEST(LabelHint, ALineIsMeasuredOnceUntilItsTextFontOrAlignmentChanges) {
    load_art_resources();
    LayoutUnits units;
    units.set_window_height(960);
    QWidget window;
    auto* box = new QHBoxLayout(&window);
    auto* label = new Label(units, QStringLiteral("Copper Mine"), 24, C_TEXT);
    box->addWidget(label);
    box->activate();
    const QSize first = label->sizeHint();
    // The baseline is read after the layout and the first hint, so only later measurements count
    // against it.
    const int measured = label->line_measures();
    EXPECT_EQ(label->minimumSizeHint(), first);
    EXPECT_EQ(label->heightForWidth(120), first.height());
    // Invalidating drops the hints the layout has cached, so activating it asks the label again;
    // the count must still not move.
    box->invalidate();
    box->activate();
    EXPECT_EQ(label->line_measures(), measured);

    label->setText(QStringLiteral("Copper Mines"));
    EXPECT_GT(label->sizeHint().width(), first.width());
    // The counts add up: each step changes one property, asks for a hint and expects exactly one
    // more than the step before.
    EXPECT_EQ(label->line_measures(), measured + 1);
    label->set_size(30);
    EXPECT_GT(label->sizeHint().height(), first.height());
    EXPECT_EQ(label->line_measures(), measured + 2);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_EQ(label->sizeHint(), qlabel_hint(*label, false));
    EXPECT_EQ(label->line_measures(), measured + 3);
}

TEST(LabelHint, AWrappedTextIsSizedByTheToolkit) {
    load_art_resources();
    LayoutUnits units;
    units.set_window_height(960);
    Label label(units, QStringLiteral("A stout dwarf with a pickaxe and a nose for gold."), 17,
                C_MUTED);
    // Wrapping is set before any hint is asked for, so the zero count below covers both hints.
    label.setWordWrap(true);
    QLabel plain(label.text());
    plain.setTextFormat(Qt::PlainText);
    plain.setFont(label.font());
    plain.setWordWrap(true);
    plain.setAlignment(label.alignment());
    EXPECT_EQ(label.sizeHint(), plain.sizeHint());
    EXPECT_EQ(label.minimumSizeHint(), plain.minimumSizeHint());
    EXPECT_EQ(label.line_measures(), 0);
}

}  // namespace
}  // namespace brassvale::testing

// A button's size hints: its text is measured once per text and font, however often a layout
// asks, and measured anew when either changes.

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QWidget>

#include "screen/art/art_resources.h"
#include "screen/widgets/button.h"

namespace brassvale::testing {
namespace {

// The text's size in the button's font, as the toolkit measures it.
QSize measured_text(const Button& b, const QString& text) {
    return QFontMetrics(b.font()).size(0, text);
}

TEST(ButtonHint, TheTextIsMeasuredOncePerTextAndFont) {
    load_art_resources();
    LayoutUnits units;
    units.set_window_height(960);
    QWidget window;
    auto* box = new QHBoxLayout(&window);
    auto* button = new Button(units, QStringLiteral("BUY x1\n10"));
    box->addWidget(button);
    box->activate();
    const QSize first = button->sizeHint();
    // The room around the text, which the look's margins give.
    const QSize margins = first - measured_text(*button, button->text());
    EXPECT_GT(margins.width(), 0);
    const int measured = button->text_measures();
    EXPECT_EQ(button->minimumSizeHint(), first);
    box->invalidate();
    box->activate();
    EXPECT_EQ(button->sizeHint(), first);
    EXPECT_EQ(button->text_measures(), measured);

    // A longer text, and then a larger font, are measured again.
    button->setText(QStringLiteral("BUY x100\n1.10K"));
    EXPECT_EQ(button->sizeHint(), measured_text(*button, button->text()) + margins);
    EXPECT_GT(button->sizeHint().width(), first.width());
    EXPECT_EQ(button->text_measures(), measured + 1);
    button->set_font_size(30);
    const QSize larger = button->sizeHint();
    EXPECT_EQ(larger - measured_text(*button, button->text()), margins);
    EXPECT_GT(larger.height(), first.height());
    EXPECT_EQ(button->text_measures(), measured + 2);
    // Without a text it is as large as an M.
    button->setText(QString());
    EXPECT_EQ(button->sizeHint(), measured_text(*button, QStringLiteral("M")) + margins);
    EXPECT_EQ(button->sizeHint(), button->minimumSizeHint());
    EXPECT_EQ(button->text_measures(), measured + 3);
}

}  // namespace
}  // namespace brassvale::testing

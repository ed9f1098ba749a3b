// Every window shape, from a small portrait phone to a wide desktop monitor: with a hold deep
// into a long run, every tab's rows fit the list's width and nothing sticks out of it.

#include <QScrollArea>
#include <QScrollBar>

#include "screen/support/main_fixture.h"
#include "support/late_game.h"

namespace brassvale::testing {
namespace {

struct WindowShape {
    int w;
    int h;
};

// Portrait phones from 16:9 to 20:9 and narrow desktop windows, then landscape monitors.
constexpr WindowShape SHAPES[] = {
    {270, 480}, {360, 640},   {360, 760},  {360, 800},   {393, 852},   {412, 915},   {480, 960},
    {540, 960}, {540, 1200},  {720, 1280}, {720, 1600},  {1080, 1920}, {1080, 2340}, {1080, 2400},
    {600, 700}, {1000, 1000}, {1366, 768}, {1920, 1080}, {2560, 1440}};

std::string shape_name(const ::testing::TestParamInfo<WindowShape>& info) {
    return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
}

QString describe(QWidget* w) {
    QString what = QString::fromLatin1(w->metaObject()->className());
    if (auto* l = qobject_cast<QLabel*>(w)) what += QStringLiteral(" \"%1\"").arg(l->text());
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        what += QStringLiteral(" \"%1\"").arg(b->text());
    return what;
}

// The widgets under root that reach past their parent's right edge, named for the failure
// message.
std::vector<std::string> sticking_out(QWidget* root) {
    std::vector<std::string> out;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(root)) continue;
        QWidget* parent = w->parentWidget();
        if (w->geometry().right() < parent->width()) continue;
        out.push_back(QStringLiteral("%1 reaches %2 of its parent's %3")
                          .arg(describe(w))
                          .arg(w->geometry().right() + 1)
                          .arg(parent->width())
                          .toStdString());
    }
    return out;
}

// Texts under root drawn wider than their room: a label that neither wraps nor cuts, or a
// button line that does not fit the button at the font it is drawn with.
std::vector<std::string> texts_cut_short(QWidget* root) {
    std::vector<std::string> out;
    for (Label* l : root->findChildren<Label*>()) {
        if (!l->isVisibleTo(root) || l->wordWrap() || l->cut()) continue;
        // A line that keeps its size while its numbers tick over is measured in whole-pixel
        // advances, which may leave its last glyph's side bearing a pixel or two outside.
        constexpr int ROUNDING = 2;
        const int need = l->fontMetrics().horizontalAdvance(l->text());
        if (need <= l->contentsRect().width() + ROUNDING) continue;
        out.push_back(QStringLiteral("%1 needs %2 px, has %3")
                          .arg(describe(l))
                          .arg(need)
                          .arg(l->contentsRect().width())
                          .toStdString());
    }
    for (Button* b : root->findChildren<Button*>()) {
        if (!b->isVisibleTo(root)) continue;
        const QFontMetrics fm(b->shown_font());
        for (const QString& line : b->text().split(QLatin1Char('\n'))) {
            const int need = fm.horizontalAdvance(line);
            if (need <= b->text_room().width()) continue;
            out.push_back(QStringLiteral("%1: line \"%2\" needs %3 px, has %4")
                              .arg(describe(b), line)
                              .arg(need)
                              .arg(b->text_room().width())
                              .toStdString());
        }
    }
    return out;
}

class WindowShapeTest : public MainFixture, public ::testing::WithParamInterface<WindowShape> {};

TEST_P(WindowShapeTest, EveryTabsRowsFitTheListsWidthInALateGame) {
    make_late_game(game);
    const WindowShape shape = GetParam();
    Main& m = open(shape.w, shape.h);
    for (int tab = 0; tab < Main::TAB_COUNT; ++tab) {
        click(m.tab_button(tab));
        frames(13, 1.0 / 60);
        // Text changes lay the list out again through a chain of posted requests.
        settle();
        for (int i = 0; i < 4; ++i)
            QCoreApplication::processEvents();
        QWidget* viewport = m.list_scroll()->viewport();
        QWidget* list = m.list_content();
        EXPECT_LE(list->width(), viewport->width()) << Main::TAB_NAMES[static_cast<size_t>(tab)];
        EXPECT_LE(list->minimumSizeHint().width(), viewport->width())
            << Main::TAB_NAMES[static_cast<size_t>(tab)];
        // The list itself fits inside the window.
        const QRect in_window(m.list_scroll()->mapTo(&m, QPoint(0, 0)), m.list_scroll()->size());
        EXPECT_LE(in_window.right(), m.width() - 1) << Main::TAB_NAMES[static_cast<size_t>(tab)];
        for (const std::string& s : sticking_out(list))
            ADD_FAILURE() << Main::TAB_NAMES[static_cast<size_t>(tab)] << ": " << s;
        for (const std::string& s : texts_cut_short(list))
            ADD_FAILURE() << Main::TAB_NAMES[static_cast<size_t>(tab)] << ": " << s;
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, WindowShapeTest, ::testing::ValuesIn(SHAPES), shape_name);

}  // namespace
}  // namespace brassvale::testing

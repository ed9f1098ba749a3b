/*
 * Checks when a window counts as seen, first as a plain rule over three inputs and then on a real
 * widget. The Watched helper shows a window, attaches a WindowVisibility and records its notices.
 * The tests then hide, minimise or cover that window and compare both the current state and the
 * list of changes.
 */
#include "platform/window_visibility.h"

#include <gtest/gtest.h>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <vector>

namespace brassvale {
namespace {

TEST(WindowVisibility, SeenOnlyWhenExposedShownNotMinimisedAndNotCovered) {
    struct Case {
        bool exposed;
        QWindow::Visibility visibility;
        bool obscured;
        bool expected;
    };
    // The false rows break one condition at a time, except the last, which breaks all three.
    const Case cases[] = {
        {true, QWindow::Windowed, false, true},   {true, QWindow::Maximized, false, true},
        {true, QWindow::FullScreen, false, true}, {false, QWindow::Windowed, false, false},
        {true, QWindow::Minimized, false, false}, {true, QWindow::Hidden, false, false},
        {true, QWindow::Windowed, true, false},   {false, QWindow::Minimized, true, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WindowVisibility::seen(c.exposed, c.visibility, c.obscured), c.expected)
            << c.exposed << " " << c.visibility << " " << c.obscured;
}

// The watcher is declared last and so destroyed first, while the widget and the list it writes to
// still exist.
struct Watched {
    QWidget widget;
    std::vector<bool> notices;
    std::unique_ptr<WindowVisibility> seen;

    Watched() {
        widget.resize(200, 300);
        widget.show();
        // windowHandle() is null until the native window exists, and waiting for exposure keeps
        // the first showing out of the notices.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&widget));
        seen = std::make_unique<WindowVisibility>(widget.windowHandle(),
                                                  [this](bool v) { notices.push_back(v); });
    }
};

TEST(WindowVisibility, AShownWindowIsSeenAndHidingItIsReportedOnce) {
    Watched w;
    EXPECT_TRUE(w.seen->visible());
    EXPECT_TRUE(w.notices.empty());
    w.widget.hide();
    QTest::qWait(20);
    EXPECT_FALSE(w.seen->visible());
    w.widget.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&w.widget));
    QTest::qWait(20);
    EXPECT_TRUE(w.seen->visible());
    // Only changes are listed: the window was seen from the start, so the list begins with false.
    EXPECT_EQ(w.notices, (std::vector<bool>{false, true}));
}

TEST(WindowVisibility, AMinimisedWindowIsNotSeen) {
    Watched w;
    w.widget.showMinimized();
    QTest::qWait(20);
    EXPECT_FALSE(w.seen->visible());
    w.widget.showNormal();
    QTest::qWait(20);
    EXPECT_TRUE(w.seen->visible());
    EXPECT_EQ(w.notices, (std::vector<bool>{false, true}));
}

TEST(WindowVisibility, AWindowCoveredEntirelyIsNotSeenUntilUncovered) {
    Watched w;
    // Nothing really covers the window; the notice is given by hand and takes effect at once,
    // without the event loop.
    w.seen->set_obscured(true);
    EXPECT_FALSE(w.seen->visible());
    EXPECT_TRUE(w.seen->obscured());
    w.seen->set_obscured(true);  // the same notice again changes nothing
    w.seen->set_obscured(false);
    EXPECT_TRUE(w.seen->visible());
    EXPECT_EQ(w.notices, (std::vector<bool>{false, true}));
}

}  // namespace
}  // namespace brassvale

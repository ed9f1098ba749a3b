/*
 * Sends key events to a shown, active window and checks which become back requests and which reach
 * the window. The fixture counts both ends: the callback given to BackKey adds to requests, and
 * the window adds to keys. BackKey is never handed the window, so these tests rely on it noticing
 * keys sent to any widget.
 */
#include "platform/back_key.h"

#include <gtest/gtest.h>
#include <QKeyEvent>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

namespace brassvale {
namespace {

// A window that counts the keys that reach it.
class KeyCounter : public QWidget {
  public:
    int keys = 0;

  protected:
    void keyPressEvent(QKeyEvent* e) override {
        ++keys;
        e->accept();
    }
};

class BackKeyTest : public ::testing::Test {
  protected:
    void SetUp() override {
        window.resize(200, 300);
        window.show();
        window.activateWindow();
        // A fatal failure here makes the test framework skip the test body, so no keys are sent to
        // an inactive window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    KeyCounter window;
    int requests = 0;
    BackKey back{[this] { ++requests; }};
};

TEST_F(BackKeyTest, BackKeyAndEscapeAreBackRequestsAndStayWithUs) {
    for (Qt::Key key : {Qt::Key_Back, Qt::Key_Escape}) {
        const int before = requests;
        QTest::keyClick(&window, key);
        EXPECT_EQ(requests, before + 1) << key;
    }
    EXPECT_EQ(window.keys, 0);  // the window never saw them
    EXPECT_TRUE(window.isVisible());
}

TEST_F(BackKeyTest, OtherKeysPassThrough) {
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Space, Qt::Key_A, Qt::Key_Backspace})
        QTest::keyClick(&window, key);
    EXPECT_EQ(requests, 0);
    EXPECT_EQ(window.keys, 4);
}

// A key press that a child does not accept is offered to its parent next, so one press can visit
// two widgets.
TEST_F(BackKeyTest, APressOnAFocusedChildCountsOnce) {
    auto* layout = new QVBoxLayout(&window);
    auto* button = new QPushButton("x");
    layout->addWidget(button);
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Escape);
    EXPECT_EQ(requests, 1);
}

TEST_F(BackKeyTest, AHeldKeyIsOneRequest) {
    QTest::keyPress(&window, Qt::Key_Escape);
    // The last argument marks the event as an auto-repeat, which is how a held key shows up.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QString(), true);
    QCoreApplication::sendEvent(&window, &repeat);
    QCoreApplication::sendEvent(&window, &repeat);
    QTest::keyRelease(&window, Qt::Key_Escape);
    EXPECT_EQ(requests, 1);
    EXPECT_EQ(window.keys, 0);
}

}  // namespace
}  // namespace brassvale

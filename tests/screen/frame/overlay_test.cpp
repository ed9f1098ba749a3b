// Dialogs in the overlay, the confirmation, the dim layer and the back request.

#include "screen/support/main_fixture.h"

namespace brassvale::testing {
namespace {

// Drives the main screen's overlay as a player does: dialogs open through _open_overlay or
// _confirm, and presses go through the window, so the dim layer, the panel and the tabs compete
// for them. The back request shares this state: with a dialog open it closes the dialog, otherwise
// it arms a countdown in _back_t, and a second request before that runs out saves and quits. The
// host's quit count and save file tell closing from leaving. settle() comes between a change of
// layout and reading positions or children.
class MainOverlayTest : public MainFixture {
  protected:
    // A press and release at the middle of w, delivered through the window as the pointer would,
    // so it reaches whatever lies on top there.
    void click_through_window(QWidget* w, Qt::MouseButton button = Qt::LeftButton) {
        // A failed ASSERT leaves only this helper, not the test that called it, so the
        // expectations after the call still run.
        QWindow* win = screen->windowHandle();
        ASSERT_NE(win, nullptr);
        // The window overload of mouseClick hit-tests the point. Clicking w directly would reach
        // it even when the dim layer covers it.
        const QPoint at = w->mapTo(screen.get(), w->rect().center());
        QTest::mouseClick(win, button, Qt::NoModifier, at);
        settle();
    }

    QWidget* plain_dialog() {
        auto* content = screen->_label(QStringLiteral("Hello"), 24);
        screen->_open_overlay(content);
        settle();
        return content;
    }
};

TEST_F(MainOverlayTest, FirstBackRequestArmsAndShowsTheToast) {
    Main& m = open();
    m.on_back_requested();
    // No frame has run since the request, so the countdown still holds its full starting value.
    EXPECT_DOUBLE_EQ(m._back_t, Main::BACK_WINDOW);
    EXPECT_EQ(m.toast_view()->message(), "Press back (Esc) again to exit");
    EXPECT_EQ(host.quit_calls, 0);
}

TEST_F(MainOverlayTest, SecondBackRequestWithinTwoSecondsSavesAndQuits) {
    Main& m = open();
    m.on_back_requested();
    // 60 frames of 1/60 s take one second off the countdown, which leaves it armed. Nothing is
    // saved yet: the first request must not write the file.
    frames(60, 1.0 / 60);  // one second
    EXPECT_FALSE(std::filesystem::exists(host.save_file()));
    m.on_back_requested();
    EXPECT_EQ(host.quit_calls, 1);
    EXPECT_TRUE(std::filesystem::exists(host.save_file()));
}

TEST_F(MainOverlayTest, SecondBackRequestAfterTwoSecondsShowsTheToastAgain) {
    Main& m = open();
    m.on_back_requested();
    // 130 / 60 is about 2.17 s, enough to bring the countdown to zero or below.
    frames(130, 1.0 / 60);  // past two seconds
    EXPECT_LE(m._back_t, 0);
    // Were the first toast still up, the toast checks below would pass without the second request
    // showing anything.
    advance_ms(2200);  // the first toast has gone
    m.on_back_requested();
    EXPECT_EQ(host.quit_calls, 0);
    EXPECT_TRUE(m.toast_showing());
    EXPECT_EQ(m.toast_view()->message(), "Press back (Esc) again to exit");
    EXPECT_DOUBLE_EQ(m._back_t, Main::BACK_WINDOW);
}

TEST_F(MainOverlayTest, BackRequestWithADialogOpenOnlyClosesIt) {
    Main& m = open();
    m.on_back_requested();  // armed: a second request would quit
    plain_dialog();
    // The open dialog takes precedence over the armed countdown: no quit, and no save either.
    m.on_back_requested();
    EXPECT_FALSE(m.dialog_open());
    EXPECT_EQ(host.quit_calls, 0);
    EXPECT_FALSE(std::filesystem::exists(host.save_file()));
}

TEST_F(MainOverlayTest, AnyMouseButtonOnTheDimLayerActsAsCancel) {
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
        Main& m = open();
        int runs = 0;
        m._confirm(QStringLiteral("Sure?"), [&] { ++runs; });
        settle();
        ASSERT_TRUE(m.dialog_open());
        // The top left corner of the screen lies outside the panel.
        QTest::mouseClick(m.windowHandle(), button, Qt::NoModifier, QPoint(5, 5));
        settle();
        EXPECT_FALSE(m.dialog_open()) << button;
        // Closing also has to remove the old content, not just hide it, or its labels would still
        // be found here.
        EXPECT_TRUE(m.dialog_panel()->findChildren<Label*>().isEmpty()) << button;
        EXPECT_EQ(runs, 0) << button;
        // The callback holds a reference to runs, so the screen goes before runs leaves scope. The
        // next round then opens a new one.
        screen.reset();
    }
}

TEST_F(MainOverlayTest, PressesOnThePanelKeepTheDialogAndNothingUnderTheDimIsPressed) {
    Main& m = open();
    plain_dialog();
    click_through_window(m.dialog_panel());
    EXPECT_TRUE(m.dialog_open());
    // A tab lies under the dim layer: the press closes the dialog and does not switch tabs.
    click_through_window(m.tab_button(Main::GUILD));
    EXPECT_FALSE(m.dialog_open());
    // FORGE is the tab the screen starts on, so the press that closed the dialog went no further.
    EXPECT_EQ(m._tab, Main::FORGE);
    // With the dialog gone the same press switches.
    click_through_window(m.tab_button(Main::GUILD));
    EXPECT_EQ(m._tab, Main::GUILD);
}

TEST_F(MainOverlayTest, DialogPanelIsCentredAndFitsItsContent) {
    Main& m = open();
    plain_dialog();
    Panel* p = m.dialog_panel();
    EXPECT_EQ(p->width(), m.units().px(Main::DIALOG_WIDTH));
    // The default window is 540 wide, and its middle lies at 480 down. The height check allows one
    // pixel because halves are rounded.
    EXPECT_EQ(p->x(), (540 - p->width()) / 2);
    EXPECT_NEAR(p->y() + p->height() / 2.0, 480, 1);
    // The panel shrinks to one line of text instead of filling the window.
    EXPECT_LT(p->height(), 300);
    EXPECT_TRUE(p->look()->border.has_value());
}

TEST_F(MainOverlayTest, OpeningAnotherDialogReplacesTheFirst) {
    Main& m = open();
    plain_dialog();
    m._confirm(QStringLiteral("Sure?"), [] {});
    settle();
    EXPECT_TRUE(m.dialog_open());
    EXPECT_EQ(find_label(m.dialog_panel(), "Hello"), nullptr);
    EXPECT_NE(find_label(m.dialog_panel(), "Sure?"), nullptr);
}

TEST_F(MainOverlayTest, ConfirmationYesClosesThenRuns) {
    Main& m = open();
    int runs = 0;
    // Starts as true so that a callback that never runs fails the check below as well.
    bool open_when_run = true;
    m._confirm(QStringLiteral("Sure?"), [&] {
        ++runs;
        open_when_run = m.dialog_open();
    });
    settle();
    Button* yes = find_button(m.dialog_panel(), "Yes");
    Button* cancel = find_button(m.dialog_panel(), "Cancel");
    ASSERT_NE(yes, nullptr);
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(yes->normal_look()->fill.r, C_ACCENT.r);
    EXPECT_EQ(cancel->normal_look()->fill.r, C_PANEL.r);
    EXPECT_NEAR(yes->width(), cancel->width(), 1);
    click_through_window(yes);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(open_when_run);
    EXPECT_FALSE(m.dialog_open());
}

TEST_F(MainOverlayTest, ConfirmationCancelAndTheDimLayerRunNothing) {
    Main& m = open();
    int runs = 0;
    m._confirm(QStringLiteral("Sure?"), [&] { ++runs; });
    settle();
    click_through_window(find_button(m.dialog_panel(), "Cancel"));
    EXPECT_FALSE(m.dialog_open());
    m._confirm(QStringLiteral("Sure?"), [&] { ++runs; });
    settle();
    // This point is in the bottom right corner, opposite the one used in the test of the mouse
    // buttons, so the dim layer is shown to reach both ends of the window.
    QTest::mouseClick(m.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(530, 950));
    settle();
    EXPECT_FALSE(m.dialog_open());
    EXPECT_EQ(runs, 0);
}

}  // namespace
}  // namespace brassvale::testing

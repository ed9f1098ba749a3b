// Pictures of the whole window at 540 x 960 in chosen states, written to
// <build dir>/screenshots/ for a look by eye.

#include <QImage>

#include "main_fixture.h"

namespace brassvale::testing {
namespace {

// Each test brings the window to one state and hands a short name to shoot, which saves the
// grabbed window as a PNG. Where a state needs game values, they are set before open(), and
// dialogs, tabs and toasts are asked for on the returned window afterwards. No picture is compared
// with a reference: the checks cover only the saving and the size of 540 x 960, so a change in
// looks passes unnoticed.
class MainScreenshotTest : public MainFixture {
  protected:
    // Renders the window and checks that the picture was written at the window's size.
    void shoot(const char* name) {
        settle();
        const std::filesystem::path file =
            screenshot_dir() / (std::string("main_") + name + ".png");
        const QImage image = screen->grab().toImage();
        // An ASSERT returns only from the function it stands in, so a failed save ends this helper
        // and the calling test goes on.
        ASSERT_TRUE(image.save(QString::fromStdString(file.string())));
        EXPECT_EQ(image.width(), 540);
        EXPECT_EQ(image.height(), 960);
        EXPECT_TRUE(std::filesystem::exists(file));
    }
};

TEST_F(MainScreenshotTest, NewGame) {
    open();
    frames(12, 1.0 / 60);
    shoot("new_game");
}

TEST_F(MainScreenshotTest, MidGameHeaderWithBadgesAndBoost) {
    game.gold = 98765432;
    game.gems = 1234;
    game.runestones = 56;
    game.level = 14;
    game.skill_points = 3;
    game.owned["prospector"] = 40;
    game.owned["copper_mine"] = 12;
    game.income_boost_t = 42;
    // Six tenths of the amount for the level set above; change both levels together or the share
    // is no longer 0.6.
    game.xp = Game::xp_for_level(14) * 0.6;
    Main& m = open();
    m._set_tab(Main::GUILD);
    frames(12, 1.0 / 60);
    shoot("mid_game_guild");
}

TEST_F(MainScreenshotTest, SettingsDialog) {
    game.stats["taps"] = 4821;
    game.stats["perfects"] = 377;
    game.stats["crits"] = 240;
    game.stats["best_combo"] = 48;
    game.stats["ingots"] = 1234567;
    game.play_time = 3725;
    game.all_time_gold = 5.5e9;
    game.gems_earned = 880;
    Main& m = open();
    m._show_settings();
    advance_ms(200);
    shoot("settings");
}

TEST_F(MainScreenshotTest, WelcomeBackDialog) {
    // Nothing after open() asks for a dialog, so opening the window has to pick up the pending
    // report by itself.
    game.pending_offline = OfflineReport{20 * 3600, 4.56e6, true};
    open();
    shoot("welcome_back");
}

TEST_F(MainScreenshotTest, ConfirmationWithAToast) {
    Main& m = open();
    m._confirm(QStringLiteral("Wipe everything, including runestones, gems and skills?"), [] {});
    m.show_toast(QStringLiteral("Achievement: Warming Up  (+2% income, +5 gems)"));
    advance_ms(400);
    shoot("confirm_toast");
}

TEST_F(MainScreenshotTest, ToastOverTheList) {
    Main& m = open();
    m.show_toast(QStringLiteral("Press back again to exit"));
    advance_ms(400);
    shoot("toast");
}

}  // namespace
}  // namespace brassvale::testing

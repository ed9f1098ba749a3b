// Pictures of the whole window at 540 x 960 in chosen states, compared with their references
// (screenshot.h).

#include <QImage>

#include "screen/support/main_fixture.h"

namespace brassvale::testing {
namespace {

using MainScreenshotTest = MainFixture;

// Puts the model into a fixed state, opens the window, moves time on by a set amount and compares
// the picture with its named reference. Most of the model's values are set before opening, so the
// screen starts from them. The fixed steps matter: they catch dialogs, toasts and swings at the
// same moment in each run.
TEST_F(MainScreenshotTest, NewGame) {
    open();
    frames(12, 1.0 / 60);
    shoot("main_new_game.png");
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
    // Fills the level's bar to 60%.
    game.xp = Game::xp_for_level(14) * 0.6;
    Main& m = open();
    m._set_tab(Main::GUILD);
    // Twelve frames make 0.2 s, enough for one refresh to bring the badge dots up to date.
    frames(12, 1.0 / 60);
    shoot("main_mid_game_guild.png");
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
    shoot("main_settings.png");
}

TEST_F(MainScreenshotTest, WelcomeBackDialog) {
    // The report must be waiting before the screen opens, because opening is what shows this
    // dialog.
    game.pending_offline = OfflineReport{20 * 3600, 4.56e6, true};
    open();
    shoot("main_welcome_back.png");
}

TEST_F(MainScreenshotTest, ConfirmationWithAToast) {
    Main& m = open();
    m._confirm(QStringLiteral("Wipe everything, including runestones, gems and skills?"), [] {});
    m.show_toast(QStringLiteral("Achievement: Warming Up  (+2% income, +5 gems)"));
    advance_ms(400);
    shoot("main_confirm_toast.png");
}

TEST_F(MainScreenshotTest, ToastOverTheList) {
    Main& m = open();
    m.show_toast(QStringLiteral("Press back again to exit"));
    advance_ms(400);
    shoot("main_toast.png");
}

}  // namespace
}  // namespace brassvale::testing

// The choices of the settings dialog beyond its switches: the notation of numbers, reduced
// motion, and a dialog that scrolls in a window too short for it.

#include <QScrollBar>
#include <nlohmann/json.hpp>

#include "screen/support/main_fixture.h"
#include "screen/widgets/dialog_scroll.h"
#include "screen/widgets/toggle_switch.h"

namespace brassvale::testing {
namespace {

class SettingsChoicesTest : public MainFixture {
  protected:
    void TearDown() override {
        MainFixture::TearDown();
        Fmt::set_notation(Fmt::Notation::game);
    }

    void open_settings() {
        click_in_dialog(screen->settings_button());
        ASSERT_TRUE(screen->dialog_open());
    }

    template <typename W = QWidget>
    W* named(const char* name) {
        return screen->dialog_panel()->findChild<W*>(QString::fromLatin1(name));
    }

    nlohmann::json saved() { return nlohmann::json::parse(host.read_save()); }
};

TEST_F(SettingsChoicesTest, TheNewChoicesSitBetweenTheSwitchesAndTheReset) {
    Main& m = open();
    open_settings();
    QWidget* d = m.dialog_panel();
    EXPECT_NE(find_label(d, "Reduce motion"), nullptr);
    EXPECT_NE(find_label(d, "Numbers"), nullptr);
    // Each notation button writes the same amount its own way; the game's own is lit.
    Button* own = named<Button>("notation_game");
    Button* sci = named<Button>("notation_scientific");
    Button* eng = named<Button>("notation_engineering");
    ASSERT_TRUE(own && sci && eng);
    EXPECT_EQ(own->text(), "123T");
    EXPECT_EQ(sci->text(), "1.23e14");
    EXPECT_EQ(eng->text(), "123e12");
    EXPECT_EQ(own->normal_look()->fill.r, C_ACCENT.r);
    EXPECT_EQ(sci->normal_look()->fill.r, C_PANEL.r);
    Button* records = find_button(d, "Records");
    Button* reset = find_button(d, "Reset all progress");
    ASSERT_TRUE(records && reset && find_button(d, "Export save…") &&
                find_button(d, "Import save…"));
    EXPECT_LT(records->mapTo(d, QPoint()).y(), reset->mapTo(d, QPoint()).y());
    // In the game's own window everything fits without scrolling.
    EXPECT_EQ(d->findChild<DialogScroll*>()->verticalScrollBar()->maximum(), 0);
}

TEST_F(SettingsChoicesTest, InASmallWindowTheDialogStaysInsideAndWorks) {
    Main& m = open(360, 420);
    open_settings();
    QWidget* d = m.dialog_panel();
    EXPECT_LE(d->geometry().bottom(), m.height());
    EXPECT_GE(d->geometry().top(), 0);
    // Everything is in the dialog's view or reached by scrolling it.
    auto* scroll = d->findChild<DialogScroll*>();
    ASSERT_NE(scroll, nullptr);
    QWidget* content = scroll->widget();
    EXPECT_EQ(scroll->viewport()->height() + scroll->verticalScrollBar()->maximum(),
              content->height());
    // Nothing in it is squeezed below the height its width needs.
    EXPECT_GE(content->height(), content->heightForWidth(content->width()));
    click_in_dialog(find_button(d, "Close"));
    EXPECT_FALSE(m.dialog_open());
}

TEST_F(SettingsChoicesTest, ANotationIsSavedAndEveryNumberFollowsIt) {
    game.gold = 1.23e15;
    game.all_time_gold = 4.56e14;
    Main& m = open();
    frames(1, 1.0 / 60);
    EXPECT_NE(find_label(&m, "1.23Qa"), nullptr);
    open_settings();
    click_in_dialog(named("notation_scientific"));
    EXPECT_EQ(game.settings["notation"], "scientific");
    EXPECT_EQ(saved()["settings"]["notation"], "scientific");
    // The dialog is opened again in the new notation, with the choice lit.
    ASSERT_TRUE(m.dialog_open());
    EXPECT_EQ(named<Button>("notation_scientific")->normal_look()->fill.r, C_ACCENT.r);
    EXPECT_NE(find_label(m.dialog_panel(), "All-time gold: 4.56e14   Gems earned: 0"), nullptr);
    game.gold = 1.23e15;
    frames(1, 1.0 / 60);
    EXPECT_NE(find_label(&m, "1.23e15"), nullptr);  // the header
    click_in_dialog(named("notation_engineering"));
    EXPECT_NE(find_label(m.dialog_panel(), "All-time gold: 456e12   Gems earned: 0"), nullptr);

    // The next launch starts in the notation chosen.
    screen.reset();
    Fmt::set_notation(Fmt::Notation::game);
    Game next{host};
    next.start();
    Main again(next, sfx, vibrator);
    again.resize(540, 960);
    again.show();
    again.start();
    EXPECT_EQ(Fmt::notation(), Fmt::Notation::engineering);
}

TEST_F(SettingsChoicesTest, AnUnknownNotationReadsAsTheGameOwn) {
    game.settings["notation"] = "roman";
    game.gold = 2e6;
    Main& m = open();
    frames(1, 1.0 / 60);
    EXPECT_EQ(Fmt::notation(), Fmt::Notation::game);
    EXPECT_NE(find_label(&m, "2.00M"), nullptr);
}

TEST_F(SettingsChoicesTest, ReduceMotionIsSavedAndStillsTheStrike) {
    Main& m = open();
    open_settings();
    auto* sw = named<ToggleSwitch>("reduce_motion");
    ASSERT_NE(sw, nullptr);
    EXPECT_FALSE(sw->isChecked());
    click_in_dialog(sw);
    EXPECT_EQ(game.settings["reduce_motion"], true);
    EXPECT_EQ(saved()["settings"]["reduce_motion"], true);
    click_in_dialog(find_button(m.dialog_panel(), "Close"));

    // A strike: no swing, no squash, a handful of sparks; the ring goes on moving.
    AnvilStage* stage = m.stage();
    const double radius = stage->ring_radius();
    click(stage);
    EXPECT_DOUBLE_EQ(stage->hammer_rotation(), AnvilStage::HAMMER_REST);
    EXPECT_EQ(stage->anvil_scale(), QPointF(1, 1));
    EXPECT_LE(stage->spark_count(), 6);
    EXPECT_GT(stage->spark_count(), 0);
    frames(10, 1.0 / 60);
    advance_ms(160);
    EXPECT_NE(stage->ring_radius(), radius);
    EXPECT_DOUBLE_EQ(stage->hammer_rotation(), AnvilStage::HAMMER_REST);
    // The tally of the strike neither springs nor lingers.
    for (const auto& f : stage->floating_texts())
        EXPECT_DOUBLE_EQ(f.scale, 1) << f.text.toStdString();
}

TEST_F(SettingsChoicesTest, WithoutReducedMotionTheStrikeSwingsAndSquashes) {
    Main& m = open();
    AnvilStage* stage = m.stage();
    click(stage);
    EXPECT_NE(stage->hammer_rotation(), AnvilStage::HAMMER_REST);
    EXPECT_NE(stage->anvil_scale(), QPointF(1, 1));
    EXPECT_GE(stage->spark_count(), 20);
}

}  // namespace
}  // namespace brassvale::testing

// The DEEPER tab: the delve card with its confirmation, and the rune perk rows, pressed through
// their real buttons; pictures of the tab and of the question.

#include <QImage>
#include <QScrollArea>
#include <QScrollBar>
#include <cmath>

#include "screen/support/main_fixture.h"

namespace brassvale::testing {
namespace {

// Finds rows and buttons by what the player reads on them, and offers two prepared game states. A
// state set before open_deeper() is what the tab is first built from; one changed afterwards shows
// once the rows are refreshed.
class DeeperTabTest : public MainFixture {
  protected:
    Main& open_deeper() {
        Main& m = open();
        m._set_tab(Main::DEEPER);
        settle();
        return m;
    }

    // Matches by prefix because a perk's title goes on with its level, as in "Deep Veins  1/60".
    // Null when no label starts so.
    Label* row_label(const QString& prefix) const {
        for (Label* l : screen->list_content()->findChildren<Label*>())
            if (l->text().startsWith(prefix)) return l;
        return nullptr;
    }

    Button* row_button(const QString& prefix) const {
        // Steps from the title label to its parent and takes the first button below it, so a row's
        // button must stay somewhere under the title's parent widget.
        Label* l = row_label(prefix);
        return l ? l->parentWidget()->findChild<Button*>() : nullptr;
    }

    Button* delve_button() const {
        // Looked up by object name, since its text switches between NOT YET and DELVE DEEPER.
        return screen->list_content()->findChild<Button*>(QStringLiteral("delve"));
    }

    Button* dialog_button(const char* text) const {
        return find_button(screen->dialog_panel(), QString::fromUtf8(text));
    }

    // A toast may be on show or still waiting behind another, so both places count.
    bool toasted(const QString& text) const {
        if (screen->toast_view()->message() == text) return true;
        for (const QString& t : screen->_toast_queue)
            if (t == text) return true;
        return false;
    }

    // Needs at least one recorded sound: back() on an empty list is undefined.
    const std::string& last_sound() const { return sounds.plays.back().name; }

    // Compares red, green and blue but not alpha. A button without a buy_look is neither this nor
    // plain(), which wants a look that is present but holds no colour.
    static bool has_look(const Button* b, Rgba color) {
        return b->buy_look && b->buy_look->has_value() && (*b->buy_look)->r == color.r &&
               (*b->buy_look)->g == color.g && (*b->buy_look)->b == color.b;
    }
    static bool plain(const Button* b) { return b->buy_look && !b->buy_look->has_value(); }

    // A hold worth three runestones on its first delve: 5.4e8 all-time gold, no multipliers.
    void ready_to_delve() {
        game.all_time_gold = 5.4e8;
        game.lifetime_gold = 5.4e8;
        game.gold = 1.5e8;
        game.owned["prospector"] = 60;
        game.owned["copper_mine"] = 35;
    }

    // A second run: one delve behind, runestones to spend, some perks bought.
    void mid_game() {
        game.all_time_gold = 4.1e9;
        game.lifetime_gold = 3.5e9;
        game.gold = 2.2e8;
        game.runestones_earned = 3;
        game.delves = 1;
        game.runestones = 6;
        game.gems = 140;
        game.level = 21;
        game.xp = Game::xp_for_level(21) * 0.7;
        game.rune_levels["veins"] = 2;
        game.rune_levels["ancestral"] = 1;
        game.rune_levels["gem_hoard"] = 10;
        game.owned["prospector"] = 90;
        game.owned["copper_mine"] = 60;
        game.owned["iron_forge"] = 20;
    }
};

TEST_F(DeeperTabTest, DelveCardThenEveryPerkInOrder) {
    Main& m = open_deeper();
    EXPECT_EQ(m._rows.size(), 1u + Game::RUNE_PERKS.size());
    // The list's rows from the top: the delve card first, then the perks in table order.
    QStringList titles;
    const QLayout* box = m.list_content()->layout();
    for (int i = 0; i < box->count(); ++i) {
        // Layout items that are not widgets, such as stretches, give null here and are skipped.
        QWidget* row = box->itemAt(i)->widget();
        if (!row) continue;
        const QList<Label*> labels = row->findChildren<Label*>();
        ASSERT_FALSE(labels.isEmpty());
        // Keeps what stands before the double space, so "Deep Veins  1/60" is compared as "Deep
        // Veins".
        titles << labels.front()->text().section(QStringLiteral("  "), 0, 0);
    }
    QStringList want{"Delve Deeper"};
    for (const RunePerkDef& pk : Game::RUNE_PERKS)
        want << QString::fromUtf8(pk.name.data(), static_cast<qsizetype>(pk.name.size()));
    EXPECT_EQ(titles, want);
}

TEST_F(DeeperTabTest, NothingToGainDisablesTheDelve) {
    game.all_time_gold = 5.9e7;
    open_deeper();
    const QString gain = QStringLiteral("Next runestone needs more all-time gold (%1 so far)")
                             .arg(QString::fromStdString(Fmt::num(5.9e7)));
    EXPECT_NE(find_label(screen->list_content(), gain), nullptr);
    EXPECT_NE(find_label(screen->list_content(),
                         QString::fromUtf8("Delves: 0   \u00B7   Runestones earned: 0")),
              nullptr);
    Button* delve = delve_button();
    ASSERT_NE(delve, nullptr);
    EXPECT_EQ(delve->text(), "NOT YET");
    EXPECT_FALSE(delve->isEnabled());
    // The disabled button swallows the click, so not even the refusal sound is played.
    click(delve);
    EXPECT_FALSE(screen->dialog_open());
    EXPECT_TRUE(sounds.plays.empty());
}

TEST_F(DeeperTabTest, GainEnablesTheDelveAtTheNextRefresh) {
    game.all_time_gold = 5.9e7;
    open_deeper();
    Button* delve = delve_button();
    game.all_time_gold = 5.4e8;
    // The model has changed but no frame has run, so the button still shows the old state.
    EXPECT_FALSE(delve->isEnabled());
    // 13 frames of 1/60 s come to about 0.217 s, within which the screen's tick must refresh the
    // rows. The same button pointer is checked afterwards, so the refresh has to update the row in
    // place and not rebuild it.
    frames(13, 1.0 / 60);
    EXPECT_TRUE(delve->isEnabled());
    EXPECT_EQ(delve->text(), "DELVE DEEPER");
    EXPECT_NE(find_label(screen->list_content(), "Delve now for +3 runestones"), nullptr);
}

TEST_F(DeeperTabTest, CancelChangesNothing) {
    ready_to_delve();
    Main& m = open_deeper();
    click(delve_button());
    ASSERT_TRUE(m.dialog_open());
    EXPECT_NE(find_label(m.dialog_panel(), "Delve deeper for +3 runestones?"), nullptr);
    click(dialog_button("Cancel"));
    EXPECT_FALSE(m.dialog_open());
    EXPECT_EQ(game.runestones, 0);
    EXPECT_EQ(game.delves, 0);
    EXPECT_EQ(game.gold, 1.5e8);
    EXPECT_EQ(game.count("prospector"), 60);
    EXPECT_EQ(m._tab, Main::DEEPER);
    EXPECT_TRUE(sounds.plays.empty());
}

TEST_F(DeeperTabTest, YesDelvesAndLeavesForTheForge) {
    ready_to_delve();
    Main& m = open_deeper();
    click(delve_button());
    click(dialog_button("Yes"));
    EXPECT_FALSE(m.dialog_open());
    EXPECT_EQ(game.runestones, 3);
    EXPECT_EQ(game.runestones_earned, 3);
    EXPECT_EQ(game.delves, 1);
    EXPECT_EQ(game.gold, 0);
    EXPECT_EQ(game.count("prospector"), 0);
    ASSERT_FALSE(sounds.plays.empty());
    EXPECT_EQ(last_sound(), "prestige");
    EXPECT_FLOAT_EQ(sounds.plays.back().gain, 1.0f);
    EXPECT_FLOAT_EQ(sounds.plays.back().pitch, 1.0f);
    EXPECT_TRUE(toasted("Delved deeper! +3 runestones"));
    EXPECT_EQ(m._tab, Main::FORGE);
    EXPECT_EQ(m.list_scroll()->verticalScrollBar()->value(), 0);

    // Right after a delve there is nothing more to gain.
    m._set_tab(Main::DEEPER);
    // The button is looked up again because the tab was left and reopened. The 3 runestones just
    // earned now count against the 3 that the all-time gold is worth, which leaves a gain of 0.
    EXPECT_EQ(delve_button()->text(), "NOT YET");
    EXPECT_FALSE(delve_button()->isEnabled());
    EXPECT_NE(find_label(m.list_content(),
                         QString::fromUtf8("Delves: 1   \u00B7   Runestones earned: 3")),
              nullptr);
}

// The gain is worked out when Yes is pressed, not when the question opens: the question was asked
// at +3, yet 10 are paid.
TEST_F(DeeperTabTest, AGainThatGrewWhileAskingIsPaidInFull) {
    ready_to_delve();
    Main& m = open_deeper();
    click(delve_button());
    game.all_time_gold = 6e9;  // worth 10 runestones now
    click(dialog_button("Yes"));
    EXPECT_EQ(game.runestones, 10);
    EXPECT_TRUE(toasted("Delved deeper! +10 runestones"));
    EXPECT_EQ(m._tab, Main::FORGE);
}

TEST_F(DeeperTabTest, APressThatStillReachesTheButtonWithNothingToGainIsRefused) {
    ready_to_delve();
    Main& m = open_deeper();
    Button* delve = delve_button();
    ASSERT_TRUE(delve->isEnabled());
    // The gain is gone before the next refresh has disabled the button.
    game.runestones_earned = 3;
    click(delve);
    EXPECT_EQ(last_sound(), "nope");
    EXPECT_FALSE(m.dialog_open());
    EXPECT_EQ(game.delves, 0);
}

// The second check, behind the question: Yes must look at the gain again, or a delve would wipe
// the run for nothing.
TEST_F(DeeperTabTest, AGainGoneWhileAskingDelvesNothing) {
    ready_to_delve();
    Main& m = open_deeper();
    click(delve_button());
    game.runestones_earned = 3;
    click(dialog_button("Yes"));
    EXPECT_EQ(last_sound(), "nope");
    EXPECT_EQ(game.delves, 0);
    EXPECT_EQ(game.runestones, 0);
    EXPECT_EQ(m._tab, Main::DEEPER);
    EXPECT_FALSE(toasted("Delved deeper! +0 runestones"));
}

// The price rises by one with each level here: 3 runestones pay 1 and then 2, leaving 0 against a
// price of 3. The button has the rune colour while the next level can be paid for and turns plain
// when it cannot.
TEST_F(DeeperTabTest, BuyingAPerkSpendsRunestones) {
    game.runestones = 3;
    open_deeper();
    Button* buy = row_button("Deep Veins");
    ASSERT_NE(buy, nullptr);
    EXPECT_EQ(buy->text(), QString::fromUtf8("BUY\n1 \u25C8"));
    EXPECT_TRUE(has_look(buy, C_RUNE));
    click(buy);
    EXPECT_EQ(game.runestones, 2);
    EXPECT_EQ(game.perk_level("veins"), 1);
    EXPECT_EQ(last_sound(), "prestige");
    EXPECT_FLOAT_EQ(sounds.plays.back().gain, 1.0f);
    EXPECT_FLOAT_EQ(sounds.plays.back().pitch, 1.0f);
    EXPECT_NE(row_label("Deep Veins  1/60"), nullptr);
    // Still the pointer found before the purchase, so buying has to update this row in place.
    EXPECT_EQ(buy->text(), QString::fromUtf8("BUY\n2 \u25C8"));
    EXPECT_TRUE(has_look(buy, C_RUNE));
    click(buy);
    EXPECT_EQ(game.runestones, 0);
    EXPECT_EQ(buy->text(), QString::fromUtf8("BUY\n3 \u25C8"));
    EXPECT_TRUE(plain(buy));
}

TEST_F(DeeperTabTest, PerkRefusalsChangeNothing) {
    struct Case {
        const char* id;
        int64_t level;
        int64_t runes;
        const char* button;
    };
    const Case cases[] = {
        {"heirloom", 0, 9, "BUY\n10 \u25C8"},   // one short of the first level
        {"heirloom", 2, 25, "BUY\n26 \u25C8"},  // 10 + 8 x 2
        {"heirloom", 5, 1000, "MAXED"},         // at its top level, whatever the runestones
        {"veins", 60, 1000, "MAXED"},
    };
    Main& m = open_deeper();
    for (const Case& c : cases) {
        // Clears the previous case's level, so that each case starts from its own perk alone.
        game.rune_levels.clear();
        game.rune_levels[c.id] = c.level;
        game.runestones = c.runes;
        // Refreshes directly, without waiting for frames to bring the new levels and runestones
        // onto the buttons.
        m._refresh_rows();
        const QString name = c.id == std::string("veins") ? "Deep Veins" : "Heirloom Tools";
        Button* buy = row_button(name);
        ASSERT_NE(buy, nullptr);
        EXPECT_EQ(buy->text(), QString::fromUtf8(c.button)) << c.id << c.level;
        EXPECT_TRUE(plain(buy)) << c.id << c.level;
        // Unlike the delve button, a perk button stays enabled when nothing can be bought, so the
        // press gets through and is answered with a refusal sound.
        EXPECT_TRUE(buy->isEnabled());
        click(buy);
        EXPECT_EQ(last_sound(), "nope") << c.id << c.level;
        EXPECT_EQ(game.runestones, c.runes);
        EXPECT_EQ(game.perk_level(c.id), c.level);
    }
}

TEST_F(DeeperTabTest, ScreenshotMidGame) {
    mid_game();
    open_deeper();
    // 12 frames of 1/60 s give the screen 0.2 s of ticks before the picture is taken.
    frames(12, 1.0 / 60);
    shoot("deeper_mid_game.png");
}

TEST_F(DeeperTabTest, ScreenshotPerksFurtherDown) {
    mid_game();
    Main& m = open_deeper();
    frames(12, 1.0 / 60);
    QScrollBar* bar = m.list_scroll()->verticalScrollBar();
    // The maximum depends on the laid-out height of the list, so the scroll comes after the tab
    // has been opened and settled.
    bar->setValue(bar->maximum());
    shoot("deeper_perks.png");
}

TEST_F(DeeperTabTest, ScreenshotNotYet) {
    // Below the 5.9e7 that already gives no runestone, so the card is drawn in its disabled state.
    game.all_time_gold = 2.4e7;
    game.gold = 1.1e6;
    open_deeper();
    frames(12, 1.0 / 60);
    shoot("deeper_not_yet.png");
}

TEST_F(DeeperTabTest, ScreenshotConfirmation) {
    mid_game();
    Main& m = open_deeper();
    frames(12, 1.0 / 60);
    click(delve_button());
    ASSERT_TRUE(m.dialog_open());
    // Animation time moves only through the driver, so whatever is animated as the question opens
    // is caught at the same 200 ms on each run.
    advance_ms(200);
    shoot("deeper_confirm.png");
}

}  // namespace
}  // namespace brassvale::testing

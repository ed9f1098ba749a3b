// The SMITH tab: the level card, the hammer row, the artifact and skill rows, bought through
// their real buttons, and pictures of the tab in a mid-game hold.

#include <QImage>
#include <QScrollArea>
#include <QScrollBar>
#include <cmath>

#include "screen/support/main_fixture.h"

namespace brassvale::testing {
namespace {

// Adds up to 20. Tests compare the size of _rows with it, so a rebuilt row must replace its
// updater instead of adding a second one. The row for the finest hammer has no updater, which is
// why that test expects one less.
constexpr int ROW_UPDATERS = 1 + 1 + 6 + 12;  // level card, hammer, artifacts, skills

// Turns decibels into the linear gain that the sound log stores: 0 dB gives 1, and -2 dB gives
// about 0.79.
float gain_of(double db) {
    return static_cast<float>(std::pow(10.0, db / 20));
}

// Rows are found by the start of a label's text, so these tests depend on wording and not on row
// positions. Each test writes to the game model first and opens the screen after that, or else
// refreshes the rows by hand.
class SmithTabTest : public MainFixture {
  protected:
    // Model state set before this call shows in the first build of the rows. State written later
    // needs _refresh_rows() or some frames to reach the labels.
    Main& open_smith() {
        Main& m = open();
        m._set_tab(Main::SMITH);
        settle();
        return m;
    }

    // The label of the list whose text starts with prefix, or null.
    Label* row_label(const QString& prefix) const {
        // The search goes through all descendants and the first match wins, so a prefix has to be
        // long enough to pick out one row.
        for (Label* l : screen->list_content()->findChildren<Label*>())
            if (l->text().startsWith(prefix)) return l;
        return nullptr;
    }

    // The button of the row that holds a label starting with prefix.
    Button* row_button(const QString& prefix) const {
        // Relies on the label being a direct child of the widget that also holds the button. The
        // result is null both when no label matches and when the row has no button, as with the
        // finest hammer.
        Label* l = row_label(prefix);
        if (!l) return nullptr;
        return l->parentWidget()->findChild<Button*>();
    }

    // The label texts of the row that holds a label starting with prefix, in order.
    QStringList row_texts(const QString& prefix) const {
        // Stays empty when no row matches, so a caller's text check fails instead of dereferencing
        // null.
        QStringList texts;
        if (Label* l = row_label(prefix))
            for (Label* t : l->parentWidget()->findChildren<Label*>())
                texts << t->text();
        return texts;
    }

    // Looks at the toast on display and at those still waiting, because a purchase can raise
    // several and the wanted one need not be showing yet.
    bool toasted(const QString& text) const {
        if (screen->toast_view()->message() == text) return true;
        for (const QString& t : screen->_toast_queue)
            if (t == text) return true;
        return false;
    }

    // Needs at least one recorded sound, since back() on an empty list is undefined.
    const SoundLog::Play& last_sound() const { return sounds.plays.back(); }

    void expect_last_sound(const char* name, double db, double pitch) const {
        // A failed ASSERT here leaves only this helper, and the calling test goes on.
        ASSERT_FALSE(sounds.plays.empty());
        EXPECT_EQ(last_sound().name, name);
        EXPECT_FLOAT_EQ(last_sound().gain, gain_of(db));
        EXPECT_FLOAT_EQ(last_sound().pitch, static_cast<float>(pitch));
    }

    // buy_look has three states: not set at all, set without a colour, and set with one. Only the
    // last can match, and alpha is not compared.
    static bool has_look(const Button* b, Rgba color) {
        return b->buy_look && b->buy_look->has_value() && (*b->buy_look)->r == color.r &&
               (*b->buy_look)->g == color.g && (*b->buy_look)->b == color.b;
    }
    // A button whose buy_look was never set is neither plain nor lit, so this is not simply the
    // opposite of has_look().
    static bool plain(const Button* b) { return b->buy_look && !b->buy_look->has_value(); }

    // A hold some hours into a run: a few hammers and artifacts, skills learned, points to spend.
    void mid_game() {
        // Writes fields directly and refreshes nothing, so call it before open_smith().
        game.gold = 4.2e6;
        game.all_time_gold = 9.1e7;
        game.lifetime_gold = 9.1e7;
        game.gems = 57;
        game.runestones = 4;
        game.level = 12;
        // Puts the level bar at 40 percent.
        game.xp = Game::xp_for_level(12) * 0.4;
        game.skill_points = 2;
        game.hammers_owned = 2;
        game.artifact_levels["ember_heart"] = 4;
        game.artifact_levels["lodestone"] = 15;
        game.artifact_levels["lucky_pick"] = 1;
        game.skill_levels["deep_pockets"] = 3;
        game.skill_levels["efficient_carts"] = 5;
        game.skill_levels["strong_arm"] = 2;
        game.owned["prospector"] = 25;
        game.owned["copper_mine"] = 12;
    }
};

TEST_F(SmithTabTest, RowsComeInOrderWithOneUpdaterEach) {
    Main& m = open_smith();
    QStringList sections;
    // Section headings are recognised by the accent colour's red and green, so any other label in
    // that colour would show up in the list and fail the comparison.
    for (Label* l : m.list_content()->findChildren<Label*>())
        if (l->color().r == C_ACCENT.r && l->color().g == C_ACCENT.g) sections << l->text();
    EXPECT_EQ(sections, (QStringList{"Hammers  (gems)", "Artifacts  (gems)", "Mining skills",
                                     "Smithing skills", "Trade skills"}));
    EXPECT_EQ(m._rows.size(), static_cast<size_t>(ROW_UPDATERS));
    // Every row shows the model's state as soon as it is built.
    EXPECT_NE(row_label("Ember Heart  0/15"), nullptr);
    // Five open circles stand for level 0 of 5.
    EXPECT_NE(row_label("Ledger Lore  \u25CB\u25CB\u25CB\u25CB\u25CB"), nullptr);
    EXPECT_NE(row_label("Iron Hammer"), nullptr);
}

TEST_F(SmithTabTest, LevelCardCountsSkillPointsAndXp) {
    struct Case {
        int64_t points;
        const char* title;
    };
    // Only a count of exactly one takes the singular; zero is plural.
    const Case cases[] = {
        {0, "Level 9   \u00B7   0 skill points"},
        {1, "Level 9   \u00B7   1 skill point"},
        {2, "Level 9   \u00B7   2 skill points"},
    };
    game.level = 9;
    game.xp = Game::xp_for_level(9) / 4;
    Main& m = open_smith();
    for (const Case& c : cases) {
        game.skill_points = c.points;
        // Writing skill_points does not touch the label, so the rows are refreshed by hand for
        // each case.
        m._refresh_rows();
        Label* title = row_label("Level 9");
        ASSERT_NE(title, nullptr) << c.points;
        EXPECT_EQ(title->text(), QString::fromUtf8(c.title));
    }
    // Built with the same formatter as the screen, so this checks which numbers appear and how
    // they are joined, not how they are rounded.
    const QString xp_line =
        QString::fromStdString(Fmt::num(game.xp) + " / " + Fmt::num(Game::xp_for_level(9)) + " XP");
    Label* line = find_label(m.list_content(), xp_line);
    ASSERT_NE(line, nullptr);
    Bar* bar = line->parentWidget()->findChild<Bar*>();
    ASSERT_NE(bar, nullptr);
    // The bar counts in percent: a quarter of the needed XP gives 25.
    EXPECT_NEAR(bar->value(), 25, 1e-9);
}

TEST_F(SmithTabTest, BuyingAHammerRenewsTheRowAtOnce) {
    // 15 gems pay the price of 10 and leave 5, too few for the next hammer at 40, so one press
    // shows both button looks.
    game.gems = 15;
    Main& m = open_smith();
    Button* buy = row_button("Iron Hammer");
    ASSERT_NE(buy, nullptr);
    EXPECT_EQ(buy->text(), QString::fromUtf8("BUY\n10 \u25C6"));
    EXPECT_TRUE(has_look(buy, C_GEM));
    EXPECT_TRUE(row_texts("Iron Hammer").join('|').contains("Using: Stone Hammer."));

    click(buy);
    EXPECT_EQ(game.gems, 5);
    EXPECT_EQ(game.hammers_owned, 2);
    expect_last_sound("prestige", -2, 0.9);
    EXPECT_TRUE(toasted("New hammer: Iron Hammer"));

    // There is no settle() before this lookup: the new row has to exist as soon as the click
    // returns.
    Button* next = row_button("Mithril Hammer");
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->text(), QString::fromUtf8("BUY\n40 \u25C6"));
    EXPECT_TRUE(plain(next));
    EXPECT_TRUE(row_texts("Mithril Hammer").join('|').contains("  Using: Iron Hammer."));
    EXPECT_EQ(m._rows.size(), static_cast<size_t>(ROW_UPDATERS));
    // The old row may stay among the list's children until events have run, so its absence is
    // checked only after this.
    settle();
    EXPECT_EQ(row_label("Iron Hammer"), nullptr);
}

TEST_F(SmithTabTest, AHammerTooDearIsRefused) {
    // One gem below the price of 10.
    game.gems = 9;
    open_smith();
    Button* buy = row_button("Iron Hammer");
    ASSERT_NE(buy, nullptr);
    EXPECT_TRUE(plain(buy));
    click(buy);
    EXPECT_EQ(last_sound().name, "nope");
    EXPECT_EQ(game.gems, 9);
    EXPECT_EQ(game.hammers_owned, 1);
    // The same button object proves that a refusal does not rebuild the row.
    EXPECT_EQ(row_button("Iron Hammer"), buy);
    EXPECT_FALSE(toasted("New hammer: Iron Hammer"));
}

TEST_F(SmithTabTest, TheLastHammerLeavesTheFinestRowWithoutAButton) {
    game.hammers_owned = 5;
    game.gems = 1200;
    Main& m = open_smith();
    // Counted after opening and just before the press, so only achievements unlocked by the
    // purchase enter the sum below. The hammer costs 1000 of the 1200 gems; one unlock would make
    // the total 205.
    const int64_t unlocked = game.achievement_count();
    click(row_button("Starfall Hammer"));
    // The purchase may unlock achievements, each worth 5 gems.
    EXPECT_EQ(game.gems, 200 + 5 * (game.achievement_count() - unlocked));
    EXPECT_EQ(game.hammers_owned, 6);
    EXPECT_TRUE(toasted("New hammer: Starfall Hammer"));
    EXPECT_EQ(row_texts("Starfall Hammer"),
              (QStringList{"Starfall Hammer  (equipped)",
                           "The finest hammer in the mountain. Tap x15.0, crits 50x."}));
    EXPECT_EQ(row_button("Starfall Hammer"), nullptr);
    EXPECT_EQ(m._rows.size(), static_cast<size_t>(ROW_UPDATERS - 1));
}

TEST_F(SmithTabTest, ArtifactLevelsUpThroughItsButton) {
    game.gems = 20;
    Main& m = open_smith();
    Button* buy = row_button("Ember Heart");
    ASSERT_NE(buy, nullptr);
    EXPECT_EQ(buy->text(), QString::fromUtf8("LEVEL UP\n8 \u25C6"));
    EXPECT_TRUE(has_look(buy, C_GEM));

    click(buy);
    EXPECT_EQ(game.gems, 12);
    EXPECT_EQ(game.artifact_level("ember_heart"), 1);
    expect_last_sound("coin", 0, 1.3);
    // The next price, 13, is more than the 12 gems left.
    EXPECT_NE(row_label("Ember Heart  1/15"), nullptr);
    // The button found before the purchase is read again: an artifact row is updated in place,
    // unlike the hammer row, which is replaced.
    EXPECT_EQ(buy->text(), QString::fromUtf8("LEVEL UP\n13 \u25C6"));
    EXPECT_TRUE(plain(buy));

    // Gems found later light the button at the next refresh, not before.
    game.gems = 13;
    // A direct write to gems does not reach the button by itself.
    EXPECT_TRUE(plain(buy));
    // 13 frames of 1/60 s make about 0.22 s, which has to include a periodic refresh.
    frames(13, 1.0 / 60);
    EXPECT_TRUE(has_look(buy, C_GEM));
    EXPECT_EQ(m._rows.size(), static_cast<size_t>(ROW_UPDATERS));
}

TEST_F(SmithTabTest, ArtifactRefusalsChangeNothing) {
    struct Case {
        const char* name;
        int64_t level;
        int64_t gems;
        const char* button;
    };
    const Case cases[] = {
        {"Ember Heart", 0, 7, "LEVEL UP\n8 \u25C6"},  // one gem short
        {"Ember Heart", 15, 5000, "MAXED"},           // at its top level, whatever the gems
        {"Forge Bell", 10, 5000, "MAXED"},
    };
    for (const Case& c : cases) {
        game.gems = c.gems;
        // The model outlives each pass of the loop, so the previous artifact's level has to be
        // removed.
        game.artifact_levels.clear();
        for (const ArtifactDef& a : Game::ARTIFACTS)
            if (a.name == c.name) game.artifact_levels[std::string(a.id)] = c.level;
        Main& m = open_smith();
        Button* buy = row_button(QString::fromUtf8(c.name));
        ASSERT_NE(buy, nullptr) << c.name;
        EXPECT_EQ(buy->text(), QString::fromUtf8(c.button)) << c.name;
        EXPECT_TRUE(plain(buy)) << c.name;
        // A refused button stays enabled, because the press must still arrive to play the refusal
        // sound.
        EXPECT_TRUE(buy->isEnabled()) << c.name;
        const size_t before = sounds.plays.size();
        click(buy);
        // Exactly one new sound, so the name checked next belongs to this press and not to an
        // earlier case.
        ASSERT_EQ(sounds.plays.size(), before + 1);
        EXPECT_EQ(last_sound().name, "nope") << c.name;
        EXPECT_EQ(game.gems, c.gems) << c.name;
        // The slash closes the prefix, so level 1 could not be mistaken for 10 or 15.
        EXPECT_NE(row_label(QString::fromUtf8(c.name) + QStringLiteral("  %1/").arg(c.level)),
                  nullptr)
            << c.name;
        EXPECT_EQ(&m, screen.get());
        // Closes the screen so the next case builds its rows from the new state. The references
        // and pointers taken above are invalid from here on.
        screen.reset();
        settle();
    }
}

TEST_F(SmithTabTest, SkillPipsAndButtons) {
    struct Case {
        int64_t level;
        int64_t points;
        const char* title;
        const char* button;
        bool lit;
    };
    // The button is lit only with a point to spend and a level below five. The third case fails on
    // points, the last on level.
    const Case cases[] = {
        {0, 1, "Strong Arm  \u25CB\u25CB\u25CB\u25CB\u25CB", "LEARN", true},
        {2, 3, "Strong Arm  \u25CF\u25CF\u25CB\u25CB\u25CB", "LEARN", true},
        {2, 0, "Strong Arm  \u25CF\u25CF\u25CB\u25CB\u25CB", "LEARN", false},
        {5, 3, "Strong Arm  \u25CF\u25CF\u25CF\u25CF\u25CF", "MAXED", false},
    };
    Main& m = open_smith();
    for (const Case& c : cases) {
        game.skill_levels["strong_arm"] = c.level;
        game.skill_points = c.points;
        m._refresh_rows();
        Label* title = row_label("Strong Arm");
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->text(), QString::fromUtf8(c.title));
        Button* b = row_button("Strong Arm");
        EXPECT_EQ(b->text(), QString::fromUtf8(c.button));
        EXPECT_EQ(has_look(b, C_XP), c.lit) << c.level << " " << c.points;
        // Checked along with has_look(), since an unlit button must be explicitly plain and not
        // merely lit in another colour.
        EXPECT_EQ(plain(b), !c.lit);
    }
}

TEST_F(SmithTabTest, LearningASkillSpendsOnePoint) {
    game.skill_points = 2;
    game.skill_levels["keen_eye"] = 1;
    open_smith();
    Button* learn = row_button("Keen Eye");
    click(learn);
    EXPECT_EQ(game.skill_points, 1);
    EXPECT_EQ(game.skill_level("keen_eye"), 2);
    expect_last_sound("coin", 0, 1.5);
    EXPECT_EQ(row_label("Keen Eye")->text(),
              QString::fromUtf8("Keen Eye  \u25CF\u25CF\u25CB\u25CB\u25CB"));
    // The level card is a different row, so the purchase has to refresh more than the row that was
    // pressed.
    EXPECT_NE(row_label("Level 1   \u00B7   1 skill point"), nullptr);
    // One point is left and level 2 is below the top, so the same button stays lit.
    EXPECT_TRUE(has_look(learn, C_XP));
}

TEST_F(SmithTabTest, SkillRefusalsChangeNothing) {
    struct Case {
        int64_t level;
        int64_t points;
    };
    // Unlearned without points, partly learned without points, and at the top level with points to
    // spare.
    const Case cases[] = {{0, 0}, {3, 0}, {5, 4}};
    Main& m = open_smith();
    for (const Case& c : cases) {
        game.skill_levels["haggling"] = c.level;
        game.skill_points = c.points;
        m._refresh_rows();
        click(row_button("Haggling"));
        EXPECT_EQ(last_sound().name, "nope") << c.level << " " << c.points;
        EXPECT_EQ(game.skill_level("haggling"), c.level);
        EXPECT_EQ(game.skill_points, c.points);
    }
    // With no points at all, every unlearned skill's button has the plain look.
    game.skill_points = 0;
    game.skill_levels.clear();
    m._refresh_rows();
    int learn = 0;
    for (Button* b : m.list_content()->findChildren<Button*>()) {
        // Picks out the skill buttons, as hammers and artifacts use other captions.
        if (b->text() != "LEARN") continue;
        ++learn;
        EXPECT_TRUE(plain(b));
    }
    // Keeps the loop from passing without having found a button: all 12 skills must be offered.
    EXPECT_EQ(learn, 12);
}

TEST_F(SmithTabTest, ScreenshotMidGame) {
    mid_game();
    open_smith();
    // Gives the screen 0.2 s of frames before the picture is taken.
    frames(12, 1.0 / 60);
    shoot("smith_mid_game.png");
}

TEST_F(SmithTabTest, ScreenshotMidGameSkills) {
    mid_game();
    Main& m = open_smith();
    frames(12, 1.0 / 60);
    // From the last artifacts down into the skill branches.
    Label* mining = find_label(m.list_content(), "Mining skills");
    ASSERT_NE(mining, nullptr);
    // Measured from the heading itself, so the scroll target follows changes in the heights of the
    // rows above.
    const int y = mining->mapTo(m.list_content(), QPoint(0, 0)).y();
    // Leaves 260 layout units above the heading, where the last artifacts show. The scroll bar
    // clamps the value to its range.
    m.list_scroll()->verticalScrollBar()->setValue(y - m.units().px(260));
    shoot("smith_mid_game_skills.png");
}

TEST_F(SmithTabTest, ScreenshotEveryHammerOwned) {
    mid_game();
    // Has to follow mid_game(), which sets the count to 2.
    game.hammers_owned = 6;
    open_smith();
    frames(12, 1.0 / 60);
    shoot("smith_finest_hammer.png");
}

}  // namespace
}  // namespace brassvale::testing

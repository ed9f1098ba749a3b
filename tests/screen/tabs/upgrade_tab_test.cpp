// The UPGRADE tab: mastery rows for the buildings whose next mastery is due, gold-upgrade rows
// below their last tier, the card shown when nothing is left, purchases through the real
// buttons, and the numerals of the mastery titles.

#include <QImage>
#include <QScrollArea>
#include <QScrollBar>
#include <cmath>
#include <limits>

#include "screen/support/main_fixture.h"

namespace brassvale::testing {
namespace {

// The info card's only text, which title_of() therefore reports as its title.
constexpr const char* NOTHING_LEFT =
    "Everything's bought. Build more forges to unlock mastery upgrades.";

// Amplitude ratio for a level in decibels; the 0 dB used throughout these tests gives a gain of 1.
float gain_of(double db) {
    return static_cast<float>(std::pow(10.0, db / 20));
}

// Rows are identified by their full title, which contains the numeral or tier. A purchase
// therefore changes the title, and a row has to be looked up again under its new one.
class UpgradeTabTest : public MainFixture {
  protected:
    // Asks the screen each time, so it also serves after a switch to another tab.
    QWidget* list() const { return screen->list_content(); }

    // Opens the screen on the UPGRADE tab.
    Main& open_upgrades() {
        Main& m = open();
        m._set_tab(Main::UPGRADES);
        settle();
        return m;
    }

    // Every gold upgrade at its last tier, so only masteries can give rows.
    void max_all_globals() {
        // Walks the upgrade table, so an upgrade added there is maxed too and cannot slip a row
        // into the mastery tests.
        for (const GlobalUpgradeDef& u : Game::GLOBAL_UPGRADES)
            game.global_tiers[std::string(u.id)] = u.tiers;
    }

    // The rows now in the list, top to bottom.
    std::vector<QWidget*> rows() const {
        // Reads the layout instead of searching child widgets, which gives the order on screen.
        // Layout items without a widget and hidden widgets are skipped.
        std::vector<QWidget*> out;
        QLayout* box = list()->layout();
        for (int i = 0; i < box->count(); ++i)
            if (QWidget* w = box->itemAt(i)->widget(); w && !w->isHidden()) out.push_back(w);
        return out;
    }

    static QString title_of(QWidget* row) {
        // The title is the first label found in the row; a widget without labels gives an empty
        // string.
        const auto labels = row->findChildren<Label*>();
        return labels.isEmpty() ? QString() : labels.front()->text();
    }

    std::vector<QString> titles() const {
        std::vector<QString> out;
        for (QWidget* r : rows())
            out.push_back(title_of(r));
        return out;
    }

    QWidget* row_titled(const QString& title) const {
        for (QWidget* r : rows())
            if (title_of(r) == title) return r;
        return nullptr;
    }

    // Null when no row has this exact title, and also when the row has no button, as on the info
    // card.
    Button* button_of(const QString& title) const {
        QWidget* r = row_titled(title);
        return r ? r->findChild<Button*>() : nullptr;
    }

    void expect_last_sound(const char* name, double db, double pitch) const {
        // Stops this helper before back() is called on an empty log, but does not stop the calling
        // test.
        ASSERT_FALSE(sounds.plays.empty());
        EXPECT_EQ(sounds.plays.back().name, name);
        EXPECT_FLOAT_EQ(sounds.plays.back().gain, gain_of(db));
        EXPECT_FLOAT_EQ(sounds.plays.back().pitch, static_cast<float>(pitch));
    }
};

TEST_F(UpgradeTabTest, NothingDueShowsOnlyTheInfoCard) {
    max_all_globals();
    game.owned["prospector"] = 9;  // one short of the first mastery
    game.owned["smelter"] = 1000;
    game.milestones["smelter"] = 12;  // every mastery bought
    // Gold is plentiful, so rows can be missing only because nothing is due, not because of price.
    game.gold = 1e12;
    Main& m = open_upgrades();
    ASSERT_EQ(rows().size(), 1u);
    EXPECT_EQ(title_of(rows()[0]), NOTHING_LEFT);
    // The info card has nothing to refresh and registers no updater.
    EXPECT_TRUE(m._rows.empty());
}

TEST_F(UpgradeTabTest, ANewGameListsEveryGoldUpgradeInTableOrder) {
    Main& m = open_upgrades();
    std::vector<QString> want;
    // The expected titles come from the table itself, so the test follows added or reordered
    // upgrades. The length is passed explicitly, so the conversion does not depend on a
    // terminating zero.
    for (const GlobalUpgradeDef& u : Game::GLOBAL_UPGRADES)
        want.push_back(QString::fromUtf8(u.name.data(), static_cast<qsizetype>(u.name.size())) +
                       QStringLiteral("  0/%1").arg(u.tiers));
    EXPECT_EQ(titles(), want);
    EXPECT_EQ(m._rows.size(), Game::GLOBAL_UPGRADES.size());
    QWidget* hammer = row_titled("Runed Hammer  0/15");
    EXPECT_NE(find_label(hammer, "Tap power x2 per tier."), nullptr);
    EXPECT_EQ(hammer->findChild<Button*>()->text(), "BUY\n100");
}

TEST_F(UpgradeTabTest, MasteryRowsAppearAtTenUnits) {
    max_all_globals();
    // One below the first threshold of 10.
    game.owned["prospector"] = 9;
    open_upgrades();
    EXPECT_EQ(titles(), std::vector<QString>{NOTHING_LEFT});

    // Reaching the threshold is a model change, which rebuilds the tab.
    game.gold = 10000;
    game.owned["prospector"] = 10;
    // The fields above are written directly, and the tab learns of them only through this signal.
    // The titles are read straight afterwards without settle(), so the rebuild has to happen
    // inside the call.
    game.changed.fire();
    EXPECT_EQ(titles(), std::vector<QString>{"Prospector Mastery I"});
    QWidget* row = rows()[0];
    EXPECT_NE(find_label(row, "10 Prospectors earned it: this building's income x2."), nullptr);
    EXPECT_EQ(row->findChild<Button*>()->text(), "UPGRADE\n120");
}

TEST_F(UpgradeTabTest, MasteriesComeBeforeGoldUpgradesInCatalogueOrder) {
    // The smelter is entered first on purpose of order: the rows must follow the building
    // catalogue, not the order of these writes.
    game.owned["smelter"] = 12;
    // 30 units with one mastery bought pass the second threshold of 25, so numeral II is due.
    game.owned["prospector"] = 30;
    game.milestones["prospector"] = 1;
    game.owned["copper_mine"] = 24;  // past its first threshold, short of the second
    game.global_tiers["hammer"] = 15;
    open_upgrades();
    const std::vector<QString> t = titles();
    // Protects the four indexed reads below.
    ASSERT_GE(t.size(), 4u);
    EXPECT_EQ(t[0], "Prospector Mastery II");
    EXPECT_EQ(t[1], "Copper Mine Mastery I");
    EXPECT_EQ(t[2], "Smelter Mastery I");
    EXPECT_EQ(t[3], "Great Bellows  0/15");  // the hammer is at its last tier
    // Three mastery rows plus all gold upgrades except the maxed hammer.
    EXPECT_EQ(t.size(), 3 + Game::GLOBAL_UPGRADES.size() - 1);
    EXPECT_NE(find_label(rows()[0], "25 Prospectors earned it: this building's income x2."),
              nullptr);
}

TEST_F(UpgradeTabTest, TwelveOwnedWithoutAMasteryShowsNumeralOne) {
    max_all_globals();
    // No mastery count is set for this building, and that has to read as zero bought.
    game.owned["deep_delve"] = 12;
    open_upgrades();
    EXPECT_EQ(titles(), std::vector<QString>{"Deep Delve Mastery I"});
}

TEST_F(UpgradeTabTest, BuyingAMasteryAdvancesTheRow) {
    max_all_globals();
    // 30 units cover the thresholds at 10 and 25, so a second mastery is due as soon as the first
    // is bought. The gold goes from 1000 to 880, which still pays the next price of 600.
    game.owned["prospector"] = 30;
    game.gold = 1000;
    open_upgrades();
    Button* buy = button_of("Prospector Mastery I");
    ASSERT_NE(buy, nullptr);
    // The outer test asks whether the button has a buy look at all, the inner one whether that
    // look carries a colour, which means affordable.
    ASSERT_TRUE(buy->buy_look && *buy->buy_look);
    EXPECT_EQ(buy->buy_look->value().r, C_GOLD.r);
    click(buy);
    expect_last_sound("coin", 0, 1);
    EXPECT_EQ(game.milestones["prospector"], 1);
    EXPECT_DOUBLE_EQ(game.gold, 880);
    settle();
    // Rebuilt inside the press: the same building's next mastery, with its own price.
    EXPECT_EQ(titles(), std::vector<QString>{"Prospector Mastery II"});
    Button* next = button_of("Prospector Mastery II");
    EXPECT_EQ(next->text(), "UPGRADE\n600");
    EXPECT_DOUBLE_EQ(next->scale(), 1.0);  // no pulse on this tab
    EXPECT_TRUE(*next->buy_look);          // 880 gold pays for it
}

TEST_F(UpgradeTabTest, ABoughtMasteryWhoseNextIsNotDueVanishes) {
    max_all_globals();
    // Both values sit exactly on their limits: 10 units are enough, and 120 gold pays a price of
    // 120. The next mastery needs 25 units, so no row remains.
    game.owned["prospector"] = 10;
    game.gold = 120;
    open_upgrades();
    click(button_of("Prospector Mastery I"));
    settle();
    EXPECT_EQ(titles(), std::vector<QString>{NOTHING_LEFT});
}

TEST_F(UpgradeTabTest, ARefusedMasteryPlaysNopeAndChangesNothing) {
    max_all_globals();
    game.owned["prospector"] = 10;
    // One gold short of 120.
    game.gold = 119;
    open_upgrades();
    Button* buy = button_of("Prospector Mastery I");
    EXPECT_FALSE(*buy->buy_look);
    // The press must still reach the button for the refusal to be heard.
    EXPECT_TRUE(buy->isEnabled());
    int changes = 0;
    // Connected after the tab is open, so signals fired during opening are not counted.
    game.changed.connect([&] { ++changes; });
    click(buy);
    expect_last_sound("nope", 0, 1);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(game.milestones["prospector"], 0);
    EXPECT_DOUBLE_EQ(game.gold, 119);
    settle();
    // The same object as before the press, which shows that the row stayed in place.
    EXPECT_EQ(button_of("Prospector Mastery I"), buy);  // not rebuilt
}

TEST_F(UpgradeTabTest, TheTwelfthMasteryEndsTheBuildingsRows) {
    max_all_globals();
    game.owned["prospector"] = 1000;
    // Eleven are bought and the twelfth is due at 1000 units, the last one a building has.
    game.milestones["prospector"] = 11;
    game.gold = 1e10;
    open_upgrades();
    EXPECT_EQ(titles(), std::vector<QString>{"Prospector Mastery XII"});
    EXPECT_NE(find_label(rows()[0], "1000 Prospectors earned it: this building's income x2."),
              nullptr);
    click(button_of("Prospector Mastery XII"));
    settle();
    EXPECT_EQ(game.milestones["prospector"], 12);
    EXPECT_EQ(titles(), std::vector<QString>{NOTHING_LEFT});
    // The FORGE row says so too.
    screen->_set_tab(Main::FORGE);
    EXPECT_NE(find_label(list(), "All masteries earned"), nullptr);
}

TEST_F(UpgradeTabTest, BuyingAGoldUpgradeAdvancesItsTier) {
    // Pays the first price of 100 and leaves 1900, which is below the next price of 2.20K, so the
    // new button must be plain.
    game.gold = 2000;
    open_upgrades();
    Button* buy = button_of("Runed Hammer  0/15");
    ASSERT_NE(buy, nullptr);
    click(buy);
    expect_last_sound("coin", 0, 1);
    EXPECT_EQ(game.global_tier("hammer"), 1);
    EXPECT_DOUBLE_EQ(game.gold, 1900);
    settle();
    // Looked up after settle(), once the press has been worked through and the rows have been
    // rebuilt.
    EXPECT_EQ(row_titled("Runed Hammer  0/15"), nullptr);
    Button* next = button_of("Runed Hammer  1/15");
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->text(), "BUY\n2.20K");
    EXPECT_FALSE(*next->buy_look);
    EXPECT_EQ(titles().front(), "Runed Hammer  1/15");  // keeps its place in the table
}

TEST_F(UpgradeTabTest, ARefusedGoldUpgradePlaysNope) {
    // One gold short of the first price.
    game.gold = 99;
    open_upgrades();
    click(button_of("Runed Hammer  0/15"));
    expect_last_sound("nope", 0, 1);
    EXPECT_EQ(game.global_tier("hammer"), 0);
    EXPECT_DOUBLE_EQ(game.gold, 99);
}

TEST_F(UpgradeTabTest, TheLastTierRemovesTheRow) {
    // One tier below the last, with far more gold than the price.
    game.global_tiers["rails"] = 5;
    game.gold = 1e15;
    open_upgrades();
    click(button_of("Mine Cart Rails  5/6"));
    settle();
    EXPECT_EQ(game.global_tier("rails"), 6);
    // Matches on the name alone, so a leftover row is caught whatever tier it shows.
    for (const QString& t : titles())
        EXPECT_FALSE(t.startsWith("Mine Cart Rails")) << t.toStdString();
}

TEST_F(UpgradeTabTest, PricesAndLooksFollowTheGold) {
    game.gold = 50;
    open_upgrades();
    Button* hammer = button_of("Runed Hammer  0/15");
    EXPECT_FALSE(*hammer->buy_look);
    EXPECT_EQ(hammer->text_color().r, C_MUTED.r);
    // A direct write fires no signal, so the colour can change only through the timed refresh
    // below.
    game.gold = 150;
    // A single frame as long as the refresh interval is enough to trigger it. The button pointer
    // stays valid because a refresh updates the row in place.
    frames(1, Main::REFRESH_EVERY);
    ASSERT_TRUE(*hammer->buy_look);
    EXPECT_EQ(hammer->text_color().r, C_TEXT.r);
    // A cheaper price from the Coin of Kings shows at the next refresh.
    game.artifact_levels["coin_kings"] = 10;
    frames(1, Main::REFRESH_EVERY);
    // The expected price is computed by the model, so the test does not fix the size of the
    // discount. The hammer is the first entry of the table.
    EXPECT_EQ(hammer->text().toStdString(),
              "BUY\n" + Fmt::num(game.global_cost(Game::GLOBAL_UPGRADES[0])));
}

TEST_F(UpgradeTabTest, ABuyKeepsTheScrollPosition) {
    // Four due masteries on top of the gold upgrades make the list taller than its view.
    game.owned = {{"prospector", 30}, {"copper_mine", 30}, {"smelter", 30}, {"iron_forge", 30}};
    game.gold = 1e9;
    Main& m = open_upgrades();
    QScrollBar* bar = m.list_scroll()->verticalScrollBar();
    // Without this much room the scroll bar would clamp 200 to a smaller value, and the comparison
    // after the purchase would prove nothing.
    ASSERT_GT(bar->maximum(), 200);
    bar->setValue(200);
    click(button_of("Great Bellows  0/15"));
    settle();
    // The purchase rebuilds the rows, so the position has to survive their replacement.
    EXPECT_EQ(bar->value(), 200);
    EXPECT_NE(row_titled("Great Bellows  1/15"), nullptr);
}

// ---- numerals -------------------------------------------------------------------------------

TEST(RomanTest, NumeralsHeldWithinOneToTwelve) {
    struct Case {
        int64_t n;
        const char* want;
    };
    for (const Case c :
         {Case{std::numeric_limits<int64_t>::min(), "I"}, Case{-3, "I"}, Case{0, "I"}, Case{1, "I"},
          Case{2, "II"}, Case{3, "III"}, Case{4, "IV"}, Case{5, "V"}, Case{6, "VI"}, Case{7, "VII"},
          Case{8, "VIII"}, Case{9, "IX"}, Case{10, "X"}, Case{11, "XI"}, Case{12, "XII"},
          Case{13, "XII"}, Case{std::numeric_limits<int64_t>::max(), "XII"}})
        EXPECT_EQ(Main::_roman(c.n), c.want) << c.n;
}

// ---- screenshot ------------------------------------------------------------------------------

TEST_F(UpgradeTabTest, ScreenshotMidGame) {
    game.gold = 84000;
    game.gems = 42;
    game.level = 9;
    game.xp = Game::xp_for_level(9) * 0.7;
    // A mix of states: the copper mine has passed 25 with one mastery bought, the smelter has just
    // passed 10, and the iron forge is still below its first threshold.
    game.owned = {{"prospector", 52}, {"copper_mine", 27}, {"smelter", 11}, {"iron_forge", 3}};
    game.milestones = {{"prospector", 2}, {"copper_mine", 1}};
    game.global_tiers = {{"hammer", 3}, {"bellows", 2}, {"ale", 2}, {"lens", 1}};
    open_upgrades();
    // Twelve frames of 0.25 s, three seconds in all.
    frames(12, 0.25);
    settle();
    // Handling one event can post another, so the queue is run several times before the picture.
    for (int i = 0; i < 4; ++i)
        QCoreApplication::processEvents();
    const QImage image = screen->grab().toImage();
    const std::filesystem::path file = screenshot_dir() / "upgrade_mid_game.png";
    // Saved before the comparison, so the picture is on disk even when it differs from the
    // reference.
    ASSERT_TRUE(image.save(QString::fromStdString(file.string())));
    // A wrong size is reported without ending the test, and the comparison still runs.
    EXPECT_EQ(image.width(), 540);
    EXPECT_EQ(image.height(), 960);
    expect_matches_reference(image, "upgrade_mid_game.png");
}

}  // namespace
}  // namespace brassvale::testing

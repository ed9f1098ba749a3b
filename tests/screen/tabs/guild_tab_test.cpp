// The GUILD tab: contract cards delivered, refused and skipped through their buttons, the
// scribe's countdown, quest rows and their claims, the reset countdowns, the achievement list,
// and a picture of the tab in a game well under way.

#include <QImage>
#include <QScrollArea>
#include <QScrollBar>
#include <cmath>

#include "screen/support/main_fixture.h"
#include "screen/widgets/ingot_chip.h"

namespace brassvale::testing {
namespace {

// A contract with 360 of its 480 seconds left, so its bar stands at 75. Gold-only contracts pass
// no metal and zero ingots. Tests overwrite single fields afterwards where they need other values.
std::shared_ptr<Contract> make_contract(std::string client, std::string metal, int64_t ingots,
                                        double cost) {
    auto c = std::make_shared<Contract>();
    c->client = std::move(client);
    c->goods = "door hinges";
    c->qty = 12;
    c->cost = cost;
    c->metal = std::move(metal);
    c->ingots = ingots;
    c->time = 360;
    c->max_time = 480;
    // The pay is one and a half times the cost with fractions dropped: a cost of 60 pays 90, a
    // cost of 1000 pays 1500. The expected texts and sums in the tests rest on this.
    c->reward_gold = std::floor(cost * 1.5);
    c->reward_gems = 4;
    return c;
}

// Progress is the named stat less base, measured against n: with base 100 and n 500, the quest is
// done at 600. The weekly flag sets only the reward; the caller decides which list the quest goes
// into.
std::shared_ptr<Quest> make_quest(std::string stat, std::string text, int64_t n, int64_t base,
                                  bool weekly) {
    auto q = std::make_shared<Quest>();
    q->stat = std::move(stat);
    q->text = std::move(text);
    q->n = n;
    q->base = base;
    q->gems = weekly ? 25 : 6;
    q->runes = weekly ? 1 : 0;
    return q;
}

// Turns decibels into the linear factor the sound log records: 0 dB gives 1, -3 dB about 0.708 and
// -6 dB about 0.501.
float gain(double db) {
    return static_cast<float>(std::pow(10.0, db / 20));
}

class GuildTabTest : public MainFixture {
  protected:
    void SetUp() override {
        MainFixture::SetUp();
        // Quests of our own, keyed for today so the model keeps them.
        game.quests.daily = {make_quest("taps", "Strike the anvil 500 times", 500, 100, false),
                             make_quest("crits", "Land 30 crits", 30, 0, false),
                             make_quest("events", "Catch 4 forge events", 4, 0, false)};
        // The first weekly quest counts the same stat as the first daily one but with another base
        // and target, so one number of taps can finish the daily quest and leave the weekly one
        // open.
        game.quests.weekly = {make_quest("taps", "Strike the anvil 3.00K times", 3000, 0, true),
                              make_quest("contracts", "Deliver 18 contracts", 18, 0, true),
                              make_quest("ingots", "Smelt 1.80K ingots", 1800, 0, true)};
    }

    // Opens the screen on the game as it stands, so a test sets up its contracts and stats first.
    // Later changes to the model show only after frames, _refresh_rows or a rebuild.
    Main& open_guild() {
        Main& m = open();
        m._set_tab(Main::GUILD);
        settle();
        return m;
    }

    QWidget* list() const { return screen->list_content(); }
    QScrollBar* bar() const { return screen->list_scroll()->verticalScrollBar(); }

    // The card whose title names this client.
    Panel* card_of(const std::string& client) const {
        // A rebuild replaces the cards, so tests call this again after an action. A null result is
        // a valid answer: it is how they check that a delivered or skipped card has gone.
        for (Label* l : list()->findChildren<Label*>()) {
            if (!l->text().startsWith(QString::fromStdString(client + " wants"))) continue;
            // Climbs from the title to the nearest Panel around it, however many layout widgets
            // lie between.
            for (QWidget* w = l->parentWidget(); w; w = w->parentWidget())
                if (auto* p = qobject_cast<Panel*>(w)) return p;
        }
        return nullptr;
    }

    // Scrolls the list so that w is in view, as the player would before pressing it.
    void bring_into_view(QWidget* w) {
        // Scrolls only as far as needed, with a margin of 10 pixels above and below. Settling
        // afterwards lets the new positions take effect before a click is aimed at the widget.
        screen->list_scroll()->ensureWidgetVisible(w, 0, 10);
        settle();
    }

    // Every achievement earned but one, so a test knows which unlock its action brings.
    void unlock_all_but(std::string_view id) {
        // Writes the map directly, so none of the gems or toasts of a real unlock appear, and the
        // one id left out is the only achievement a test can still earn.
        for (const AchievementDef& a : Game::ACHIEVEMENTS)
            if (a.id != id) game.achievements[std::string(a.id)] = true;
    }

    // Points into the log itself. Read it before the next click, since another sound may move the
    // entries.
    const SoundLog::Play* last_sound() const {
        return sounds.plays.empty() ? nullptr : &sounds.plays.back();
    }

    std::vector<QString> toast_texts() const {
        std::vector<QString> out;
        // The toast on show comes first and the waiting ones follow in queue order, so back() is
        // the latest message and the front is the one the player sees.
        if (screen->toast_showing()) out.push_back(screen->toast_view()->message());
        for (const QString& t : screen->_toast_queue)
            out.push_back(t);
        return out;
    }
};

// Checks the order by position on the page, not by the order of the child widgets: each title must
// lie strictly below the one before it.
TEST_F(GuildTabTest, ListsTheBoardQuestsAndAchievementsInOrder) {
    game.contracts = {make_contract("The Deep Watch", "", 0, 500)};
    Main& m = open_guild();
    const QStringList titles = {
        QStringLiteral("Contract board"), QStringLiteral("The Deep Watch wants 12 door hinges"),
        QStringLiteral("Daily quests"),   QStringLiteral("Strike the anvil 500 times"),
        QStringLiteral("Weekly quests"),  QStringLiteral("Deliver 18 contracts"),
        m._achievements_title(),          QStringLiteral("Warming Up")};
    // Starts below zero so that the first title may sit at the very top of the list.
    int last_y = -1;
    for (const QString& t : titles) {
        Label* l = find_label(list(), t);
        ASSERT_NE(l, nullptr) << t.toStdString();
        // The labels have different parents, so their own y values can't be compared; each is
        // mapped into the list's coordinates first.
        const int y = l->mapTo(list(), QPoint(0, 0)).y();
        EXPECT_GT(y, last_y) << t.toStdString();
        last_y = y;
    }
    EXPECT_NE(find_label(list(), QStringLiteral("The guild scribe is writing the next order…  3s")),
              nullptr);
    // One updater per contract card, the scribe card, and per group its quests and reset line.
    EXPECT_EQ(m._rows.size(), 1u + 1u + 4u + 4u);
}

// Sets a gold-only contract beside one that also needs metal. The first takes its edge and bar
// from the gold colour, the second from its metal's colour, and only the second has an ingot chip.
TEST_F(GuildTabTest, ContractCardsShowTheirNeedsPayAndEdgeColour) {
    // Fewer than the 25 the contract asks for, so the text must show the amount held next to the
    // amount needed.
    game.ingots["bronze"] = 7;
    auto gold_only = make_contract("The King's Guard", "", 0, 60);
    auto bronze = make_contract("A gnome inventor", "bronze", 25, 1234);
    bronze->time = 120;
    bronze->max_time = 0;  // an old record without its starting time
    game.contracts = {gold_only, bronze};
    open_guild();

    Panel* plain = card_of("The King's Guard");
    ASSERT_NE(plain, nullptr);
    EXPECT_TRUE(plain->look()->border.has_value());
    EXPECT_EQ(plain->look()->border->r, C_GOLD.r);
    EXPECT_EQ(plain->look()->border_w, 2);
    EXPECT_TRUE(plain->findChildren<IngotChip*>().isEmpty());
    EXPECT_NE(find_label(plain, QStringLiteral("Materials: 60 gold.  Due in 6m 00s")), nullptr);
    EXPECT_NE(find_label(plain, QStringLiteral("Pays 90 gold + 4 gems + XP.")), nullptr);
    Bar* plain_bar = plain->findChild<Bar*>();
    ASSERT_NE(plain_bar, nullptr);
    // 360 of 480 seconds left is 75 percent.
    EXPECT_DOUBLE_EQ(plain_bar->value(), 75);
    EXPECT_EQ(plain_bar->color().g, C_GOLD.g);

    Panel* metal = card_of("A gnome inventor");
    ASSERT_NE(metal, nullptr);
    const Rgba bronze_color = game.metal("bronze").color;
    EXPECT_EQ(metal->look()->border->g, bronze_color.g);
    const auto chips = metal->findChildren<IngotChip*>();
    ASSERT_EQ(chips.size(), 1);
    EXPECT_EQ(chips[0]->side(), 26);
    EXPECT_EQ(chips[0]->color().r, bronze_color.r);
    // The cost of 1234 appears shortened as 1.23K, while the ingot counts stay whole. The time is
    // the 120 seconds set above.
    EXPECT_NE(find_label(metal, QStringLiteral("Materials: 1.23K gold + 25 bronze ingots (have 7)."
                                               "  Due in 2m 00s")),
              nullptr);
    Bar* metal_bar = metal->findChild<Bar*>();
    EXPECT_DOUBLE_EQ(metal_bar->value(), 120.0 / 480 * 100);  // drawn as if it had 480 s
    EXPECT_EQ(metal_bar->color().b, bronze_color.b);
}

// Keeps pointers to the card and its button across 30 seconds of play. They stay good only because
// the updaters change the widgets in place, which is what the test is about.
TEST_F(GuildTabTest, DueTimeBarAndDeliverLookFollowTheModelWithoutARebuild) {
    // Short of the cost of 60, so DELIVER starts with the plain look: no border and muted text.
    game.gold = 10;
    auto c = make_contract("The Night Market", "", 0, 60);
    game.contracts = {c};
    game.contract_cooldown = 1000;  // no new contract while the test runs
    open_guild();
    Panel* card = card_of("The Night Market");
    Button* deliver = find_button(card, QStringLiteral("DELIVER"));
    ASSERT_NE(deliver, nullptr);
    EXPECT_FALSE(deliver->normal_look()->border.has_value());
    EXPECT_EQ(deliver->text_color().r, C_MUTED.r);

    // Exactly the cost, which must already count as enough.
    game.gold = 60;
    // Sixty frames of half a second take the contract from 360 to 330 seconds: 5m 30s in the text
    // and 68.75 on the bar.
    frames(60, 0.5);  // 30 s of play
    EXPECT_EQ(card_of("The Night Market"), card) << "the card lives on";
    EXPECT_NE(find_label(card, QStringLiteral("Materials: 60 gold.  Due in 5m 30s")), nullptr);
    EXPECT_NEAR(card->findChild<Bar*>()->value(), 330.0 / 480 * 100, 1e-9);
    ASSERT_TRUE(deliver->normal_look()->border.has_value());
    EXPECT_EQ(deliver->normal_look()->border->r, C_GOLD.r);
    EXPECT_EQ(deliver->normal_look()->border_w, 3);
}

// Delivers the middle card of a full board, so the cards on both sides must survive the rebuild.
// The view must not jump, and the order of the two toasts is checked as well.
TEST_F(GuildTabTest, DeliveringPaysAndRebuildsTheBoardAtTheSameScroll) {
    game.gold = 5000;
    game.ingots["tin"] = 30;
    game.level = 30;  // no level-up from the delivery's XP
    game.xp = 0;
    // Leaves open only the achievement this delivery earns, so the extra 5 gems and the first
    // toast have one known source.
    unlock_all_but("contract_1");
    auto first = make_contract("The Royal Kitchens", "", 0, 500);
    auto tin = make_contract("The Temple of Flame", "tin", 20, 1000);
    auto third = make_contract("The Dwarf Navy", "", 0, 800);
    game.contracts = {first, tin, third};
    // Almost run out, yet the board is full and shows no countdown. After the delivery the scribe
    // line reads 30s, so the delivery sets a new wait.
    game.contract_cooldown = 1;
    Main& m = open_guild();
    EXPECT_EQ(find_label(list(), QStringLiteral("The guild scribe is writing the next order…  1s")),
              nullptr)
        << "a full board has no scribe card";
    Button* deliver = find_button(card_of("The Temple of Flame"), QStringLiteral("DELIVER"));
    ASSERT_NE(deliver, nullptr);
    bring_into_view(deliver);
    // The first scroll stops as soon as the button shows. Going further moves off that position,
    // and the second call brings the button back should the extra 40 have pushed it out.
    bar()->setValue(bar()->value() + 40);  // a little further down, deliver still in view
    settle();
    bring_into_view(deliver);
    // Read after the last scroll before the click. It must be above 0, or a rebuild that jumped to
    // the top would pass unnoticed.
    const int scroll = bar()->value();
    ASSERT_GT(scroll, 0);
    // The starting gems are not set by this test, so the reward is checked as a difference.
    const int64_t gems = game.gems;

    click(deliver);

    // The cost leaves and the pay arrives in one step: 5000 - 1000 + 1500 = 5500. The tin falls
    // from 30 to 10.
    EXPECT_DOUBLE_EQ(game.gold, 5000 - 1000 + 1500);
    EXPECT_EQ(game.ingots_of("tin"), 10);
    EXPECT_EQ(game.gems, gems + 4 + 5);  // the reward and the "Open for Business" achievement
    EXPECT_EQ(game.contracts.size(), 2u);
    EXPECT_EQ(bar()->value(), scroll);
    EXPECT_EQ(card_of("The Temple of Flame"), nullptr);
    EXPECT_NE(card_of("The Royal Kitchens"), nullptr);
    EXPECT_NE(card_of("The Dwarf Navy"), nullptr);
    EXPECT_NE(
        find_label(list(), QStringLiteral("The guild scribe is writing the next order…  30s")),
        nullptr);
    ASSERT_NE(last_sound(), nullptr);
    EXPECT_EQ(last_sound()->name, "prestige");
    EXPECT_FLOAT_EQ(last_sound()->gain, gain(-3));
    EXPECT_FLOAT_EQ(last_sound()->pitch, 1.4f);
    // The achievement's toast was first; the delivery queues behind it.
    const auto toasts = toast_texts();
    // Exactly two: any other unlock or a level-up would add a toast and upset the order checked
    // below.
    ASSERT_EQ(toasts.size(), 2u);
    EXPECT_TRUE(toasts[0].startsWith(QStringLiteral("Achievement: Open for Business")));
    EXPECT_EQ(toasts[1], QStringLiteral("Contract delivered!  +1.50K gold, +4 gems"));
    EXPECT_EQ(m._tab, Main::GUILD);
}

// Each case falls short by exactly one, 999 gold of 1000 or 19 ingots of 20, with plenty of the
// other, so each shortage has to refuse the delivery by itself.
TEST_F(GuildTabTest, RefusedDeliveriesPlayNopeAndChangeNothing) {
    struct Case {
        const char* why;
        double gold;
        int64_t iron;
    };
    for (const Case& k : {Case{"gold short", 999, 50}, Case{"ingots short", 5000, 19}}) {
        SCOPED_TRACE(k.why);
        game.gold = k.gold;
        game.ingots["iron"] = k.iron;
        auto c = make_contract("The Miners' Guild", "iron", 20, 1000);
        game.contracts = {c};
        open_guild();
        int board_changes = 0;
        game.contract_changed.connect([&] { ++board_changes; });
        Panel* card = card_of("The Miners' Guild");
        // Counted after the screen is open and just before the click, so the one new sound must be
        // the refusal's.
        const size_t played = sounds.plays.size();
        click(find_button(card, QStringLiteral("DELIVER")));
        EXPECT_EQ(game.gold, k.gold);
        EXPECT_EQ(game.ingots_of("iron"), k.iron);
        ASSERT_EQ(game.contracts.size(), 1u);
        // Compares the pointers, so the very same contract must still be on the board, not an
        // equal one put in its place.
        EXPECT_EQ(game.contracts[0], c);
        EXPECT_EQ(board_changes, 0);
        // The same Panel pointer before and after the click shows that a refusal leaves the list's
        // widgets alone.
        EXPECT_EQ(card_of("The Miners' Guild"), card) << "not rebuilt";
        ASSERT_EQ(sounds.plays.size(), played + 1);
        EXPECT_EQ(sounds.plays.back().name, "nope");
        EXPECT_FALSE(screen->toast_showing());
        // Takes the screen down so that the next case opens a fresh one over the same game, with
        // its own gold, iron and contract.
        screen.reset();
        settle();
    }
}

TEST_F(GuildTabTest, SkipTakesTheCardOffAndWaitsTwentySeconds) {
    game.gold = 0;
    auto a = make_contract("A travelling bard", "", 0, 300);
    auto b = make_contract("The Goblin Market", "", 0, 400);
    game.contracts = {a, b};
    // Longer than the 20 seconds a skip sets, so the test shows that the skip replaces the running
    // wait and doesn't just raise a shorter one.
    game.contract_cooldown = 130;
    open_guild();
    click(find_button(card_of("A travelling bard"), QStringLiteral("Skip")));
    ASSERT_EQ(game.contracts.size(), 1u);
    EXPECT_EQ(game.contracts[0], b);
    EXPECT_DOUBLE_EQ(game.contract_cooldown, 20);
    // Skipping with an empty purse works and leaves it at zero: there is no fee and no pay.
    EXPECT_EQ(game.gold, 0);
    EXPECT_EQ(card_of("A travelling bard"), nullptr);
    EXPECT_NE(card_of("The Goblin Market"), nullptr);
    EXPECT_NE(
        find_label(list(), QStringLiteral("The guild scribe is writing the next order…  20s")),
        nullptr);
    ASSERT_NE(last_sound(), nullptr);
    EXPECT_EQ(last_sound()->name, "clink");
    EXPECT_FLOAT_EQ(last_sound()->gain, gain(-6));
    EXPECT_FLOAT_EQ(last_sound()->pitch, 0.8f);
}

// Part seconds round up, so 0.3 shows as 1s and 95.2 as 96 seconds, or 1m 36s. Rounding comes
// before the split into minutes, so 59.01 reads 1m 00s. Anything below zero shows as 0s.
TEST_F(GuildTabTest, ScribeCountsDownInWholeSeconds) {
    Main& m = open_guild();
    struct Case {
        double cooldown;
        const char* shown;
    };
    for (const Case& k : {Case{0.3, "1s"}, Case{0, "0s"}, Case{-2.5, "0s"}, Case{59.01, "1m 00s"},
                          Case{95.2, "1m 36s"}}) {
        game.contract_cooldown = k.cooldown;
        // Runs the updaters by hand with no frame played, so the cooldown can't count down between
        // setting it and reading the label.
        m._refresh_rows();
        const QString want =
            QStringLiteral("The guild scribe is writing the next order…  ") + k.shown;
        EXPECT_NE(find_label(list(), want), nullptr) << k.cooldown;
    }
}

TEST_F(GuildTabTest, QuestButtonsShowTheRewardAndClaimWhenDone) {
    Main& m = open_guild();
    Button* daily = find_button(list(), QStringLiteral("6 ◆"));
    ASSERT_NE(daily, nullptr);
    EXPECT_EQ(daily->text_color().r, C_MUTED.r);
    // No taps yet and a base of 100 would give -100; the row shows progress held at zero.
    EXPECT_NE(find_label(list(), QStringLiteral("0 / 500")), nullptr);
    EXPECT_NE(find_label(list(), QStringLiteral("0 / 3.00K")), nullptr);
    int weekly_plain = 0;
    // Each matching button adds one, so this checks that all three weekly quests show both the
    // gems and the runestone.
    for (Button* b : list()->findChildren<Button*>())
        weekly_plain += b->text() == QStringLiteral("25 ◆ +1 ◈");
    EXPECT_EQ(weekly_plain, 3);

    // 2,900 taps: the daily quest (base 100, target 500) is done; the weekly one is not.
    game.stats["taps"] = 2900;
    m._refresh_rows();
    Button* claim = find_button(list(), QStringLiteral("CLAIM\n6 ◆"));
    ASSERT_NE(claim, nullptr);
    ASSERT_TRUE(claim->normal_look()->border.has_value());
    EXPECT_EQ(claim->normal_look()->border->g, C_GEM.g);
    // 2900 - 100 = 2800 is far past the target, but the count stops at 500. The weekly quest
    // starts from 0 and reads 2.90K.
    EXPECT_NE(find_label(list(), QStringLiteral("500 / 500")), nullptr);
    EXPECT_NE(find_label(list(), QStringLiteral("2.90K / 3.00K")), nullptr);
    // Only full bars are checked; the weekly taps bar stands near 96.7 and is passed over.
    for (Bar* b : list()->findChildren<Bar*>())
        if (b->value() == 100) {
            EXPECT_EQ(b->color().g, C_GEM.g);
        }

    // Exactly the weekly target, which already counts as done.
    game.stats["taps"] = 3000;
    m._refresh_rows();
    EXPECT_NE(find_button(list(), QStringLiteral("CLAIM\n25 ◆ +1 ◈")), nullptr);
}

// Claims a weekly quest, presses its finished button again, then claims a daily one. Widgets are
// looked up anew after each claim, because the row's button has changed.
TEST_F(GuildTabTest, ClaimingAQuestPaysOnceThenShowsDone) {
    // Finishes both taps quests at once: 3000 of 3000 for the week and 2900 of 500 for the day.
    game.stats["taps"] = 3000;
    game.level = 30;
    // An unlock on the way would add gems of its own, and the sums below count the claims alone.
    unlock_all_but("");
    Main& m = open_guild();
    const int64_t gems = game.gems;
    const int64_t runes = game.runestones;
    Button* claim = find_button(list(), QStringLiteral("CLAIM\n25 ◆ +1 ◈"));
    ASSERT_NE(claim, nullptr);
    bring_into_view(claim);
    const int scroll = bar()->value();
    click(claim);
    EXPECT_EQ(game.gems, gems + 25);
    EXPECT_EQ(game.runestones, runes + 1);
    EXPECT_TRUE(game.quests.weekly[0]->claimed);
    EXPECT_EQ(bar()->value(), scroll);
    const auto* played = last_sound();
    ASSERT_NE(played, nullptr);
    EXPECT_EQ(played->name, "prestige");
    EXPECT_FLOAT_EQ(played->gain, gain(-3));
    EXPECT_FLOAT_EQ(played->pitch, 1.3f);
    const auto toasts = toast_texts();
    // Stops the test here if no toast came, since back() on an empty vector is undefined.
    ASSERT_FALSE(toasts.empty());
    EXPECT_EQ(toasts.back(), QStringLiteral("Quest complete!  +25 gems  +1 runestone"));

    // The claimed quest keeps its row, done and plain; pressing it again is refused.
    Button* done = nullptr;
    for (Button* b : list()->findChildren<Button*>())
        if (b->text() == QStringLiteral("DONE")) done = b;
    ASSERT_NE(done, nullptr);
    EXPECT_FALSE(done->normal_look()->border.has_value());
    bring_into_view(done);
    look();
    click(done);
    // The count stays where the first claim left it: a claimed quest pays nothing more.
    EXPECT_EQ(game.gems, gems + 25);
    EXPECT_EQ(sounds.plays.back().name, "nope");

    // A daily claim says nothing of runestones.
    Button* daily = find_button(list(), QStringLiteral("CLAIM\n6 ◆"));
    ASSERT_NE(daily, nullptr);
    bring_into_view(daily);
    click(daily);
    // 25 from the weekly claim and 6 from the daily one, so the refused press in between added
    // nothing.
    EXPECT_EQ(game.gems, gems + 25 + 6);
    EXPECT_EQ(toast_texts().back(), QStringLiteral("Quest complete!  +6 gems"));
    EXPECT_EQ(m._tab, Main::GUILD);
}

TEST_F(GuildTabTest, UnfinishedQuestClaimIsRefused) {
    open_guild();
    const int64_t gems = game.gems;
    Button* b = find_button(list(), QStringLiteral("6 ◆"));
    bring_into_view(b);
    click(b);
    EXPECT_EQ(game.gems, gems);
    EXPECT_FALSE(game.quests.daily[0]->claimed);
    EXPECT_EQ(sounds.plays.back().name, "nope");
}

// The daily line runs to the next midnight and the weekly one to the next Monday's midnight. On
// Tuesday at 18:30:15, 5h 29m 45s are left of the day and five whole days follow; the smaller
// units are dropped, not rounded.
TEST_F(GuildTabTest, ResetLinesCountToMidnightAndToMonday) {
    Main& m = open_guild();
    struct Case {
        const char* when;
        double now;
        const char* daily;
        const char* weekly;
    };
    const Case cases[] = {
        // Thursday midnight: a whole day, and Friday to Sunday as well.
        {"Thu 00:00:00", FakeHost::utc(2026, 1, 1), "1d 00h", "4d 00h"},
        {"Mon 00:00:00", FakeHost::utc(2026, 1, 5), "1d 00h", "7d 00h"},
        {"Sun 23:59:30", FakeHost::utc(2026, 1, 4, 23, 59, 30), "30s", "30s"},
        {"Tue 18:30:15", FakeHost::utc(2026, 1, 6, 18, 30, 15), "5h 29m", "5d 05h"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.when);
        host.now = k.now;
        m._refresh_rows();
        std::vector<QString> lines;
        // Collects the lines in child order and demands exactly two, so a missing or doubled reset
        // line stops the case before the indexing below.
        for (Label* l : list()->findChildren<Label*>())
            if (l->text().startsWith(QStringLiteral("New quests in "))) lines.push_back(l->text());
        ASSERT_EQ(lines.size(), 2u);
        // The daily group comes first in the list.
        EXPECT_EQ(lines[0], QStringLiteral("New quests in ") + k.daily);
        EXPECT_EQ(lines[1], QStringLiteral("New quests in ") + k.weekly);
    }
}

TEST_F(GuildTabTest, ResetLinesFollowTheLocalClock) {
    // 22:00 UTC on a Sunday is already Monday 01:00 three hours east of Greenwich.
    host.offset_minutes = 180;
    host.now = FakeHost::utc(2026, 1, 4, 22, 0, 0);
    Main& m = open_guild();
    m._refresh_rows();
    EXPECT_NE(find_label(list(), QStringLiteral("New quests in 23h 00m")), nullptr);
    EXPECT_NE(find_label(list(), QStringLiteral("New quests in 6d 23h")), nullptr);
}

TEST_F(GuildTabTest, AchievementListMarksWhatIsEarned) {
    // Indices 4 to 10 are seven achievements. At 2 percent of income each, the title must say
    // +14%.
    for (size_t i = 4; i < 11; ++i)
        game.achievements[std::string(Game::ACHIEVEMENTS[i].id)] = true;
    game.stats["taps"] = 37;
    open_guild();
    EXPECT_NE(find_label(list(), QStringLiteral("Achievements  7/48  (+14% income)")), nullptr);

    Label* locked = find_label(list(), QStringLiteral("Warming Up"));
    ASSERT_NE(locked, nullptr);
    EXPECT_EQ(locked->color().r, C_MUTED.r);
    // A locked row adds its progress in brackets; an earned one, like Lucky Strike below, shows
    // the bare goal.
    EXPECT_NE(find_label(list(), QStringLiteral("Tap 100 times  (37/100)")), nullptr);
    EXPECT_NE(find_label(list(), QStringLiteral("Earn 1M gold all-time  (0/1.00M)")), nullptr);

    Label* earned = find_label(list(), QStringLiteral("Lucky Strike"));
    ASSERT_NE(earned, nullptr);
    EXPECT_EQ(earned->color().r, C_TEXT.r);
    EXPECT_NE(find_label(list(), QStringLiteral("Land 10 crits")), nullptr);

    int gold_stars = 0;
    int hollow_stars = 0;
    for (Label* l : list()->findChildren<Label*>()) {
        if (l->text() == QStringLiteral("★")) {
            ++gold_stars;
            EXPECT_EQ(l->color().g, C_GOLD.g);
        }
        if (l->text() == QStringLiteral("☆")) {
            ++hollow_stars;
            EXPECT_EQ(l->color().g, C_DISABLED.g);
        }
    }
    // One star for each achievement: 7 gold and 41 hollow make the 48 in the title.
    EXPECT_EQ(gold_stars, 7);
    EXPECT_EQ(hollow_stars, 41);
}

// Reaching the goal and earning the achievement are separate steps: at 100 of 100 taps the row
// stays locked until the game's own check runs, and the list shows the unlock only once it is
// rebuilt.
TEST_F(GuildTabTest, AnUnlockAppearsAtTheNextRebuild) {
    game.stats["taps"] = 100;
    Main& m = open_guild();
    EXPECT_NE(find_label(list(), QStringLiteral("Tap 100 times  (100/100)")), nullptr);
    game._check_achievements();  // unlocks "Warming Up"; no board or quest change
    m._refresh_rows();
    EXPECT_NE(find_label(list(), QStringLiteral("Tap 100 times  (100/100)")), nullptr)
        << "the list has no updater";
    m._rebuild_list();
    EXPECT_NE(find_label(list(), QStringLiteral("Tap 100 times")), nullptr);
    EXPECT_NE(find_label(list(), QStringLiteral("Achievements  1/48  (+2% income)")), nullptr);
}

// ---- pictures ---------------------------------------------------------------------------------

using GuildScreenshotTest = GuildTabTest;

// The alias gives the pictures a suite name of their own, so a test filter can pick them out while
// they share the fixture above.
TEST_F(GuildScreenshotTest, MidGame) {
    game.gold = 2.4e6;
    game.gems = 312;
    game.runestones = 3;
    game.level = 14;
    game.xp = Game::xp_for_level(14) * 0.4;
    game.owned["prospector"] = 45;
    game.owned["copper_mine"] = 30;
    game.owned["smelter"] = 12;
    // Enough copper for the 120 the second contract needs, while the 14 bronze fall short of the
    // first one's 40, so the picture shows both looks of the DELIVER button.
    game.ingots["copper"] = 180;
    game.ingots["bronze"] = 14;
    game.stats["taps"] = 6400;
    game.stats["crits"] = 610;
    game.stats["contracts"] = 12;
    game.all_time_gold = 3.1e7;
    // Thirteen of the 48, spread through the list so that gold and hollow stars mix.
    for (size_t i : {0u, 1u, 4u, 5u, 7u, 10u, 11u, 15u, 20u, 21u, 26u, 32u, 35u})
        game.achievements[std::string(Game::ACHIEVEMENTS[i].id)] = true;
    auto bronze = make_contract("The Thane's daughter", "bronze", 40, 185000);
    bronze->goods = "ceremonial axes";
    bronze->qty = 8;
    bronze->reward_gold = 374000;
    bronze->reward_gems = 9;
    bronze->time = 422;
    bronze->max_time = 640;
    auto copper = make_contract("Old Brokk's tavern", "copper", 120, 96000);
    copper->goods = "ale tankards";
    copper->qty = 44;
    copper->reward_gold = 165000;
    copper->reward_gems = 6;
    copper->time = 131;
    copper->max_time = 590;
    game.contracts = {bronze, copper};
    game.contract_cooldown = 74.2;
    game.quests.daily[0]->base = 6000;  // 400 of 500
    game.quests.daily[1]->base = 580;   // done
    game.quests.daily[2]->claimed = true;
    game.stats["events"] = 4;
    game.quests.weekly[0]->base = 4200;  // 2,200 of 3,000
    game.stats["ingots"] = 900;
    host.now = FakeHost::utc(2026, 1, 1, 15, 42, 10);
    Main& m = open();
    m._set_tab(Main::GUILD);
    frames(12, 1.0 / 60);
    shoot("guild_board.png");
    // The heading's y within the list is also the scroll value that puts it at the top of the
    // view; the scroll bar limits the value to its range.
    bar()->setValue(
        find_label(list(), QStringLiteral("Daily quests"))->mapTo(list(), QPoint()).y());
    frames(2, 1.0 / 60);
    shoot("guild_quests.png");
    bar()->setValue(find_label(list(), m._achievements_title())->mapTo(list(), QPoint()).y());
    frames(2, 1.0 / 60);
    shoot("guild_achievements.png");
}

}  // namespace
}  // namespace brassvale::testing

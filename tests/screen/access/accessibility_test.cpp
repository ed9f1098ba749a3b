// The screen as a screen reader meets it: the accessibility tree of every tab in a game well
// under way, walked from the window down, names every control and readout and gives each
// control its role; presses made through the tree buy, switch tabs, strike, pick and toggle.

#include <QAbstractButton>
#include <QAccessible>
#include <QScrollArea>
#include <functional>
#include <set>

#include "screen/access/anvil_accessible.h"
#include "screen/support/main_fixture.h"
#include "screen/tabs/map_view.h"
#include "screen/widgets/toggle_switch.h"
#include "support/late_game.h"

// Texts in failure messages as text.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace brassvale::testing {
namespace {

// Formats expected numbers with the game's own formatter, so the tests check which value is read
// out and not how its digits are written.
QString num(double v) {
    return QString::fromStdString(Fmt::num(v));
}

// Decides what check_tree() counts as a control. Static texts and progress bars fall outside, so
// they need no press action.
bool interactive(QAccessible::Role r) {
    return r == QAccessible::Button || r == QAccessible::CheckBox ||
           r == QAccessible::RadioButton || r == QAccessible::PageTab;
}

// The role a button of the screen should have: the tabs are page tabs, the switches and the
// smelting switches check boxes, the buy amounts a choice of one; every other a button.
QAccessible::Role expected_role(Main& m, const QAbstractButton* b) {
    // Tabs are matched by identity before anything else, so neither their text nor a checkable
    // flag can give them another role.
    for (int i = 0; i < Main::TAB_COUNT; ++i)
        if (b == m.tab_button(i)) return QAccessible::PageTab;
    if (b->isCheckable()) return QAccessible::CheckBox;
    const QString t = b->text();
    // Switches that are not checkable buttons can be told only by the text they show.
    if (t == "ON" || t == "OFF") return QAccessible::CheckBox;
    if (t == "x1" || t == "x10" || t == "x100" || t == "MAX") return QAccessible::RadioButton;
    return QAccessible::Button;
}

class AccessibilityTest : public MainFixture {
  protected:
    // A game well under way, with the halls' crew back and the anvil quiet.
    void late_game() {
        make_late_game(game);
        // With no combo the anvil's value reads "no combo", which a test below expects.
        game.combo = 0;
        game.pending_event.clear();
        // An end one second in the past makes this crew's run finished, so its site on the map
        // reads "ready to collect".
        for (auto& run : game.expeditions)
            if (run->id == "halls") run->end = static_cast<int64_t>(host.now) - 1;
    }

    Main& open_late() {
        // The state is set before open(), so the screen is built from the late game and needs no
        // refresh to show it.
        late_game();
        Main& m = open();
        frames(2, 0.1);
        settle();
        return m;
    }

    // Walks the whole tree from the window: every text a reader meets has a name, every control
    // a name, its role and a press, and the walk reaches every button on screen. Returns the
    // number of controls met.
    int check_tree() {
        // Needs a screen that is already open; the walk starts at its window, so open dialogs are
        // covered too.
        Main& m = *screen;
        // Holds the objects met, to compare afterwards with the buttons Qt itself finds under the
        // window. An interface without an object adds only a null pointer, which matches no
        // button.
        std::set<const QObject*> reached;
        int controls = 0;
        walk(root(&m), [&](QAccessibleInterface* i) {
            reached.insert(i->object());
            const QString name = i->text(QAccessible::Name);
            const QAccessible::Role role = i->role();
            if (auto* l = qobject_cast<Label*>(i->object())) {
                EXPECT_EQ(role, QAccessible::StaticText);
                if (!l->text().isEmpty()) {
                    EXPECT_FALSE(name.isEmpty()) << "a readout";
                }
            }
            if (auto* b = qobject_cast<QAbstractButton*>(i->object())) {
                EXPECT_EQ(role, expected_role(m, b)) << name.toStdString();
            }
            if (qobject_cast<AnvilStage*>(i->object())) {
                EXPECT_EQ(role, QAccessible::Button);
            }
            if (qobject_cast<MapView*>(i->object())) {
                // The sites are children of the map's interface and may have no object behind
                // them, so their number and role are checked from the map, one for each
                // expedition.
                EXPECT_EQ(i->childCount(), static_cast<int>(Game::EXPEDITIONS.size()));
                for (int k = 0; k < i->childCount(); ++k)
                    EXPECT_EQ(i->child(k)->role(), QAccessible::RadioButton);
            }
            // Readouts leave here: their role and name were checked above, and they are not
            // counted.
            if (!interactive(role)) return;
            ++controls;
            EXPECT_FALSE(name.trimmed().isEmpty())
                << "role " << role << " of a "
                << (i->object() ? i->object()->metaObject()->className() : "site");
            // A disabled control is still counted and must have a name, but need not offer a
            // press.
            if (i->state().disabled) return;
            // A failed ASSERT returns from this visit alone; the walk goes on to the next
            // interface and the failure stays recorded.
            ASSERT_NE(i->actionInterface(), nullptr) << name.toStdString();
            EXPECT_TRUE(i->actionInterface()->actionNames().contains(
                QAccessibleActionInterface::pressAction()))
                << name.toStdString();
        });
        // The walk went everywhere a player can press.
        for (QAbstractButton* b : m.findChildren<QAbstractButton*>()) {
            // Visibility is asked relative to the window, so buttons on a hidden tab page are not
            // expected in the walk.
            if (b->isVisibleTo(&m)) {
                EXPECT_TRUE(reached.count(b)) << b->text().toStdString();
            }
        }
        EXPECT_TRUE(reached.count(m.stage()));
        return controls;
    }

    static QAccessibleInterface* root(QWidget* w) {
        return QAccessible::queryAccessibleInterface(w);
    }

    // Every interface under iface that a reader can see, depth first.
    static void walk(QAccessibleInterface* iface,
                     const std::function<void(QAccessibleInterface*)>& visit) {
        // An invisible interface ends its whole branch: its children are not visited, even if they
        // do not report themselves invisible.
        if (!iface || !iface->isValid() || iface->state().invisible) return;
        visit(iface);
        for (int i = 0; i < iface->childCount(); ++i)
            walk(iface->child(i), visit);
    }

    // The first interface under the window whose name starts with prefix.
    QAccessibleInterface* find(const QString& prefix) {
        QAccessibleInterface* found = nullptr;
        walk(root(screen.get()), [&](QAccessibleInterface* i) {
            // The walk cannot be stopped early, so later matches are ignored instead. The prefix
            // must be long enough to be unique: "Buy 10" alone would fit both "Buy 10 at a time"
            // and "Buy 10 Prospector". The result is null when nothing matches.
            if (!found && i->text(QAccessible::Name).startsWith(prefix)) found = i;
        });
        return found;
    }

    static void press(QAccessibleInterface* iface) {
        // Lets callers pass the result of find() straight in: a missing control fails here instead
        // of crashing. The ASSERTs leave press() only, so the calling test still runs on to its
        // own checks.
        ASSERT_NE(iface, nullptr);
        QAccessibleActionInterface* action = iface->actionInterface();
        ASSERT_NE(action, nullptr) << iface->text(QAccessible::Name).toStdString();
        ASSERT_TRUE(action->actionNames().contains(QAccessibleActionInterface::pressAction()));
        action->doAction(QAccessibleActionInterface::pressAction());
        // Lets the screen catch up, so that callers can look at the result, or search the tree
        // again, right after the press.
        settle();
    }
};

TEST_F(AccessibilityTest, EveryControlOfEveryTabHasANameARoleAndAPress) {
    Main& m = open_late();
    for (int tab = 0; tab < Main::TAB_COUNT; ++tab) {
        SCOPED_TRACE(std::string(Main::TAB_NAMES[static_cast<size_t>(tab)]));
        m._set_tab(tab);
        settle();
        // The count must be strictly greater than the shared controls, so a tab that shows none of
        // its own fails.
        EXPECT_GT(check_tree(), Main::TAB_COUNT + 2) << "tabs, settings, anvil and the tab's own";
    }
}

TEST_F(AccessibilityTest, EveryControlOfTheDialogsHasANameARoleAndAPress) {
    // Set before the screen opens, because the welcome back is expected to be up as soon as
    // open_late() returns. The absence is 72000 seconds.
    game.pending_offline = OfflineReport{20 * 3600, 4.56e6, true};
    Main& m = open_late();
    ASSERT_TRUE(m.dialog_open()) << "the welcome back";
    check_tree();
    // The earlier dialog is not closed first; the whole window is walked again after each new one.
    m._show_settings();
    settle();
    check_tree();
    m._confirm(QStringLiteral("Delve deeper for +12 runestones?"), [] {});
    settle();
    check_tree();
}

TEST_F(AccessibilityTest, ReadoutsAndButtonsSayWhatTheyShowInWords) {
    Main& m = open_late();
    game.buy_amount = 10;
    // Twice the price leaves no doubt that ten can be paid for. The fields are written directly,
    // so the rows have to be refreshed by hand.
    game.gold = 2 * game.bulk_cost("prospector", 10);
    m._refresh_rows();

    // The search uses just the start of the name, so that a wrong price or ending shows up as a
    // readable difference in the comparison below.
    QAccessibleInterface* buy = find(QStringLiteral("Buy 10 Prospector"));
    ASSERT_NE(buy, nullptr);
    const double cost = game.bulk_cost("prospector", 10);
    EXPECT_EQ(buy->text(QAccessible::Name),
              QStringLiteral("Buy 10 Prospector, %1 gold, affordable").arg(num(cost)));
    EXPECT_EQ(buy->role(), QAccessible::Button);
    // The name follows the game as it is when asked, with no refresh in between.
    game.gold = cost / 2;
    EXPECT_EQ(buy->text(QAccessible::Name),
              QStringLiteral("Buy 10 Prospector, %1 gold, not affordable").arg(num(cost)));

    game.gold = 2.47e6;
    QAccessibleInterface* readout = find(QStringLiteral("Gold "));
    ASSERT_NE(readout, nullptr);
    EXPECT_EQ(readout->text(QAccessible::Name),
              QStringLiteral("Gold %1, %2 per second")
                  .arg(num(game.gold), QString::fromStdString(Fmt::rate(game.gps()))));
    EXPECT_EQ(readout->role(), QAccessible::StaticText);

    QAccessibleInterface* guild = root(m.tab_button(Main::GUILD));
    // The ending stands for the dot on the tab, which a reader cannot see. FORGE below has its dot
    // hidden and so has no such ending.
    EXPECT_EQ(guild->text(QAccessible::Name), QStringLiteral("GUILD tab, something to claim"));
    EXPECT_EQ(guild->role(), QAccessible::PageTab);
    QAccessibleInterface* forge = root(m.tab_button(Main::FORGE));
    EXPECT_EQ(forge->text(QAccessible::Name), QStringLiteral("FORGE tab")) << "its dot is hidden";
    // No tab has been chosen since opening, so FORGE is the one selected.
    EXPECT_TRUE(forge->state().selected);
    EXPECT_FALSE(guild->state().selected);

    EXPECT_EQ(root(m.settings_button())->text(QAccessible::Name), QStringLiteral("Settings"));

    QAccessibleInterface* anvil = root(m.stage());
    EXPECT_EQ(anvil->text(QAccessible::Name), QStringLiteral("Anvil"));
    EXPECT_EQ(anvil->role(), QAccessible::Button);
    EXPECT_EQ(anvil->text(QAccessible::Value), QStringLiteral("no combo"));
    // Changed without a refresh: the value has to be read from the game at the moment it is asked
    // for.
    game.combo = 12;
    EXPECT_TRUE(anvil->text(QAccessible::Value).startsWith(QStringLiteral("combo 12, ")))
        << anvil->text(QAccessible::Value).toStdString();

    // A bar reports its value as a number too.
    QAccessibleInterface* xp = find(QStringLiteral("Experience"));
    ASSERT_NE(xp, nullptr);
    EXPECT_EQ(xp->role(), QAccessible::ProgressBar);
    ASSERT_NE(xp->valueInterface(), nullptr);
    // The scale ends at 100, however much experience the level takes.
    EXPECT_DOUBLE_EQ(xp->valueInterface()->maximumValue().toDouble(), 100);
}

TEST_F(AccessibilityTest, PressesThroughTheTreeBuySwitchTabsAndStrike) {
    Main& m = open_late();
    game.buy_amount = 10;
    game.gold = 2 * game.bulk_cost("prospector", 10);
    m._refresh_rows();

    // Both figures are taken before the press, so the checks measure what this one purchase
    // changed.
    const int64_t owned = game.count("prospector");
    const double gold = game.gold;
    press(find(QStringLiteral("Buy 10 Prospector")));
    EXPECT_EQ(game.count("prospector"), owned + 10);
    EXPECT_LT(game.gold, gold);
    // Ten bought with one press make one sound, not ten.
    EXPECT_EQ(count_sound("buy"), 1);

    // Copies the number, so the count before the press stays put while the entry in stats grows.
    const auto taps = game.stats["taps"];
    press(root(m.stage()));
    EXPECT_EQ(game.stats["taps"], taps + 1) << "the press struck the anvil";

    press(root(m.tab_button(Main::GUILD)));
    EXPECT_EQ(m._tab, Main::GUILD);
    EXPECT_TRUE(root(m.tab_button(Main::GUILD))->state().selected);

    // A crew's site on the map is picked as a tap on it would pick it.
    press(root(m.tab_button(Main::MAP)));
    ASSERT_EQ(m._tab, Main::MAP);
    const std::string_view name = game.expedition("halls").name;
    // The name is a string_view, which need not end in a null character, so its length is passed
    // along. The comma closes the name, so a longer name with the same start does not match.
    QAccessibleInterface* halls =
        find(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())) + ",");
    ASSERT_NE(halls, nullptr);
    EXPECT_EQ(halls->role(), QAccessible::RadioButton);
    EXPECT_TRUE(halls->text(QAccessible::Name).endsWith(QStringLiteral("ready to collect")))
        << halls->text(QAccessible::Name).toStdString();
    // Being ready to collect does not make a site the picked one; the press below does that.
    EXPECT_FALSE(halls->state().checked);
    press(halls);
    EXPECT_EQ(m._map_sel, "halls");
}

TEST_F(AccessibilityTest, TheBuyAmountAndTheSmeltingSwitchesReadAsChoices) {
    Main& m = open_late();
    QAccessibleInterface* ten = find(QStringLiteral("Buy 10 at a time"));
    ASSERT_NE(ten, nullptr);
    EXPECT_EQ(ten->role(), QAccessible::RadioButton);
    EXPECT_FALSE(ten->state().checked);
    press(ten);
    EXPECT_EQ(game.buy_amount, 10);
    // The same interface is asked again, so its state must follow the game and not be fixed when
    // it was found.
    EXPECT_TRUE(ten->state().checked);
    EXPECT_NE(find(QStringLiteral("Buy 10 Prospector")), nullptr) << "the rows followed";

    QAccessibleInterface* copper = find(QStringLiteral("Smelt copper"));
    ASSERT_NE(copper, nullptr);
    EXPECT_EQ(copper->role(), QAccessible::CheckBox);
    // The game stores the ores that are switched off, so a ticked box means that copper is absent
    // from smelt_off. The press adds it and clears the tick.
    EXPECT_TRUE(copper->state().checked);
    press(copper);
    EXPECT_TRUE(game.smelt_off.contains("copper"));
    EXPECT_FALSE(copper->state().checked);
    (void)m;
}

TEST_F(AccessibilityTest, ASettingsSwitchIsACheckBoxNamedByItsRow) {
    Main& m = open_late();
    m._show_settings();
    settle();
    // The switch is looked up by object name inside the overlay, so the settings must be open and
    // settled first.
    ToggleSwitch* sw = m.overlay()->findChild<ToggleSwitch*>(QStringLiteral("keep_awake"));
    ASSERT_NE(sw, nullptr);
    QAccessibleInterface* i = root(sw);
    EXPECT_EQ(i->role(), QAccessible::CheckBox);
    EXPECT_FALSE(i->text(QAccessible::Name).isEmpty());
    const bool was = sw->isChecked();
    // A check box is worked through the toggle action here, while check_tree() asks every enabled
    // control for a press.
    ASSERT_TRUE(
        i->actionInterface()->actionNames().contains(QAccessibleActionInterface::toggleAction()));
    i->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    // There is no settle() in between: the switch, its reported state and the stored setting must
    // all have changed by the time doAction() returns.
    EXPECT_NE(sw->isChecked(), was);
    EXPECT_EQ(i->state().checked, sw->isChecked());
    // Comes before the lookup, so a setting that was never written fails here and not in the
    // conversion to bool.
    ASSERT_TRUE(game.settings.contains("keep_awake"));
    EXPECT_EQ(game.settings["keep_awake"].get<bool>(), sw->isChecked());
}

TEST_F(AccessibilityTest, AnEventDriftingByCanBeCaughtThroughTheAnvil) {
    Main& m = open_late();
    // late_game() cleared any pending event, so one is put in place by hand after opening, and the
    // stage is told of it directly.
    game.pending_event = "gemvein";
    game.pending_event_t = 8;
    m.stage()->_on_event_started("gemvein");
    frames(3, 1.0 / 60);
    QAccessibleInterface* anvil = root(m.stage());
    QAccessibleActionInterface* action = anvil->actionInterface();
    // The catch is offered only while an event is pending; the last line checks that it is gone
    // again once the event is caught.
    ASSERT_TRUE(action->actionNames().contains(AnvilAccessible::catchAction()));
    EXPECT_TRUE(anvil->text(QAccessible::Description).contains(QStringLiteral("gem vein")));
    const int64_t gems = game.gems;
    action->doAction(AnvilAccessible::catchAction());
    EXPECT_GT(game.gems, gems);
    EXPECT_TRUE(game.pending_event.empty());
    EXPECT_FALSE(action->actionNames().contains(AnvilAccessible::catchAction()));
}

// Whether a purchase can be made is told by the text's weight as well as by the border's
// colour, so that it shows without telling colours apart.
TEST_F(AccessibilityTest, AnUnaffordableBuyButtonReadsLighter) {
    Main& m = open_late();
    QAccessibleInterface* buy = find(QStringLiteral("Buy 1 Prospector"));
    ASSERT_NE(buy, nullptr);
    // How heavy the text is drawn is not part of the accessibility tree, so the button behind the
    // interface is asked.
    auto* b = qobject_cast<Button*>(buy->object());
    ASSERT_NE(b, nullptr);
    game.gold = 2 * game.bulk_cost("prospector", 1);
    m._refresh_rows();
    EXPECT_FALSE(b->light_text());
    game.gold = 0;
    m._refresh_rows();
    EXPECT_TRUE(b->light_text());
    // Going back to enough gold shows that a refresh also takes the lighter text away, not only
    // that it can set it.
    game.gold = 2 * game.bulk_cost("prospector", 1);
    m._refresh_rows();
    EXPECT_FALSE(b->light_text());
}

}  // namespace
}  // namespace brassvale::testing

// The MAP tab: the sites' looks by state, choosing a site with a press on the map, the
// expedition card's texts, sending and collecting a crew through its button with the clock
// moved on, refusals, and pictures of the tab with crews out and back.

#include <QImage>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QWindow>
#include <cmath>

#include "screen/support/main_fixture.h"
#include "screen/tabs/map_view.h"
#include "screen/widgets/ingot_chip.h"

namespace brassvale::testing {
namespace {

// Linear factor for a level in decibels, as the sound log stores it: -2 dB is about 0.794 and -8
// dB about 0.398.
float gain(double db) {
    return static_cast<float>(std::pow(10.0, db / 20));
}

// The tolerance holds for red, green and blue separately, not for their sum, and alpha is not
// compared.
bool near(QColor got, Rgba want, int tolerance) {
    const QColor w = qcolor(want);
    return std::abs(got.red() - w.red()) <= tolerance &&
           std::abs(got.green() - w.green()) <= tolerance &&
           std::abs(got.blue() - w.blue()) <= tolerance;
}

// Whether some pixel of the 3 x 3 block around p has the colour: a stroke's middle may fall
// between pixels.
bool near_at(const QImage& image, QPointF p, Rgba want, int tolerance = 4) {
    const QPoint c = p.toPoint();
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (near(image.pixelColor(c + QPoint(dx, dy)), want, tolerance)) return true;
    return false;
}

// Picking a site rebuilds the list, so the map, card and button are looked up anew on each call. A
// pointer kept from before a pick or a rebuild must not be used after it.
class MapTabTest : public MainFixture {
  protected:
    // Crews, level and ingots are set before this call, as the tab is built from the game as it
    // then stands.
    Main& open_map() {
        Main& m = open();
        m._set_tab(Main::MAP);
        settle();
        return m;
    }

    QWidget* list() const { return screen->list_content(); }
    MapView* map() const { return list()->findChild<MapView*>(); }
    // The card's one button; the map has none.
    Button* action() const {
        const auto buttons = list()->findChildren<Button*>();
        // Gives null unless there is exactly one button, so a second button on the card or the map
        // fails the tests that ask for it.
        return buttons.size() == 1 ? buttons[0] : nullptr;
    }
    Panel* card() const { return list()->findChild<Panel*>(); }
    const ExpeditionDef& exp(std::string_view id) const { return game.expedition(id); }

    // A press of the left button at a point of the map in pixels, fractions kept.
    void press_map_at(QPointF pos, Qt::MouseButton button = Qt::LeftButton) {
        MapView* m = map();
        // Sent straight to the widget rather than through the window, because QTest's mouse calls
        // take whole pixels and the tests of the picking distance need fractions.
        QMouseEvent press(QEvent::MouseButtonPress, pos, m->mapToGlobal(pos), button, button,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(m, &press);
        settle();
    }

    // A real click on a site, through the window, as the pointer delivers it.
    void click_site(std::string_view id) {
        MapView* m = map();
        // Rounding to a whole pixel does no harm here, as the centre lies far inside the picking
        // distance.
        QTest::mouseClick(m, Qt::LeftButton, Qt::NoModifier, m->site_point(exp(id)).toPoint());
        settle();
    }

    void bring_into_view(QWidget* w) {
        screen->list_scroll()->ensureWidgetVisible(w, 0, 10);
        settle();
    }

    void unlock_all_achievements() {
        for (const AchievementDef& a : Game::ACHIEVEMENTS)
            game.achievements[std::string(a.id)] = true;
    }

    // Puts a crew in the game directly, with no supplies paid and no level checked. With 0 seconds
    // left its time is up, but back stays false until the game's check or the test sets it.
    std::shared_ptr<ExpeditionRun> add_run(std::string_view id, double secs_left) {
        auto run = std::make_shared<ExpeditionRun>();
        run->id = std::string(id);
        // The end is a moment on the host's clock in whole seconds, so later moves of host.now
        // bring the crew home.
        run->end = static_cast<int64_t>(host.now + secs_left);
        run->gold = 5000;
        game.expeditions.push_back(run);
        // The game holds the same object, so a change made through the returned pointer reaches
        // the run on the map.
        return run;
    }

    std::vector<QString> toast_texts() const {
        std::vector<QString> out;
        // The toast on show first, then those waiting, so back() is the latest message.
        if (screen->toast_showing()) out.push_back(screen->toast_view()->message());
        for (const QString& t : screen->_toast_queue)
            out.push_back(t);
        return out;
    }
};

TEST_F(MapTabTest, TheMapComesFirstThenTheChosenSitesCard) {
    Main& m = open_map();
    ASSERT_NE(map(), nullptr);
    // HEIGHT is in the screen's own units, which the window size scales to pixels.
    EXPECT_EQ(map()->height(), m.units().px(MapView::HEIGHT));
    EXPECT_EQ(map()->width(), list()->width()) << "as wide as the list";
    EXPECT_EQ(m._map_sel, "seam");
    EXPECT_EQ(map()->selected(), "seam");
    ASSERT_NE(card(), nullptr);
    EXPECT_GT(card()->mapTo(list(), QPoint()).y(), map()->mapTo(list(), QPoint()).y());
    EXPECT_NE(find_label(card(), QStringLiteral("Old Copper Seam")), nullptr);
    // The map's redraw and the card's updater.
    EXPECT_EQ(m._rows.size(), 2u);
}

TEST_F(MapTabTest, TheMapFollowsTheWindowHeight) {
    Main& m = open_map();
    // The height changes while the tab is open, so the map has to take its new size from the
    // resize and not from a rebuild by the test.
    screen->resize(720, 1280);
    settle();
    EXPECT_EQ(map()->height(), m.units().px(MapView::HEIGHT));
    EXPECT_EQ(map()->height(), 501);  // 470 of 1200 units at 1280 pixels
    // The pictures and labels are drawn at the new size: the ring is still where it belongs.
    const QImage image = map()->grab().toImage();
    const QPointF c = map()->site_point(exp("seam"));
    // The point one disc radius to the right of the site's centre lies on the ring, so finding
    // gold there shows that the picture and site_point scale together.
    EXPECT_TRUE(near_at(image, c + QPointF(m.units().pxf(MapView::DISC_RADIUS), 0), C_GOLD));
}

// At level 1 only the seam is open. Locked sites carry the level they need in their label, with
// muted ring and text and a shade over the picture.
TEST_F(MapTabTest, SitesAtLevelOneShowOnlyTheFirstOpen) {
    open_map();
    MapView* v = map();
    const MapView::SiteLook first = v->site_look(exp("seam"));
    EXPECT_EQ(first.state, MapView::SiteState::available);
    EXPECT_EQ(first.label, QStringLiteral("Old Copper Seam"));
    EXPECT_EQ(first.label_color.r, C_TEXT.r);
    EXPECT_FALSE(first.shaded);
    EXPECT_FALSE(first.arc_shown);
    const std::pair<const char*, const char*> locked[] = {
        {"warrens", "Goblin Warrens  (Lv 5)"},
        {"halls", "Sunken Halls  (Lv 10)"},
        {"roost", "Dragon's Roost  (Lv 18)"},
        {"root", "Root of the World  (Lv 25)"},
    };
    for (const auto& [id, label] : locked) {
        const MapView::SiteLook look = v->site_look(exp(id));
        EXPECT_EQ(look.state, MapView::SiteState::locked) << id;
        EXPECT_EQ(look.label, QString::fromUtf8(label));
        EXPECT_EQ(look.ring.g, C_MUTED.g);
        EXPECT_EQ(look.label_color.g, C_MUTED.g);
        EXPECT_TRUE(look.shaded);
    }

    // The rings as drawn: the rightmost point of each ring is on one of its 48 corners.
    const QImage image = v->grab().toImage();
    const double r = screen->units().pxf(MapView::DISC_RADIUS);
    // Samples the ring where it crosses the horizontal line through the centre. Each site is
    // tested for the right colour and against the other one, so a loose match can't pass both.
    auto ring_has = [&](std::string_view id, Rgba want) {
        const QPointF c = v->site_point(exp(id));
        return near_at(image, QPointF(c.x() + r, c.y()), want);
    };
    EXPECT_TRUE(ring_has("seam", C_GOLD));
    EXPECT_FALSE(ring_has("seam", C_MUTED));
    for (const char* id : {"warrens", "halls", "roost", "root"}) {
        EXPECT_TRUE(ring_has(id, C_MUTED)) << id;
        EXPECT_FALSE(ring_has(id, C_GOLD)) << id;
    }
}

// Four states at level 12: a crew whose time is up, a crew still travelling, an open site with no
// crew and a site that needs level 18.
TEST_F(MapTabTest, SiteStatesFollowTheCrews) {
    game.level = 12;
    add_run("seam", 0);
    auto halls = add_run("halls", 900);
    open_map();
    MapView* v = map();
    const MapView::SiteLook back = v->site_look(exp("seam"));
    EXPECT_EQ(back.state, MapView::SiteState::back);
    EXPECT_EQ(back.ring.g, C_GEM.g);
    EXPECT_TRUE(back.arc_shown);
    // A crew that is back shows the full circle.
    EXPECT_DOUBLE_EQ(back.arc, 1);
    const MapView::SiteLook out = v->site_look(exp("halls"));
    EXPECT_EQ(out.state, MapView::SiteState::out);
    EXPECT_EQ(out.ring.b, C_XP.b);
    EXPECT_DOUBLE_EQ(out.arc, 0.75);  // 900 of 3600 s left
    EXPECT_EQ(v->site_look(exp("warrens")).state, MapView::SiteState::available);
    EXPECT_EQ(v->site_look(exp("roost")).state, MapView::SiteState::locked);

    // The arc grows from the top of the circle, clockwise: at three quarters it has passed the
    // right, bottom and left points of its circle but not the top-left eighth.
    const QImage image = v->grab().toImage();
    const QPointF c = v->site_point(exp("halls"));
    const double ar = screen->units().pxf(MapView::ARC_RADIUS);
    auto at = [&](double angle) {
        // Image y runs downwards, so growing angles turn clockwise: 0 is right, pi/2 bottom, pi
        // left and -pi/2 the top, where the arc starts.
        return image.pixelColor(
            QPointF(c.x() + ar * std::cos(angle), c.y() + ar * std::sin(angle)).toPoint());
    };
    EXPECT_TRUE(near(at(0), C_GEM, 12)) << "right";
    EXPECT_TRUE(near(at(M_PI / 2), C_GEM, 12)) << "bottom";
    EXPECT_TRUE(near(at(M_PI), C_GEM, 12)) << "left";
    // One sixteenth of the way round from the top, so it is covered early.
    EXPECT_TRUE(near(at(-M_PI * 3 / 8), C_GEM, 12)) << "just past the top";
    // Fifteen sixteenths of the way round, past the 0.75 the arc has reached. The wide tolerance
    // makes the check stricter here: not even a roughly similar colour may appear.
    EXPECT_FALSE(near(at(-M_PI * 5 / 8), C_GEM, 40)) << "top-left, not reached";
    (void)halls;
}

// The chosen site is kept outside the list's widgets, so it is still there when the tab is built
// again. Warrens is locked at level 1, and its button names the level instead of offering a trip.
TEST_F(MapTabTest, PressOnASiteChoosesItAndTheChoiceSurvivesTabSwitches) {
    Main& m = open_map();
    click_site("warrens");
    EXPECT_EQ(m._map_sel, "warrens");
    ASSERT_FALSE(sounds.plays.empty());
    EXPECT_EQ(sounds.plays.back().name, "clink");
    EXPECT_FLOAT_EQ(sounds.plays.back().gain, gain(-8));
    EXPECT_FLOAT_EQ(sounds.plays.back().pitch, 1.1f);
    EXPECT_EQ(map()->selected(), "warrens");
    EXPECT_NE(find_label(card(), QStringLiteral("Goblin Warrens")), nullptr);
    ASSERT_NE(action(), nullptr);
    EXPECT_EQ(action()->text(), QStringLiteral("Reach level 5"));
    EXPECT_FALSE(action()->normal_look()->border.has_value());

    m._set_tab(Main::FORGE);
    m._set_tab(Main::MAP);
    settle();
    EXPECT_EQ(m._map_sel, "warrens");
    EXPECT_EQ(map()->selected(), "warrens");
    EXPECT_NE(find_label(card(), QStringLiteral("Goblin Warrens")), nullptr);
}

// Qt can turn an unhandled touch into mouse events too. Counting the sounds makes sure that one
// finger press doesn't choose the site twice.
TEST_F(MapTabTest, ATouchPressPicksASiteOnce) {
    Main& m = open_map();
    const std::unique_ptr<QPointingDevice> device(QTest::createTouchDevice());
    QPointingDevice* touchscreen = device.get();
    MapView* v = map();
    const QPoint at = v->site_point(exp("warrens")).toPoint();
    const size_t played = sounds.plays.size();
    // The touch sequence is sent when this temporary object goes away at the end of the statement,
    // so the pick is over before the release below.
    QTest::touchEvent(v, touchscreen).press(0, at, v);
    settle();
    // The pick rebuilt the list: the finger lifts over the new map.
    QTest::touchEvent(map(), touchscreen).release(0, at, map());
    settle();
    EXPECT_EQ(m._map_sel, "warrens");
    EXPECT_EQ(sounds.plays.size(), played + 1) << "one press, one choice";
}

// Through the window as Qt delivers it, the second press of a quick double click comes as the
// double click alone; it still picks.
TEST_F(MapTabTest, TheSecondPressOfADoubleClickPicksToo) {
    Main& m = open_map();
    MapView* v = map();
    QWindow* window = v->window()->windowHandle();
    ASSERT_NE(window, nullptr);
    // The event goes to the window, so the site's point passes from the map's coordinates through
    // the screen's to the window's. Aiming at the window lets Qt find the map that is there for
    // the second press, after the first has rebuilt the list.
    const QPoint at =
        window->mapFromGlobal(v->mapToGlobal(v->site_point(exp("warrens")).toPoint()));
    const size_t played = sounds.plays.size();
    QTest::mouseDClick(window, Qt::LeftButton, {}, at);
    settle();
    EXPECT_EQ(m._map_sel, "warrens");
    EXPECT_EQ(sounds.plays.size(), played + 2) << "two presses, two choices";
}

// Looks at one point 45 units from the centre, which the halo covers at its widest, 46, and leaves
// bare at its narrowest, 42.
TEST_F(MapTabTest, TheChosenSitesHaloBreathesWithTheClock) {
    Main& m = open_map();
    const double px = m.units().px_per_unit();
    // 4T = pi/2 gives the widest halo (46 units), 4T = 3 pi/2 the narrowest (42).
    auto pixel_45_out = [&](qint64 ms) {
        // The clock stands still at the wanted moment while the map is drawn. The lambda copies
        // ms, as it stays in place after this call returns.
        m.stage()->clock_ms = [ms] { return ms; };
        const QImage image = map()->grab().toImage();
        const QPointF c = map()->site_point(exp("seam"));
        return image.pixelColor(QPointF(c.x() + 45 * px, c.y()).toPoint());
    };
    const QColor wide = pixel_45_out(393);     // 4 x 0.3927 s = pi / 2
    const QColor narrow = pixel_45_out(1178);  // 4 x 1.1781 s = 3 pi / 2
    EXPECT_GT(wide.red(), narrow.red()) << "the pale halo covers it only at its widest";
}

// The limit itself is outside: a press 52 units away does nothing and one at 51 picks the site.
TEST_F(MapTabTest, OnlyPressesNearerThan52UnitsPickASite) {
    Main& m = open_map();
    // Another site is chosen first, so that a pick of the seam would show. Setting the field by
    // itself changes nothing on screen until the list is rebuilt.
    m._map_sel = "warrens";
    m._rebuild_list();
    const double px = m.units().px_per_unit();
    const QPointF seam = map()->site_point(exp("seam"));
    const size_t played = sounds.plays.size();

    press_map_at(seam - QPointF(52 * px, 0));
    EXPECT_EQ(m._map_sel, "warrens");
    EXPECT_EQ(sounds.plays.size(), played);
    press_map_at(seam, Qt::RightButton);
    EXPECT_EQ(m._map_sel, "warrens") << "other buttons are ignored";
    // The top right corner, four pixels in from both edges.
    press_map_at(QPointF(map()->width() - 4.0, 4.0));
    EXPECT_EQ(m._map_sel, "warrens") << "far from every site";

    press_map_at(seam - QPointF(51 * px, 0));
    EXPECT_EQ(m._map_sel, "seam");
    // One sound for four presses: the three that picked nothing were silent as well.
    EXPECT_EQ(sounds.plays.size(), played + 1);
}

TEST_F(MapTabTest, PressingTheChosenSiteAgainRebuildsAllTheSame) {
    Main& m = open_map();
    // A QPointer turns null when its widget is destroyed, so it can be asked about the old map
    // after the rebuild.
    QPointer<MapView> before = map();
    click_site("seam");
    EXPECT_TRUE(before.isNull()) << "the list was rebuilt";
    EXPECT_EQ(m._map_sel, "seam");
    EXPECT_EQ(sounds.plays.back().name, "clink");
    // A locked site can be chosen too.
    click_site("halls");
    EXPECT_EQ(m._map_sel, "halls");
    EXPECT_EQ(action()->text(), QStringLiteral("Reach level 10"));
}

// At level 30 all five sites are unlocked, with three crews to send. Each case checks the trip,
// the rewards and one chip per supply metal; gold supplies have a test of their own.
TEST_F(MapTabTest, CardsDescribeTripSuppliesAndRewards) {
    game.level = 30;
    Main& m = open_map();
    struct Case {
        const char* id;
        const char* trip;
        const char* rewards;
        std::vector<std::pair<const char*, const char*>> supplies;  // text, metal id
    };
    const Case cases[] = {
        {"seam",
         "Trip: 5m 00s.  Unlocks at level 1.",
         "Brings back: gold (60s of income), 1-2 gems, 10 copper ingots, 4 tin ingots.",
         {}},
        {"warrens",
         "Trip: 20m 00s.  Unlocks at level 5.",
         "Brings back: gold (240s of income), 3-5 gems, 15 iron ingots.",
         {{"15 bronze", "bronze"}}},
        {"halls",
         "Trip: 1h 00m.  Unlocks at level 10.",
         "Brings back: gold (720s of income), 6-10 gems, 10 titanium ingots.",
         {{"20 steel", "steel"}}},
        {"roost",
         "Trip: 4h 00m.  Unlocks at level 18.",
         "Brings back: gold (2400s of income), 18-30 gems, 15 mithril ingots, 5 adamant ingots, "
         "50% chance of a runestone.",
         {{"20 titanium", "titanium"}}},
        {"root",
         "Trip: 8h 00m.  Unlocks at level 25.",
         "Brings back: gold (4800s of income), 40-60 gems, 1-2 runestones.",
         {{"20 mithril", "mithril"}, {"20 adamant", "adamant"}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.id);
        m._map_sel = k.id;
        // The choice was written straight to the field, so the card shows the new site only after
        // this.
        m._rebuild_list();
        Panel* c = card();
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->look()->border->r, C_GOLD.r);
        EXPECT_EQ(c->look()->border_w, 2);
        const ExpeditionDef& e = exp(k.id);
        // The description is a string view, which need not end in a zero byte, so its length goes
        // along.
        EXPECT_NE(find_label(c, QString::fromUtf8(e.desc.data(), e.desc.size())), nullptr);
        EXPECT_NE(find_label(c, QString::fromUtf8(k.trip)), nullptr);
        EXPECT_NE(find_label(c, QString::fromUtf8(k.rewards)), nullptr);
        EXPECT_NE(find_label(c, QStringLiteral("Supplies:")), nullptr);
        const auto chips = c->findChildren<IngotChip*>();
        ASSERT_EQ(chips.size(), static_cast<qsizetype>(k.supplies.size()));
        // Chips and supply texts are compared index by index, so the chips must follow the order
        // in which the supplies are listed.
        for (size_t i = 0; i < k.supplies.size(); ++i) {
            Label* l = find_label(c, QString::fromUtf8(k.supplies[i].first));
            ASSERT_NE(l, nullptr) << k.supplies[i].first;
            const Rgba metal = game.metal(k.supplies[i].second).color;
            EXPECT_EQ(l->color().r, metal.r);
            EXPECT_EQ(chips[static_cast<qsizetype>(i)]->side(), 24);
            EXPECT_EQ(chips[static_cast<qsizetype>(i)]->color().g, metal.g);
        }
        EXPECT_NE(find_label(c, QStringLiteral("Crew 0/3 out")), nullptr);
    }
}

TEST_F(MapTabTest, TheSuppliesLineShowsWhatThePlayerHolds) {
    game.level = 30;
    game.ingots["bronze"] = 14;
    game.ingots["mithril"] = 3;
    Main& m = open_map();
    m._map_sel = "warrens";
    m._rebuild_list();
    Label* held = find_label(card(), QStringLiteral("(have 14)"));
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->color().r, C_MUTED.r);
    // It follows the hold at the next refresh.
    game.ingots["bronze"] = 15;
    // Twelve frames are 0.2 seconds of play, enough for the rows to refresh without a rebuild.
    // That is why the held label can still be read afterwards.
    frames(12, 1.0 / 60);
    EXPECT_EQ(held->text(), QStringLiteral("(have 15)"));

    // One for each metal asked for, in the line's order.
    m._map_sel = "root";
    m._rebuild_list();
    QStringList texts;
    for (Label* l : card()->findChildren<Label*>())
        if (l->text().startsWith(QStringLiteral("(have"))) texts << l->text();
    // Root asks for mithril, then adamant. A metal the player has none of still gets its count, as
    // (have 0).
    EXPECT_EQ(texts, (QStringList{"(have 3)", "(have 0)"}));
}

TEST_F(MapTabTest, ARefusedSendShowsOnTheButtonWithTheSoundOff) {
    game.level = 5;
    game.gold = 1000;
    // One short of the 15 the warrens need. Level and gold suffice, so the ingots alone refuse the
    // crew.
    game.ingots["bronze"] = 14;
    game.settings["sound"] = false;
    Main& m = open_map();
    m._map_sel = "warrens";
    m._rebuild_list();
    settle();
    look();
    Button* b = action();
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(b->text(), QStringLiteral("SEND CREW"));
    bring_into_view(b);
    // Taken before the click, to compare with the button during the refusal and after it.
    const QImage calm = b->grab().toImage();
    click(b);
    EXPECT_TRUE(game.expeditions.empty());
    EXPECT_TRUE(sounds.plays.empty()) << "the sound is off";
    // Starts at 1 and falls to 0 over REFUSAL_MS. The card isn't rebuilt by a refused send, so b
    // stays valid throughout.
    EXPECT_DOUBLE_EQ(b->refusal(), 1);
    advance_ms(60);
    EXPECT_NE(b->grab().toImage(), calm) << "the refusal shows";
    // Counted on top of the 60 ms already passed, so the refusal is certainly over.
    advance_ms(Button::REFUSAL_MS);
    EXPECT_DOUBLE_EQ(b->refusal(), 0);
    EXPECT_EQ(b->grab().toImage(), calm) << "and then it is over";
}

// With no producers the income counts as 1 gold a second, so the prices here equal the seconds of
// income asked for: 20, 60 and 120. Roost and root ask for no gold and must not show a line saying
// 0 gold.
TEST_F(MapTabTest, SupplyGoldCountsIncomeAsAtLeastOnePerSecond) {
    game.level = 30;
    Main& m = open_map();
    const std::pair<const char*, const char*> cases[] = {{"seam", "20 gold"},
                                                         {"warrens", "60 gold"},
                                                         {"halls", "120 gold"},
                                                         {"roost", ""},
                                                         {"root", ""}};
    for (const auto& [id, text] : cases) {
        m._map_sel = id;
        m._rebuild_list();
        if (*text) {
            EXPECT_NE(find_label(card(), QString::fromUtf8(text)), nullptr) << id;
        } else {
            for (Label* l : card()->findChildren<Label*>())
                EXPECT_FALSE(l->text().endsWith(QStringLiteral(" gold"))) << id;
        }
        EXPECT_EQ(find_label(card(), QStringLiteral("0 gold")), nullptr) << id;
    }
    // With an income the gold follows it, without a rebuild.
    game.owned["prospector"] = 10;
    m._map_sel = "seam";
    m._rebuild_list();
    const QString want =
        QString::fromStdString(Fmt::num(game.expedition_supply_gold(exp("seam"))) + " gold");
    EXPECT_NE(find_label(card(), want), nullptr);
    EXPECT_GT(game.expedition_supply_gold(exp("seam")), 20);
}

// Follows one crew through the whole trip: sent, halfway, pressed too early, home by the clock,
// announced by the game and collected. The gold goes from 100 to 80 and ends at 140.
TEST_F(MapTabTest, SendingAndCollectingThroughTheCard) {
    // With nothing left to unlock, no achievement adds gems or puts its toast behind the ones
    // checked here.
    unlock_all_achievements();
    game.gold = 100;
    Main& m = open_map();
    Button* b = action();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->text(), QStringLiteral("SEND CREW"));
    ASSERT_TRUE(b->normal_look()->border.has_value());
    EXPECT_EQ(b->normal_look()->border->r, C_GOLD.r);
    EXPECT_NE(find_label(card(), QStringLiteral("Crew 0/1 out")), nullptr);
    Bar* bar = card()->findChild<Bar*>();
    EXPECT_TRUE(bar->isHidden());
    bring_into_view(b);
    const int scroll = m.list_scroll()->verticalScrollBar()->value();

    click(b);

    EXPECT_DOUBLE_EQ(game.gold, 80);
    ASSERT_EQ(game.expeditions.size(), 1u);
    // A shared copy, so the run can still be read whatever the game does with its own list.
    const auto run = game.expeditions[0];
    EXPECT_EQ(run->end, static_cast<int64_t>(host.now) + 300);
    EXPECT_EQ(sounds.plays.back().name, "buy");
    EXPECT_FLOAT_EQ(sounds.plays.back().gain, 1.0f);
    EXPECT_FLOAT_EQ(sounds.plays.back().pitch, 1.0f);
    EXPECT_EQ(toast_texts().back(), QStringLiteral("Your crew sets off for the Old Copper Seam."));
    EXPECT_EQ(m._map_sel, "seam");
    EXPECT_EQ(m.list_scroll()->verticalScrollBar()->value(), scroll);
    // Sending rebuilt the list, so the button and then the bar are fetched again.
    b = action();
    EXPECT_EQ(b->text(), QStringLiteral("Back in 5m 00s"));
    EXPECT_FALSE(b->normal_look()->border.has_value());
    EXPECT_NE(find_label(card(), QStringLiteral("Crew 1/1 out")), nullptr);
    bar = card()->findChild<Bar*>();
    EXPECT_FALSE(bar->isHidden());
    EXPECT_DOUBLE_EQ(bar->value(), 0);
    EXPECT_EQ(map()->site_look(exp("seam")).state, MapView::SiteState::out);

    // Halfway: the card follows the clock at the next refresh, without a rebuild.
    host.now += 150;
    frames(12, 1.0 / 60);
    EXPECT_EQ(action(), b);
    EXPECT_EQ(b->text(), QStringLiteral("Back in 2m 30s"));
    EXPECT_NEAR(bar->value(), 50, 1e-9);
    EXPECT_NEAR(map()->site_look(exp("seam")).arc, 0.5, 1e-9);

    // Pressed before the crew is back: refused.
    bring_into_view(b);
    look();
    click(b);
    EXPECT_EQ(sounds.plays.back().name, "nope");
    EXPECT_EQ(game.expeditions.size(), 1u);
    EXPECT_DOUBLE_EQ(game.gold, 80);

    // Back: the button turns to COLLECT at a refresh, before the model's check announces it.
    host.now += 150;
    m._refresh_rows();
    EXPECT_EQ(b->text(), QStringLiteral("COLLECT"));
    ASSERT_TRUE(b->normal_look()->border.has_value());
    EXPECT_EQ(b->normal_look()->border->g, C_GEM.g);
    EXPECT_EQ(map()->site_look(exp("seam")).state, MapView::SiteState::back);
    EXPECT_FALSE(run->back);
    // Seventy frames are about 1.17 seconds, enough to reach the check whatever part of its second
    // had gone by.
    frames(70, 1.0 / 60);  // the one-second check announces the return and rebuilds the tab
    EXPECT_TRUE(run->back);
    EXPECT_EQ(toast_texts().back(),
              QStringLiteral("Old Copper Seam: your crew is back! Collect on the MAP."));
    EXPECT_EQ(m._map_sel, "seam");
    EXPECT_NE(find_label(card(), QStringLiteral("Crew 1/1 out")), nullptr)
        << "a crew back counts until it is collected";

    const int64_t gems = game.gems;
    b = action();
    EXPECT_EQ(b->text(), QStringLiteral("COLLECT"));
    bring_into_view(b);
    look();
    click(b);
    EXPECT_TRUE(game.expeditions.empty());
    // The seam brings 60 seconds of income, which without producers is 60 gold on top of the 80
    // left.
    EXPECT_DOUBLE_EQ(game.gold, 80 + 60);
    EXPECT_EQ(game.ingots_of("copper"), 10);
    EXPECT_EQ(game.ingots_of("tin"), 4);
    const int64_t got = game.gems - gems;
    // The seam gives 1 or 2 gems by chance, so both pass here, and the toast below must name the
    // number that arrived.
    EXPECT_TRUE(got == 1 || got == 2) << got;
    EXPECT_EQ(sounds.plays.back().name, "prestige");
    EXPECT_FLOAT_EQ(sounds.plays.back().gain, gain(-2));
    EXPECT_FLOAT_EQ(sounds.plays.back().pitch, 1.2f);
    EXPECT_EQ(
        toast_texts().back(),
        QStringLiteral("Old Copper Seam: +60 gold, +%1 gems, +10 copper ingots, +4 tin ingots")
            .arg(got));
    EXPECT_EQ(action()->text(), QStringLiteral("SEND CREW"));
    EXPECT_NE(find_label(card(), QStringLiteral("Crew 0/1 out")), nullptr);
}

// Each case fails one condition and meets the others: 19 gold of 20, level 1 of 5, the only crew
// away, or 14 bronze of 15. The button names the level or the crews as the reason, but for short
// supplies it still says SEND CREW.
TEST_F(MapTabTest, RefusedSendsPlayNopeAndChangeNothing) {
    struct Case {
        const char* why;
        int64_t level;
        double gold;
        const char* site;
        bool other_crew_out;
        const char* button;
    };
    const Case cases[] = {
        {"gold short", 1, 19, "seam", false, "SEND CREW"},
        {"level too low", 1, 1000, "warrens", false, "Reach level 5"},
        {"every crew out", 5, 1000, "warrens", true, "All crews are out"},
        {"ingots short", 5, 1000, "warrens", false, "SEND CREW"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.why);
        game.level = k.level;
        game.gold = k.gold;
        game.ingots["bronze"] = std::string_view(k.why) == "ingots short" ? 14 : 15;
        // The game lives on from case to case, so a crew added for one must be taken out before
        // the next.
        game.expeditions.clear();
        if (k.other_crew_out) add_run("seam", 100);
        Main& m = open_map();
        m._map_sel = k.site;
        m._rebuild_list();
        Button* b = action();
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->text(), QString::fromUtf8(k.button));
        EXPECT_FALSE(b->normal_look()->border.has_value()) << "the plain look";
        // One run where the other crew is away and none elsewhere; either way the click must add
        // nothing.
        const size_t runs = game.expeditions.size();
        bring_into_view(b);
        look();
        click(b);
        EXPECT_EQ(game.gold, k.gold);
        EXPECT_EQ(game.expeditions.size(), runs);
        EXPECT_EQ(game.ingots_of("bronze"), std::string_view(k.why) == "ingots short" ? 14 : 15);
        EXPECT_EQ(sounds.plays.back().name, "nope");
        EXPECT_FALSE(screen->toast_showing());
        // Closes the screen so that the next case builds the tab from its own level and supplies.
        screen.reset();
        settle();
    }
}

// The seam's crew has finished its trip but is not collected, so it still takes one of the two
// places at level 12. The count belongs to the player, not the site, and shows even on the locked
// roost.
TEST_F(MapTabTest, CrewCountShowsOnEveryCard) {
    game.level = 12;
    add_run("seam", 0);
    Main& m = open_map();
    for (const char* id : {"seam", "warrens", "halls", "roost"}) {
        m._map_sel = id;
        m._rebuild_list();
        EXPECT_NE(find_label(card(), QStringLiteral("Crew 1/2 out")), nullptr) << id;
    }
}

// The rebuild comes from the game's announcement, not from a press: the crew returns from the
// warrens while the card shows the halls, and the choice must stay on the halls.
TEST_F(MapTabTest, AReturnWhileTheTabIsOpenRebuildsItKeepingTheChoice) {
    game.level = 12;
    add_run("warrens", 1);
    Main& m = open_map();
    m._map_sel = "halls";
    m._rebuild_list();
    QPointer<MapView> before = map();
    host.now += 2;
    // Over a second of play, so that the game's one-second check runs and finds the crew home.
    frames(70, 1.0 / 60);
    settle();
    EXPECT_TRUE(before.isNull());
    EXPECT_EQ(map()->selected(), "halls");
    EXPECT_NE(find_label(card(), QStringLiteral("Sunken Halls")), nullptr);
    EXPECT_EQ(map()->site_look(exp("warrens")).state, MapView::SiteState::back);
}

// ---- pictures ---------------------------------------------------------------------------------

using MapScreenshotTest = MapTabTest;

// Three pictures: the tab from the top with both crews marked, the card of the site whose crew is
// away, and the card of the site whose crew is back.
TEST_F(MapScreenshotTest, MidGameWithACrewOutAndOneBack) {
    game.gold = 2.4e6;
    game.gems = 312;
    game.runestones = 3;
    game.level = 14;
    game.xp = Game::xp_for_level(14) * 0.4;
    game.owned["prospector"] = 45;
    game.owned["copper_mine"] = 30;
    game.owned["smelter"] = 12;
    game.ingots["bronze"] = 60;
    game.ingots["steel"] = 8;
    // Sets the flag through the shared pointer, so this crew counts as already announced.
    add_run("seam", 0)->back = true;
    // 720 of 1200 seconds left: the trip is 40 percent done, with 12 minutes to go.
    add_run("warrens", 1200 * 0.6);
    Main& m = open();
    m._set_tab(Main::MAP);
    m._map_sel = "warrens";
    m._rebuild_list();
    frames(12, 1.0 / 60);
    shoot("map_crews.png");
    // Scrolls to the very bottom, where the card lies below the map.
    m.list_scroll()->verticalScrollBar()->setValue(m.list_scroll()->verticalScrollBar()->maximum());
    frames(2, 1.0 / 60);
    shoot("map_card_out.png");
    m._map_sel = "seam";
    m._rebuild_list();
    frames(2, 1.0 / 60);
    shoot("map_card_back.png");
}

}  // namespace
}  // namespace brassvale::testing

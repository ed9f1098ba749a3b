// Presses on the anvil stage: which count, and whether they strike or catch the event sprite.

#include <QMouseEvent>
#include <QPointingDevice>
#include <QTest>
#include <QWindow>
#include <memory>
#include <vector>

#include "fmt/fmt.h"
#include "screen/support/anvil_stage_fixture.h"

namespace brassvale::testing::anvil {
namespace {

TEST_F(AnvilStageTest, LeftPressStrikesAndStartsTheTally) {
    const double before = game.gold;
    press(200, 150);
    EXPECT_EQ(taps(), 1);
    EXPECT_GT(game.gold, before);
    EXPECT_EQ(stage->tally_text().toStdString(), "+" + Fmt::num(game.gold - before));
    ASSERT_TRUE(stage->last_press().has_value());
    EXPECT_NEAR(stage->last_press()->x(), 200, 1e-9);
    EXPECT_NEAR(stage->last_press()->y(), 150, 1e-9);
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].name, "clink");
}

TEST_F(AnvilStageTest, OtherButtonsDoNothing) {
    for (Qt::MouseButton b : {Qt::RightButton, Qt::MiddleButton})
        press(200, 150, b);
    EXPECT_EQ(taps(), 0);
    EXPECT_TRUE(stage->tally_text().isEmpty());
    EXPECT_FALSE(stage->last_press().has_value());
    EXPECT_TRUE(plays.empty());
}

TEST_F(AnvilStageTest, ATouchStrikesOnceEvenWithTheMousePressMadeFromIt) {
    const std::unique_ptr<QPointingDevice> device(QTest::createTouchDevice());
    QPointingDevice* screen = device.get();
    QTest::touchEvent(stage.get(), screen).press(0, px(300, 120));
    QTest::touchEvent(stage.get(), screen).release(0, px(300, 120));
    EXPECT_EQ(taps(), 1);
    ASSERT_TRUE(stage->last_press().has_value());
    EXPECT_NEAR(stage->last_press()->x(), 300, 1e-9);

    // The mouse press that the platform or Qt may make from the same touch.
    QMouseEvent echo(QEvent::MouseButtonPress, QPointF(px(300, 120)), QPointF(px(300, 120)),
                     QPointF(px(300, 120)), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier,
                     Qt::MouseEventSynthesizedByQt, screen);
    QApplication::sendEvent(stage.get(), &echo);
    EXPECT_EQ(taps(), 1);
}

// A mouse event at a point of the stage, in units.
struct Mouse {
    QEvent::Type type;
    Qt::MouseButton button = Qt::LeftButton;
    // Marked by Qt as the press that starts a double click; the double click follows it.
    bool starts_double_click = false;
    bool from_touch = false;
};

// A mouse event that may carry Qt's mark of a press that made a double click.
class StageMouseEvent : public QMouseEvent {
  public:
    StageMouseEvent(const Mouse& m, QPointF at, const QPointingDevice* device)
        : QMouseEvent(
              m.type, at, at, at, m.button,
              m.type == QEvent::MouseButtonRelease ? Qt::NoButton : m.button, Qt::NoModifier,
              m.from_touch ? Qt::MouseEventSynthesizedByQt : Qt::MouseEventNotSynthesized, device) {
        m_doubleClick = m.starts_double_click;
    }
};

struct ClickCase {
    const char* name;
    std::vector<Mouse> events;
    int64_t strikes;
};

constexpr QEvent::Type PRESS = QEvent::MouseButtonPress;
constexpr QEvent::Type RELEASE = QEvent::MouseButtonRelease;
constexpr QEvent::Type DOUBLE = QEvent::MouseButtonDblClick;

// However a platform reports a quick second press, it strikes once.
TEST_F(AnvilStageTest, EveryPhysicalPressOfADoubleClickStrikesOnce) {
    const std::unique_ptr<QPointingDevice> touch(QTest::createTouchDevice());
    const std::vector<ClickCase> cases = {
        // X11: the second press comes only as the double click.
        {"x11", {{PRESS}, {RELEASE}, {DOUBLE}, {RELEASE}}, 2},
        // The second press marked as starting the double click, then the double click.
        {"marked press",
         {{PRESS}, {RELEASE}, {PRESS, Qt::LeftButton, true}, {DOUBLE}, {RELEASE}},
         2},
        // An unmarked press and the double click while the button is still down.
        {"press and double click", {{PRESS}, {RELEASE}, {PRESS}, {DOUBLE}, {RELEASE}}, 2},
        {"right button",
         {{PRESS, Qt::RightButton},
          {RELEASE, Qt::RightButton},
          {DOUBLE, Qt::RightButton},
          {RELEASE, Qt::RightButton}},
         0},
        // Made from a touch, which has struck already as a touch.
        {"from touch",
         {{PRESS, Qt::LeftButton, false, true},
          {RELEASE, Qt::LeftButton, false, true},
          {DOUBLE, Qt::LeftButton, false, true},
          {RELEASE, Qt::LeftButton, false, true}},
         0},
    };
    for (const ClickCase& c : cases) {
        const int64_t before = taps();
        for (const Mouse& m : c.events) {
            StageMouseEvent e(
                m, QPointF(px(300, 150)),
                m.from_touch ? touch.get() : QPointingDevice::primaryPointingDevice());
            QApplication::sendEvent(stage.get(), &e);
        }
        EXPECT_EQ(taps() - before, c.strikes) << c.name;
    }
}

// Twenty quick clicks through the window as Qt delivers them (every second press is the
// double click alone): twenty strikes.
TEST_F(AnvilStageTest, QuickClicksThroughTheWindowAllStrike) {
    QWindow* window = stage->windowHandle();
    ASSERT_NE(window, nullptr);
    for (int i = 0; i < 10; ++i)
        QTest::mouseDClick(window, Qt::LeftButton, {}, px(300, 150));
    EXPECT_EQ(taps(), 20);
    ASSERT_TRUE(stage->last_press().has_value());
    EXPECT_NEAR(stage->last_press()->x(), 300, 1);
}

TEST_F(AnvilStageTest, EveryFingerThatComesDownStrikes) {
    const std::unique_ptr<QPointingDevice> device(QTest::createTouchDevice());
    QPointingDevice* screen = device.get();
    QTest::touchEvent(stage.get(), screen).press(0, px(100, 100));
    QTest::touchEvent(stage.get(), screen).stationary(0).press(1, px(500, 100));
    QTest::touchEvent(stage.get(), screen).move(0, px(110, 100)).stationary(1);
    QTest::touchEvent(stage.get(), screen).release(0, px(110, 100)).release(1, px(500, 100));
    EXPECT_EQ(taps(), 2);
}

// The sprite's box grown by 16 units on every side catches; just past that, the press strikes.
TEST_F(AnvilStageTest, APressOnTheDriftingSpriteCatchesTheEvent) {
    start_gem_vein();
    run_ms(4500);  // half way across
    const QRectF box = stage->sprite().rect();
    ASSERT_TRUE(stage->sprite().visible());
    ASSERT_GT(box.left() - 15, 0);
    plays.clear();
    const int64_t gems = game.gems;
    press(box.left() - 15, box.center().y());

    EXPECT_EQ(taps(), 0);
    EXPECT_TRUE(game.pending_event.empty());
    EXPECT_GT(game.gems, gems);
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].name, "prestige");
    EXPECT_NEAR(plays[0].volume_db, -2, 1e-4);
    EXPECT_NEAR(plays[0].pitch, 1.5, 1e-6);
    const auto texts = floats();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text.toStdString(), "+" + std::to_string(game.gems - gems) + " gems");
    EXPECT_EQ(texts[0].color, qcolor(C_GEM));
    // Caught: it pops instead of vanishing, and is no longer marked once the catch is done.
    EXPECT_TRUE(stage->sprite().popping());
    EXPECT_FALSE(stage->sprite_marked_popping());
    EXPECT_TRUE(stage->sprite().visible());
}

TEST_F(AnvilStageTest, APressJustOutsideTheSpritesMarginStrikes) {
    start_gem_vein();
    run_ms(4500);
    const QRectF box = stage->sprite().rect();
    press(box.center().x(), box.bottom() + 17.5);
    EXPECT_EQ(taps(), 1);
    EXPECT_EQ(game.pending_event, "gemvein");
    EXPECT_FALSE(stage->sprite().popping());
}

TEST_F(AnvilStageTest, APressOnTheSpriteWithNothingPendingStrikes) {
    start_gem_vein();
    run_ms(4500);
    game.pending_event.clear();  // slipped away in the model, sprite still on screen
    const QRectF box = stage->sprite().rect();
    press(box.center().x(), box.center().y());
    EXPECT_EQ(taps(), 1);
    EXPECT_TRUE(stage->sprite().visible());
    EXPECT_FALSE(stage->sprite().popping());
}

}  // namespace
}  // namespace brassvale::testing::anvil

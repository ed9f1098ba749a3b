// Presses on the anvil stage: which count, and whether they strike or catch the event sprite.

#include <QMouseEvent>
#include <QPointingDevice>
#include <QTest>
#include <memory>

#include "anvil_stage_fixture.h"
#include "fmt/fmt.h"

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

// Qt delivers a double click as press, release, press, double click, release.
TEST_F(AnvilStageTest, ADoubleClickIsTwoStrikes) {
    press(300, 150);
    QTest::mousePress(stage.get(), Qt::LeftButton, {}, px(300, 150));
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(px(300, 150)), QPointF(px(300, 150)),
                    QPointF(px(300, 150)), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(stage.get(), &dbl);
    QTest::mouseRelease(stage.get(), Qt::LeftButton, {}, px(300, 150));
    EXPECT_EQ(taps(), 2);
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

// The goal line along the bottom of the stage.

#include "screen/support/anvil_stage_fixture.h"

namespace brassvale::testing::anvil {
namespace {

TEST_F(AnvilStageTest, TheHintLastsFourteenStrikesThenTheNextGoalShows) {
    const std::string hint = "Tap the anvil as the ring meets its rim!";
    EXPECT_EQ(stage->goal_text().toStdString(), hint);
    // Progress is counted in fifteenths, so the fourteenth strike still shows the hint, at 14/15
    // or about 0.933.
    for (int i = 1; i <= 14; ++i) {
        press(300, 150);
        stage->_update_goal();
        ASSERT_EQ(stage->goal_text().toStdString(), hint);
        ASSERT_NEAR(stage->goal_progress(), i / 15.0, 1e-12);
    }
    // The fifteenth strike fills the count, so the refresh after it hands the line over to the
    // game's own goal.
    press(300, 150);
    EXPECT_EQ(stage->goal_text().toStdString(), hint);  // until the next refresh
    stage->_update_goal();
    const Goal g = game.next_goal();
    EXPECT_EQ(stage->goal_text().toStdString(), g.text);
    // Rules out a next goal that is itself the hint, which would satisfy the text comparison above
    // without any change.
    EXPECT_NE(g.text, hint);
    EXPECT_NEAR(stage->goal_progress(), g.progress, 1e-12);
}

TEST_F(AnvilStageTest, TheHammerShowsTheCurrentHammer) {
    EXPECT_EQ(stage->hammer_icon(), std::string(game.hammer().icon));
    game.hammers_owned = 3;
    stage->_update_hammer_sprite();
    EXPECT_EQ(stage->hammer_icon(), std::string(game.hammer().icon));
    // Owning three means index 2, as the table counts from 0; a fixed entry also catches
    // game.hammer() ignoring the new count.
    EXPECT_EQ(stage->hammer_icon(), std::string(Game::HAMMERS[2].icon));
}

}  // namespace
}  // namespace brassvale::testing::anvil

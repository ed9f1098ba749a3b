// Pictures of the anvil stage in play, over the forge background as the window shows it, compared
// with their references (screenshot.h).

#include <QDir>
#include <QPainter>
#include <QPixmap>

#include "screen/support/anvil_stage_fixture.h"
#include "screen/support/screenshot.h"

namespace brassvale::testing::anvil {
namespace {

// The forge background covering a 540 x 960 window, showing the band where the stage sits.
class Backdrop : public QWidget {
  public:
    Backdrop(const QPixmap* bg, QRect window_band) : bg_(bg), band_(window_band) {
        setFixedSize(540, window_band.height());
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), qcolor(C_BG));
        // Without a picture the plain background colour is all that shows.
        if (bg_ == nullptr) return;
        // Scaled to cover the whole 540 x 960 window, not just the band, then centred and moved up
        // by the band's top. A 1000 x 1000 picture becomes 960 x 960 and starts at x = -210, y =
        // -band top.
        const QSize cover = bg_->size().scaled(QSize(540, 960), Qt::KeepAspectRatioByExpanding);
        const QPoint at((540 - cover.width()) / 2, (960 - cover.height()) / 2 - band_.top());
        p.drawPixmap(QRect(at, cover), *bg_);
    }

  private:
    // Borrowed, so the pixmap must outlive this widget.
    const QPixmap* bg_;
    QRect band_;
};

class AnvilStageScreenshot : public AnvilStageTest {
  protected:
    void SetUp() override {
        AnvilStageTest::SetUp();
        // The stage's place in the window: 12 units in from the sides, under a 160-unit header.
        const int top = units.px(160);
        backdrop =
            std::make_unique<Backdrop>(icons.icon("bg_forge"), QRect(0, top, 540, units.px(300)));
        // Giving a widget a new parent hides it, hence the explicit show() below.
        stage->setParent(backdrop.get());
        stage->setGeometry(units.px(12), 0, 540 - 2 * units.px(12), units.px(300));
        backdrop->show();
        stage->show();
        stage->_update_goal();
        stage->tick(0);
    }
    void TearDown() override {
        // The stage goes first: as the backdrop's child it would be deleted along with it, and
        // then a second time by its own pointer.
        stage.reset();
        backdrop.reset();
        AnvilStageTest::TearDown();
    }

    void save(const char* name) {
        const QString dir = QStringLiteral(BRASSVALE_TEST_OUTPUT_DIR "/screenshots");
        ASSERT_TRUE(QDir().mkpath(dir));
        const QImage shot = backdrop->grab().toImage();
        ASSERT_FALSE(shot.isNull());
        // Saved before the comparison, so the picture is there to look at when it does not match.
        EXPECT_TRUE(shot.save(dir + "/" + name));
        expect_matches_reference(shot, name);
    }

    std::unique_ptr<Backdrop> backdrop;
};

TEST_F(AnvilStageScreenshot, AtRest) {
    game.strike_phase = 0.7;
    stage->tick(0);
    save("stage_rest.png");
}

TEST_F(AnvilStageScreenshot, ComboDuringHotIron) {
    game.hot_iron_t = 8.4;
    game.strike_phase = 0.97;
    for (int i = 0; i < 24; ++i)
        press(330, 150);
    // Set after the presses, so that no strike can overwrite the 70% left on the timer.
    game.combo_timer = game.combo_window() * 0.7;
    run_ms(40);
    driver.advance_ms(10);
    clock = 700;
    stage->tick(0.01);
    save("stage_combo_hot_iron.png");
}

TEST_F(AnvilStageScreenshot, GemVeinDrifting) {
    draws = {0.3};
    start_gem_vein();
    run_ms(2200);
    // Set after the run, and ticked by 0, so the ring stands exactly at this phase in the picture.
    game.strike_phase = 0.3;
    stage->tick(0);
    save("stage_gem_vein.png");
}

TEST_F(AnvilStageScreenshot, CritFloating) {
    game.global_tiers["lens"] = 40;
    game.combo = 6;
    press(380, 110);
    run_ms(120);
    save("stage_crit.png");
}

TEST_F(AnvilStageScreenshot, HammerMidSwing) {
    press(330, 150);
    // No time passes after the press, so the hammer is caught at the hit, before it swings back.
    stage->tick(0);
    save("stage_swing.png");
}

TEST_F(AnvilStageScreenshot, PerfectStrikeWithIngot) {
    game.ore["copper"] = 3;
    game.ore["tin"] = 1;
    game.strike_phase = 0.02;
    // In order: no crit, an ingot forged, the pitch. Phase 0.02 lies within half the 0.16 strike
    // window, so the strike is perfect.
    draws = {0.9, 0.0, 0.5};
    press(300, 140);
    run_ms(200);
    save("stage_perfect.png");
}

TEST_F(AnvilStageScreenshot, HotIronBanner) {
    game.hot_iron_t = game.hot_iron_duration();
    stage->_on_event_started("hot_iron");
    run_ms(900);
    save("stage_banner.png");
}

}  // namespace
}  // namespace brassvale::testing::anvil

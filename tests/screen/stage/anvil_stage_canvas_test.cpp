// The anvil stage inside a window, where its pieces that stand still are laid on the ring's
// canvas and a quiet frame copies the canvas into the window's buffer: what the window shows is
// what drawing every piece over the ring shows, and a frame in which nothing moves paints nothing.

#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <cmath>
#include <functional>

#include "screen/support/anvil_stage_fixture.h"
#include "screen/support/screenshot.h"

namespace brassvale::testing::anvil {
namespace {

class Window : public QWidget {
  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), QColor(40, 24, 16));
        p.fillRect(QRect(0, 0, width() / 2, height()), QColor(60, 30, 20));
    }
};

class PaintCount : public QObject {
  public:
    int paints = 0;

  protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++paints;
        return false;
    }
};

class AnvilStageCanvasTest : public AnvilStageTest {
  protected:
    void SetUp() override {
        AnvilStageTest::SetUp();
        window = std::make_unique<Window>();
        window->resize(WIDTH_PX + 20, HEIGHT_PX + 10);
        stage->setParent(window.get());
        stage->setGeometry(10, 5, WIDTH_PX, HEIGHT_PX);
        window->show();
        stage->show();
        stage->_update_goal();
        stage->installEventFilter(&count);
    }
    void TearDown() override {
        stage.reset();
        window.reset();
        AnvilStageTest::TearDown();
    }
    void frame() {
        driver.advance_ms(16);
        stage->tick(0.016);
        QCoreApplication::processEvents();
    }
    void settle() {
        run_ms(3000);
        frame();
        frame();
    }
    // Pixels where the window's buffer differs from the window painted afresh with every piece
    // drawn over the ring.
    int differing() {
        const QImage shown = window->screen()->grabWindow(window->winId()).toImage();
        stage->set_still_pieces_on_canvas(false);
        const QImage drawn = window->grab().toImage();
        stage->set_still_pieces_on_canvas(true);
        if (shown.size() != drawn.size()) return -1;
        int differ = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                if (shown.pixel(x, y) != drawn.pixel(x, y)) ++differ;
        return differ;
    }
    // As differing(), against the window painted with a canvas started again from nothing: the
    // stage moved off its place and back forgets its backdrop.
    int differing_from_fresh() {
        const QImage shown = window->screen()->grabWindow(window->winId()).toImage();
        const QPoint place = stage->pos();
        stage->move(place + QPoint(1, 0));
        stage->move(place);
        const QImage drawn = window->grab().toImage();
        if (shown.size() != drawn.size()) return -1;
        return pixels_differing(shown, drawn);
    }
    std::unique_ptr<Window> window;
    PaintCount count;
    static constexpr int NARROW_PX = 400;
};

TEST_F(AnvilStageCanvasTest, QuietFramesCopyTheCanvasWithTheStillPiecesOnIt) {
    ASSERT_NE(window->screen(), nullptr);
    game.strike_phase = 0.6;
    settle();
    const AnvilStage::OnCanvas on = stage->on_canvas();
    EXPECT_TRUE(on.anvil);
    EXPECT_TRUE(on.hammer);
    EXPECT_TRUE(on.goal);
    const int copies = stage->canvas_copies();
    const int composed = stage->ring_canvas().covers_composed();
    for (int i = 0; i < 30; ++i) {
        game.strike_phase = std::fmod(game.strike_phase + 0.027, 1.0);
        frame();
    }
    EXPECT_GT(stage->canvas_copies(), copies + 30) << "every rectangle of every frame";
    // The rim turned to its perfect look and back on the way: the pictures were laid on each
    // look again, nothing else.
    EXPECT_LE(stage->ring_canvas().covers_composed(), composed + 4);
    EXPECT_EQ(differing(), 0);
}

TEST_F(AnvilStageCanvasTest, StrikesTakeTheStillPiecesOffTheCanvasAndBack) {
    ASSERT_NE(window->screen(), nullptr);
    game.strike_phase = 0.6;
    settle();
    for (int i = 0; i < 60; ++i) {
        game.strike_phase = std::fmod(game.strike_phase + 0.021, 1.0);
        if (i % 20 == 3) press(330, 150);
        frame();
        if (i % 20 == 4) {
            EXPECT_FALSE(stage->on_canvas().anvil) << "squashing under the glow";
        }
        ASSERT_EQ(differing(), 0) << "frame " << i;
    }
    run_ms(3000);
    frame();
    EXPECT_TRUE(stage->on_canvas().hammer);
    // A new goal line is laid on the canvas too.
    game.stats["taps"] = 5;
    stage->_update_goal();
    frame();
    EXPECT_TRUE(stage->on_canvas().goal);
    EXPECT_EQ(differing(), 0);
}

TEST_F(AnvilStageCanvasTest, AFrameInWhichNothingMovesPaintsNothing) {
    game.strike_phase = 0.6;
    settle();
    count.paints = 0;
    frame();  // the same phase: the ring stands where it was painted
    frame();
    EXPECT_EQ(count.paints, 0);
    game.strike_phase = 0.62;
    frame();
    EXPECT_EQ(count.paints, 1);
}

// On a quiet frame the ring is laid straight into the window's buffer, and only its pixels are
// touched there: as it closes in, turns perfect, starts again inside the rim, fades out and
// comes back outside, on a stage as wide as a phone's, a narrower one the ring reaches past and
// a landscape one, the window shows what painting it afresh shows.
TEST_F(AnvilStageCanvasTest, TheRingLaidStraightIntoTheWindowLeavesNothingBehind) {
    ASSERT_NE(window->screen(), nullptr);
    for (const int width : {WIDTH_PX, NARROW_PX, 900}) {
        SCOPED_TRACE(width);
        window->resize(width + 20, HEIGHT_PX + 10);
        stage->setGeometry(10, 5, width, HEIGHT_PX);
        game.strike_phase = 0.6;
        settle();
        const int straight = stage->rings_into_window();
        for (int i = 1; i <= 96; ++i) {
            game.strike_phase = std::fmod(0.6 + 0.013 * i, 1.0);
            frame();
            if (i % 16 == 0) {
                ASSERT_EQ(differing(), 0) << "frame " << i;
            }
        }
        EXPECT_GT(stage->rings_into_window(), straight + 60);
    }
}

// Quiet frames lay the ring into the window's buffer alone and leave the canvas behind; a frame
// that paints over the canvas then (a strike, or the whole stage asked for) finds it caught up:
// the window shows what painting it afresh shows, though no look at it came between the quiet
// frames and that frame.
TEST_F(AnvilStageCanvasTest, AFrameAfterQuietFramesPaintsTheCanvasCaughtUp) {
    ASSERT_NE(window->screen(), nullptr);
    struct Case {
        const char* name;
        std::function<void()> interrupt;
    };
    const Case cases[] = {
        {"a strike", [&] { press(330, 150); }},
        {"the whole stage asked for", [&] { stage->update(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game.strike_phase = 0.6;
        settle();
        const int straight = stage->rings_into_window();
        for (int i = 0; i < 12; ++i) {
            game.strike_phase = std::fmod(game.strike_phase + 0.017, 1.0);
            frame();
        }
        EXPECT_GE(stage->rings_into_window(), straight + 10);
        EXPECT_TRUE(stage->ring_canvas().canvas_behind());
        c.interrupt();
        game.strike_phase = std::fmod(game.strike_phase + 0.017, 1.0);
        frame();
        EXPECT_FALSE(stage->ring_canvas().canvas_behind());
        ASSERT_EQ(differing_from_fresh(), 0);
        // The combo let go, so that its readout does not cover the next quiet frames.
        game.combo = 0;
        run_ms(3000);
        frame();
    }
}

}  // namespace
}  // namespace brassvale::testing::anvil

// The toast line: the fade sequence, the queue of three and the shorter hold when others wait.

#include <QPaintEvent>
#include <map>

#include "screen/support/main_fixture.h"

namespace brassvale::testing {
namespace {

// Counts the paint events a widget gets.
class PaintCount : public QObject {
  public:
    int paints = 0;

  protected:
    bool eventFilter(QObject*, QEvent* e) override {
        paints += e->type() == QEvent::Paint;
        return false;
    }
};

class MainToastTest : public MainFixture {
  protected:
    // Moves animation time on in 10 ms steps, painting what asked to be painted after each, as
    // the event loop would between frames.
    void run_ms(int ms) {
        for (int t = 0; t < ms; t += 10) {
            driver.advance_ms(10);
            settle();
        }
    }

    struct Shown {
        QString text;
        int first_ms = -1;  // first sample with the text visible
        int last_ms = -1;   // last such sample
        int opaque_ms = 0;  // time at full opacity: the hold
    };

    // Samples the toast every 10 ms for ms milliseconds and sums up each message's showing.
    std::vector<Shown> watch(int ms) {
        std::vector<Shown> out;
        for (int t = 0; t <= ms; t += 10) {
            ToastView* v = screen->toast_view();
            if (v->isVisible() && v->alpha() > 0) {
                if (out.empty() || out.back().text != v->message())
                    out.push_back({v->message(), t, t, 0});
                out.back().last_ms = t;
                if (v->alpha() >= 0.999) out.back().opaque_ms += 10;
            }
            driver.advance_ms(10);
        }
        return out;
    }
};

TEST_F(MainToastTest, OneToastFadesInHoldsAndFadesOut) {
    Main& m = open();
    m.show_toast(QStringLiteral("Hello"));
    EXPECT_TRUE(m.toast_showing());
    EXPECT_EQ(m.toast_view()->message(), "Hello");
    EXPECT_DOUBLE_EQ(m.toast_view()->alpha(), 0);
    advance_ms(60);
    EXPECT_NEAR(m.toast_view()->alpha(), 0.5, 0.01);
    const auto shown = watch(2500);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NEAR(shown[0].opaque_ms, Main::TOAST_HOLD_MS, 20);
    // 2.12 s in all from the first call.
    EXPECT_NEAR(60 + shown[0].last_ms, 2120, 20);
    EXPECT_FALSE(m.toast_showing());
    EXPECT_TRUE(m._toast_queue.empty());
}

TEST_F(MainToastTest, SixToastsInOneFrameKeepTheFirstAndTheLastThree) {
    Main& m = open();
    for (int i = 1; i <= 6; ++i)
        m.show_toast(QString::number(i));
    // The second and third were dropped from the queue of three.
    ASSERT_EQ(m._toast_queue.size(), 3u);
    EXPECT_EQ(m._toast_queue[0], "4");
    EXPECT_EQ(m._toast_queue[1], "5");
    EXPECT_EQ(m._toast_queue[2], "6");
    const auto shown = watch(8000);
    ASSERT_EQ(shown.size(), 4u);
    const QString texts[] = {"1", "4", "5", "6"};
    // The first started with an empty queue; the fourth and fifth had others behind them.
    const int holds[] = {1700, 1100, 1100, 1700};
    const int totals[] = {2120, 1520, 1520, 2120};
    int start = 0;
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(shown[i].text, texts[i]);
        EXPECT_NEAR(shown[i].opaque_ms, holds[i], 20) << i;
        EXPECT_NEAR(shown[i].first_ms, start, 20) << i;
        start += totals[i];
    }
    EXPECT_TRUE(m._toast_queue.empty());
    EXPECT_FALSE(m.toast_showing());
}

TEST_F(MainToastTest, ModelToastsAndAnnouncementsReachTheToastLine) {
    Main& m = open();
    struct Case {
        std::function<void()> fire;
        QString text;
        const char* sound;  // "" for none
    };
    const Case cases[] = {
        {[&] { game.toast.fire("Caravan caught!"); }, "Caravan caught!", ""},
        {[&] { game.achievement_unlocked.fire("Warming Up"); },
         "Achievement: Warming Up  (+2% income, +5 gems)", "prestige"},
        {[&] { game.level_up.fire(5); }, "Level 5!  +1 skill point", "prestige"},
        {[&] { game.expedition_returned.fire("Copper Seam"); },
         "Copper Seam: your crew is back! Collect on the MAP.", "prestige"},
    };
    for (const Case& c : cases) {
        sounds.plays.clear();
        c.fire();
        EXPECT_EQ(m.toast_view()->message(), c.text);
        EXPECT_EQ(count_sound("prestige"), std::string(c.sound) == "prestige" ? 1 : 0);
        advance_ms(2200);
    }
}

TEST_F(MainToastTest, AHoldingToastIsNotPaintedAgainAndOneShowingDrawsItsPictureOnce) {
    Main& m = open();
    ToastView* v = m.toast_view();
    PaintCount count;
    v->installEventFilter(&count);
    const int pictures = v->pictures();
    m.show_toast(QStringLiteral("Hello"));
    run_ms(Main::TOAST_FADE_IN_MS + 40);
    ASSERT_DOUBLE_EQ(v->alpha(), 1.0);
    const int faded_in = count.paints;
    EXPECT_GT(faded_in, 3);  // the fade is drawn step by step
    run_ms(1000);
    EXPECT_EQ(count.paints, faded_in);  // the hold changes nothing on the screen
    run_ms(Main::TOAST_HOLD_MS + Main::TOAST_FADE_OUT_MS);
    EXPECT_FALSE(m.toast_showing());
    EXPECT_GT(count.paints, faded_in);  // the fade out is drawn
    EXPECT_EQ(v->pictures(), pictures + 1);
    // A new message is drawn anew.
    m.show_toast(QStringLiteral("Another"));
    run_ms(200);
    EXPECT_EQ(v->pictures(), pictures + 2);
}

TEST_F(MainToastTest, AnUnseenWindowPaintsNothingAndShowsTheToastWhenSeenAgain) {
    Main& m = open();
    ToastView* v = m.toast_view();
    PaintCount count;
    v->installEventFilter(&count);
    m.set_seen(false);
    m.show_toast(QStringLiteral("Hello"));
    run_ms(Main::TOAST_FADE_IN_MS + 200);
    EXPECT_EQ(count.paints, 0);
    EXPECT_TRUE(m.toast_showing());  // it runs on, unseen
    m.set_seen(true);
    settle();
    EXPECT_GT(count.paints, 0);
    EXPECT_DOUBLE_EQ(v->alpha(), 1.0);
}

TEST_F(MainToastTest, ToastSitsAboveTheBottomInsetAndAboveDialogs) {
    Main& m = open();
    m._show_settings();
    m.show_toast(
        QStringLiteral("A rather long message that has to wrap onto a second line of the toast"));
    ToastView* v = m.toast_view();
    const int bottom = v->geometry().bottom() + 1;
    EXPECT_EQ(bottom, 960 - m.units().px(m._safe_bottom + Main::TOAST_LIFT));
    EXPECT_EQ(v->width(), m.units().px(Main::TOAST_WIDTH));
    EXPECT_EQ(v->x(), (540 - v->width()) / 2);
    // Two lines: taller than a one-line toast, grown upward.
    const int two_lines = v->height();
    advance_ms(2200);
    m.show_toast(QStringLiteral("Short"));
    EXPECT_LT(v->height(), two_lines);
    EXPECT_EQ(v->geometry().bottom() + 1, bottom);
    // Drawn above the dialog, and never in the way of a press.
    const QList<QObject*> kids = m.children();
    EXPECT_GT(kids.indexOf(v), kids.indexOf(m.overlay()));
    EXPECT_TRUE(v->testAttribute(Qt::WA_TransparentForMouseEvents));
}

}  // namespace
}  // namespace brassvale::testing

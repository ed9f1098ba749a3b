// The toast line: the fade sequence, the queue of three and the shorter hold when others wait.

#include <QPaintEvent>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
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

// Counts paint events of every widget but the toast, from the window down.
class PaintsUnder : public QObject {
  public:
    PaintsUnder(QWidget& window, QWidget* toast) : toast_(toast) {
        window.installEventFilter(this);
        for (QWidget* w : window.findChildren<QWidget*>())
            if (w != toast) w->installEventFilter(this);
    }
    int paints = 0;

  protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        paints += e->type() == QEvent::Paint && o != toast_;
        return false;
    }

  private:
    QWidget* toast_;
};

class MainToastBackdropTest : public MainToastTest {
  protected:
    // What the window shows where the toast lies, as the screen has it.
    QImage shown_under_toast() {
        settle();
        const QRect r = screen->toast_view()->geometry();
        return screen->screen()
            ->grabWindow(screen->winId(), r.x(), r.y(), r.width(), r.height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }
    static inline const QString MESSAGE =
        QStringLiteral("Achievement: Warming Up  (+2% income, +5 gems)");
    // Shows a toast and moves its fade in part way.
    ToastView* fading_toast() {
        screen->show_toast(MESSAGE);
        run_ms(50);
        ToastView* v = screen->toast_view();
        EXPECT_GT(v->alpha(), 0);
        EXPECT_LT(v->alpha(), 1);
        return v;
    }
};

TEST_F(MainToastBackdropTest, AFadingToastOverTheListRepaintsItselfAloneAndLooksTheSame) {
    Main& m = open();
    ToastView* v = fading_toast();
    ASSERT_TRUE(v->backdrop_kept());
    EXPECT_EQ(v->backdrops_taken(), 1);
    EXPECT_TRUE(v->testAttribute(Qt::WA_OpaquePaintEvent));
    PaintsUnder under(m, v);
    PaintCount toast;
    v->installEventFilter(&toast);
    run_ms(40);
    EXPECT_GT(toast.paints, 2);
    EXPECT_EQ(under.paints, 0);  // the card, its buttons and lines are not painted again
    // What the kept picture shows is what the window paints under the toast.
    const QImage kept = shown_under_toast();
    v->forget_backdrop();
    EXPECT_FALSE(v->testAttribute(Qt::WA_OpaquePaintEvent));
    const QImage painted = shown_under_toast();
    EXPECT_GT(under.paints, 0);
    EXPECT_EQ(kept, painted);
}

TEST_F(MainToastBackdropTest,
       TheHoldAndTheEndPaintUnderTheToastAsAnyWidgetAndTheFadeOutKeepsAgain) {
    Main& m = open();
    // Shown once and gone, the toast has its place, where the window is then grabbed.
    m.show_toast(MESSAGE);
    advance_ms(2200);
    ASSERT_FALSE(m.toast_showing());
    const QImage before = shown_under_toast();
    ToastView* v = fading_toast();
    run_ms(Main::TOAST_FADE_IN_MS);
    ASSERT_DOUBLE_EQ(v->alpha(), 1.0);
    EXPECT_FALSE(v->backdrop_kept());
    run_ms(Main::TOAST_HOLD_MS + 60);
    ASSERT_LT(v->alpha(), 1.0);
    EXPECT_TRUE(v->backdrop_kept());
    const int taken = v->backdrops_taken();
    run_ms(Main::TOAST_FADE_OUT_MS);
    EXPECT_FALSE(m.toast_showing());
    EXPECT_FALSE(v->backdrop_kept());
    EXPECT_EQ(v->backdrops_taken(), taken);
    // Nothing of the toast or its picture is left behind.
    EXPECT_EQ(shown_under_toast(), before);
}

TEST_F(MainToastBackdropTest, WhatMayChangeUnderAFadingToastLetsItsPictureGo) {
    struct Case {
        const char* what;
        std::function<void(Main&)> act;
    };
    const Case cases[] = {
        {"a press anywhere",
         [](Main& m) {
             QTest::mousePress(m.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(270, 600));
             QTest::mouseRelease(m.windowHandle(), Qt::LeftButton, Qt::NoModifier,
                                 QPoint(270, 600));
         }},
        {"the pointer moving",
         [](Main& m) { QTest::mouseMove(m.windowHandle(), QPoint(200, 700)); }},
        {"a key", [](Main& m) { QTest::keyClick(m.windowHandle(), Qt::Key_Down); }},
        {"the list scrolling",
         [](Main& m) {
             QScrollBar* bar = m.list_scroll()->verticalScrollBar();
             bar->setValue(bar->value() + 40);
         }},
        {"a new list", [](Main& m) { m._rebuild_list(); }},
        {"a dialog", [](Main& m) { m._show_settings(); }},
        {"a new window size", [](Main& m) { m.resize(540, 900); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Main& m = open();
        ToastView* v = fading_toast();
        ASSERT_TRUE(v->backdrop_kept());
        c.act(m);
        settle();
        EXPECT_FALSE(v->backdrop_kept());
        EXPECT_FALSE(v->testAttribute(Qt::WA_OpaquePaintEvent));
        // The rest of the fade is painted over what the toolkit paints under it.
        PaintsUnder under(m, v);
        run_ms(20);
        EXPECT_GT(under.paints, 0);
        screen.reset();
        flush_deletions();
    }
}

TEST_F(MainToastBackdropTest, NothingIsKeptOverTheStageADialogOrAMovingRow) {
    struct Case {
        const char* what;
        QSize window;
        std::function<void(Main&)> before;
    };
    const Case cases[] = {
        {"over the stage in a wide window", {1366, 768}, [](Main&) {}},
        {"over a dialog", {540, 960}, [](Main& m) { m._show_settings(); }},
        {"over a row that pulses",
         {540, 960},
         [](Main& m) {
             auto* v = m.toast_view();
             // The button lying under the toast springs back from a purchase.
             for (auto* b : m.list_scroll()->findChildren<Button*>()) {
                 const QRect r(b->mapTo(&m, QPoint()), b->size());
                 if (r.intersects(v->geometry())) {
                     m._pulse(b);
                     return;
                 }
             }
             ADD_FAILURE() << "no button under the toast";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Main& m = open(c.window.width(), c.window.height());
        m.show_toast(QStringLiteral("Hello"));
        settle();
        c.before(m);
        run_ms(50);
        ToastView* v = m.toast_view();
        ASSERT_GT(v->alpha(), 0);
        ASSERT_LT(v->alpha(), 1);
        EXPECT_FALSE(v->backdrop_kept());
        EXPECT_EQ(v->backdrops_taken(), 0);
        screen.reset();
        flush_deletions();
    }
}

}  // namespace
}  // namespace brassvale::testing

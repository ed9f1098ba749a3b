// Steady labels over a card in a window that paints its own background: they keep a picture of
// what lies under them and paint every pixel themselves, so the toolkit takes them for opaque and
// a new text repaints the label alone; the window shows what it shows with a label that keeps
// nothing. Where something they cannot paint lies under them, they are not opaque.

#include "screen/widgets/kept_backdrop.h"

#include <gtest/gtest.h>

#include <QFrame>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <memory>

#include "screen/art/art_resources.h"
#include "screen/widgets/label.h"
#include "screen/widgets/panel.h"
#include "screen/widgets/window_background.h"

namespace brassvale {
namespace {

// A window whose background differs in every pixel, as the forge's picture does.
class PictureWindow : public QWidget, public WindowBackground {
  public:
    PictureWindow() {
        setAttribute(Qt::WA_OpaquePaintEvent);
        picture_ = QImage(400, 320, QImage::Format_RGB32);
        for (int y = 0; y < picture_.height(); ++y)
            for (int x = 0; x < picture_.width(); ++x)
                picture_.setPixel(x, y, qRgb((x * 7) % 256, (y * 5) % 256, (x * y) % 256));
    }
    void paint_background(QPainter& p, const QRegion& area) override {
        p.save();
        p.setClipRegion(area, Qt::IntersectClip);
        p.drawImage(QPoint(0, -shift), picture_);
        p.restore();
    }
    qint64 background_key() const override { return picture_.cacheKey() + shift; }
    int shift = 0;

  protected:
    void paintEvent(QPaintEvent* e) override {
        QPainter p(this);
        paint_background(p, e->region());
    }

  private:
    QImage picture_;
};

// The window with a container, a card in it and a label on the card.
struct Scene {
    explicit Scene(const LayoutUnits& units, bool steady) {
        window.resize(400, 300);
        box = new QWidget(&window);
        box->setGeometry(13, 7, 360, 260);
        panel = new Panel(units,
                          std::make_shared<const PanelLook>(
                              PanelLook{Rgba{0.1, 0.075, 0.06, 0.94}, 20, std::nullopt}),
                          box);
        panel->setGeometry(5, 9, 320, 200);
        label = new Label(units, QStringLiteral("1,234 gold"), 30, C_GOLD,
                          Qt::AlignLeft | Qt::AlignVCenter, panel);
        label->set_outline(3);
        label->move(31, 40);
        if (steady)
            label->set_steady(true);
        else
            label->resize(200, 40);
        window.show();
    }
    // What the window's buffer holds.
    QImage shown() { return window.screen()->grabWindow(window.winId()).toImage(); }
    // The window painted afresh.
    QImage drawn() { return window.grab().toImage(); }
    PictureWindow window;
    QWidget* box = nullptr;
    Panel* panel = nullptr;
    Label* label = nullptr;
};

class KeptBackdropTest : public ::testing::Test {
  protected:
    void SetUp() override {
        load_art_resources();
        units.set_window_height(960);
        kept = std::make_unique<Scene>(units, true);
        plain = std::make_unique<Scene>(units, false);
        plain->label->setGeometry(kept->label->geometry());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&kept->window));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&plain->window));
        settle();
    }
    void settle() {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    void set_text(const char* text) {
        kept->label->set_text_utf8(text);
        plain->label->set_text_utf8(text);
        // A steady label widens for a wider text.
        plain->label->setGeometry(kept->label->geometry());
        settle();
    }
    // The window with the kept label shows what the one with a plain label shows.
    void expect_same() {
        const QImage shown = kept->shown(), want = plain->drawn();
        ASSERT_EQ(shown.size(), want.size());
        int differ = 0;
        for (int y = 0; y < want.height(); ++y)
            for (int x = 0; x < want.width(); ++x)
                if (shown.pixel(x, y) != want.pixel(x, y)) ++differ;
        EXPECT_EQ(differ, 0);
    }
    LayoutUnits units;
    std::unique_ptr<Scene> kept, plain;
};

TEST_F(KeptBackdropTest, ASteadyLabelIsOpaqueAndShowsWhatLiesUnderIt) {
    set_text("1,235 gold");
    EXPECT_TRUE(kept->label->testAttribute(Qt::WA_OpaquePaintEvent));
    EXPECT_FALSE(plain->label->testAttribute(Qt::WA_OpaquePaintEvent));
    // A new text of the same width keeps the picture of what lies under the label.
    const int made = kept->label->backdrops_made();
    const int copies = kept->label->copies_into_window();
    for (const char* text : {"1,236 gold", "1,999 gold", "1,000 gold"}) {
        set_text(text);
        expect_same();
    }
    EXPECT_EQ(kept->label->backdrops_made(), made);
    // Each of those repaints was copied straight into the window's buffer, with no painter; a
    // grab, which paints into a picture of its own, draws the same with one.
    EXPECT_GE(kept->label->copies_into_window(), copies + 3);
    EXPECT_EQ(kept->drawn(), plain->drawn());
    for (const char* text : {"12,000 gold", "9 gold"}) {
        set_text(text);
        expect_same();
    }
}

TEST_F(KeptBackdropTest, WhatLiesUnderItIsPaintedAgainWhenItChanges) {
    const auto relook = [](Scene& s) {
        s.panel->set_look(std::make_shared<const PanelLook>(
            PanelLook{Rgba{0.3, 0.1, 0.05, 0.7}, 20, std::nullopt}));
    };
    const int made0 = kept->label->backdrops_made();
    relook(*kept);
    relook(*plain);
    settle();
    EXPECT_GT(kept->label->backdrops_made(), made0);
    expect_same();
    // The card moves, the label on it, and the window's background under them.
    for (Scene* s : {kept.get(), plain.get()}) {
        s->panel->move(9, 15);
        s->window.shift = 3;
        s->window.update();
    }
    settle();
    expect_same();
    for (Scene* s : {kept.get(), plain.get()})
        s->label->move(40, 60);
    settle();
    expect_same();
    set_text("77 gold");
    expect_same();
    // The card pulses.
    for (Scene* s : {kept.get(), plain.get()})
        s->panel->set_scale(1.1);
    settle();
    expect_same();
    EXPECT_TRUE(kept->label->testAttribute(Qt::WA_OpaquePaintEvent));
}

TEST_F(KeptBackdropTest, NotOpaqueOverWhatItCannotPaint) {
    set_text("5 gold");
    ASSERT_TRUE(kept->label->testAttribute(Qt::WA_OpaquePaintEvent));
    // A widget under the label on the card, then a card in a framed box.
    for (Scene* s : {kept.get(), plain.get()}) {
        auto* under = new QWidget(s->panel);
        under->setAutoFillBackground(true);
        under->setGeometry(20, 45, 60, 20);
        under->lower();
        under->show();
    }
    settle();
    set_text("6 gold");
    EXPECT_FALSE(kept->label->testAttribute(Qt::WA_OpaquePaintEvent));
    set_text("7 gold");
    expect_same();

    Scene framed(units, true);
    auto* frame = new QFrame(&framed.window);
    frame->setFrameStyle(QFrame::Box);
    frame->setGeometry(0, 0, 400, 300);
    framed.box->setParent(frame);
    framed.box->show();
    frame->lower();
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&framed.window));
    settle();
    framed.label->set_text_utf8("8 gold");
    settle();
    EXPECT_FALSE(framed.label->testAttribute(Qt::WA_OpaquePaintEvent));
}

// What lies under a label is known by the widgets it lies in: once one of them is another
// (the card moved into a framed box, then that box deleted and a plain one put there), the
// label finds out what the new one paints.
TEST_F(KeptBackdropTest, ANewWidgetUnderTheLabelIsLookedAtAfresh) {
    set_text("5 gold");
    ASSERT_TRUE(kept->label->testAttribute(Qt::WA_OpaquePaintEvent));
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        for (Scene* s : {kept.get(), plain.get()}) {
            QWidget* old_box = s->box;
            QWidget* box = round == 0 ? new QFrame(&s->window) : new QWidget(&s->window);
            if (round == 0) static_cast<QFrame*>(box)->setFrameStyle(QFrame::Box);
            box->setGeometry(old_box->geometry());
            s->panel->setParent(box);
            s->panel->show();
            box->show();
            s->box = box;
            delete old_box;
        }
        settle();
        set_text(round == 0 ? "6 gold" : "7 gold");
        EXPECT_EQ(kept->label->testAttribute(Qt::WA_OpaquePaintEvent), round == 1);
        expect_same();
    }
}

}  // namespace
}  // namespace brassvale

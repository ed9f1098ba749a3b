// Outlined labels: drawn as a text in its colour over a dark outline, from a picture made once
// per text and look, so repaints of an unchanged label only copy it.

#include "screen/widgets/label.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <vector>

#include "screen/art/art_resources.h"
#include "screen/support/main_fixture.h"

namespace brassvale::testing {
namespace {

// Puts one outlined label, 12.34K in gold, into an exposed window before each test. The label is a
// child of window, which deletes it.
class OutlinedLabelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        load_art_resources();
        units.set_window_height(960);
        window.resize(300, 80);
        label = new Label(units, QStringLiteral("12.34K"), 50, C_GOLD,
                          Qt::AlignLeft | Qt::AlignVCenter, &window);
        label->set_outline(4);
        label->setGeometry(0, 0, 300, 80);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // The label as it paints now.
    QImage picture() { return label->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    LayoutUnits units;
    QWidget window;
    Label* label = nullptr;
};

// Each channel is checked alone and alpha is ignored. The limit is inclusive: with the default of
// 24, a red of 200 in c accepts 176 to 224.
bool near(QRgb p, Rgba c, int tolerance = 24) {
    const QColor q = qcolor(c);
    return std::abs(qRed(p) - q.red()) <= tolerance &&
           std::abs(qGreen(p) - q.green()) <= tolerance &&
           std::abs(qBlue(p) - q.blue()) <= tolerance;
}

// Pixels close to a colour.
int count_near(const QImage& image, Rgba c) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += near(image.pixel(x, y), c);
    return n;
}

TEST_F(OutlinedLabelTest, RepaintsOfAnUnchangedLabelReuseItsPicture) {
    // repaint paints at once instead of queuing, so a picture exists by the time the count is
    // read. Showing the window may have painted already, which is why the count is a starting
    // point and not a fixed number.
    label->repaint();
    const int made = label->outline_pictures();
    EXPECT_GE(made, 1);
    for (int i = 0; i < 5; ++i)
        label->repaint();
    EXPECT_EQ(label->outline_pictures(), made);
}

TEST_F(OutlinedLabelTest, ANewTextOrColourMakesThePictureOnceMore) {
    label->repaint();
    const int made = label->outline_pictures();
    label->set_text_utf8("12.35K");
    label->repaint();
    label->repaint();
    EXPECT_EQ(label->outline_pictures(), made + 1);
    label->set_color(C_GEM);
    label->repaint();
    EXPECT_EQ(label->outline_pictures(), made + 2);
}

TEST_F(OutlinedLabelTest, TheTextIsDrawnInItsColourOverADarkOutline) {
    const QImage before = picture();
    EXPECT_GT(count_near(before, C_GOLD), 200);
    EXPECT_GT(count_near(before, C_OUTLINE), 100);
    label->set_text_utf8("99");
    const QImage after = picture();
    EXPECT_NE(before, after);
    // A shorter text covers less.
    EXPECT_LT(count_near(after, C_GOLD), count_near(before, C_GOLD));
}

TEST_F(OutlinedLabelTest, ACentredTextSitsInTheMiddleOfItsBox) {
    label->setAlignment(Qt::AlignCenter);
    const QImage image = picture();
    // Starts as an empty range, so with no gold pixel found right stays -1 and the check after the
    // loops stops the test before a meaningless middle is worked out.
    int left = image.width(), right = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            if (near(image.pixel(x, y), C_GOLD)) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    ASSERT_GT(right, left);
    // Both sides are in the image's own pixels, as a grab may hold more of them than the label's
    // logical size. Gold from column 80 to 220 in an image 300 wide gives 150 against 150.
    EXPECT_NEAR((left + right) / 2.0, image.width() / 2.0, 4.0);
}

TEST_F(OutlinedLabelTest, AReadoutRedrawnInPlaceLooksAsIfDrawnAfresh) {
    // The same label runs through all the texts, so each replaces what the last one left: one
    // digit changes, then two, then the text shrinks to a single glyph and grows again. Ink left
    // behind or a glyph out of place makes the comparison fail.
    for (const char* text : {"12,345", "12,346", "12,399", "9", "1,234,567", "1.23M"}) {
        label->set_text_utf8(text);
        const QImage redrawn = picture();
        // Given its text once shown, it draws it with the labels' own glyph masks, as the label
        // does, rather than taking a picture drawn on the helper thread before its first paint.
        Label fresh(units, QString(), 50, C_GOLD, Qt::AlignLeft | Qt::AlignVCenter, &window);
        fresh.set_outline(4);
        fresh.setGeometry(label->geometry());
        fresh.show();
        fresh.setText(QString::fromLatin1(text));
        EXPECT_EQ(redrawn, fresh.grab().toImage().convertToFormat(QImage::Format_RGB32)) << text;
    }
}

// Collects the regions a widget is asked to paint.
class PaintSpy : public QObject {
  public:
    // Grows with each paint event and is not cleared here; a test assigns an empty QRegion before
    // the change it wants to watch.
    QRegion region;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) region += static_cast<QPaintEvent*>(e)->region();
        // False passes the event on, so the widget still paints; true would swallow it and leave
        // the old picture on screen.
        return false;
    }
};

TEST_F(OutlinedLabelTest, AReadoutRepaintsOnlyWhereItsGlyphsChanged) {
    label->set_steady(true);
    label->set_text_utf8("12,345");
    label->repaint();
    PaintSpy spy;
    label->installEventFilter(&spy);
    label->set_text_utf8("12,346");
    // Runs the event loop so that a queued paint can arrive; otherwise the region could still be
    // empty.
    QTest::qWait(20);
    // An empty region has a bounding width of 0 and would pass the width limit below without a
    // paint.
    ASSERT_FALSE(spy.region.isEmpty());
    const QRect asked = spy.region.boundingRect();
    // In a label 300 wide the repaint must be under 150 wide and start right of 100, as 12,345 and
    // 12,346 differ in the last digit alone.
    EXPECT_LT(asked.width(), label->width() / 2);
    EXPECT_GT(asked.left(), label->width() / 3);
    // A text of another length repaints what it covers.
    spy.region = QRegion();
    label->set_text_utf8("9");
    QTest::qWait(20);
    EXPECT_LT(spy.region.boundingRect().left(), label->width() / 4);
    label->removeEventFilter(&spy);
    Label fresh(units, QStringLiteral("9"), 50, C_GOLD, Qt::AlignLeft | Qt::AlignVCenter, &window);
    fresh.set_outline(4);
    fresh.setGeometry(label->geometry());
    fresh.show();
    EXPECT_EQ(picture(), fresh.grab().toImage().convertToFormat(QImage::Format_RGB32));
}

// Texts without an outline: the first paint of a new look draws the text, a second makes its
// picture, and later ones copy it.
class PlainLabelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        load_art_resources();
        units.set_window_height(960);
        window.resize(420, 160);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    Label* add(const QString& text, Qt::Alignment align, QSize size) {
        // Owned by window. A test that adds labels in a loop deletes each itself, which takes it
        // out of window and keeps later rounds free of overlapping siblings.
        auto* l = new Label(units, text, 19, C_MUTED, align, &window);
        l->setGeometry(QRect(QPoint(4, 4), size));
        l->show();
        return l;
    }

    // The label painted over a dark background, as a panel under it would be.
    static QImage shot(Label* l) {
        QImage image(l->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(QColor(40, 30, 25));
        // render paints within the call, so one shot is one paint and the picture counts can be
        // followed shot by shot. DrawChildren alone leaves out the window background flag, so the
        // fill above stays visible around the text.
        l->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    }

    LayoutUnits units;
    QWidget window;
};

// Whether two pictures are the same but for where two glyphs' edges overlap: there, blending
// them straight onto the background and into a picture first may round one level apart.
::testing::AssertionResult alike(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return ::testing::AssertionFailure() << "sizes differ";
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            if (p == q) continue;
            // Counted before the size of the difference is known, so a pixel that differs in alpha
            // alone, with d at 0, also uses up one of the four allowed.
            ++differing;
            const int d = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                    std::abs(qBlue(p) - qBlue(q))});
            // A red of 120 against 121 is let through, 120 against 122 fails the whole comparison
            // at once.
            if (d > 1)
                return ::testing::AssertionFailure()
                       << "pixel " << x << "," << y << " off by " << d;
        }
    if (differing > 4) return ::testing::AssertionFailure() << differing << " pixels differ";
    return ::testing::AssertionSuccess();
}

TEST_F(PlainLabelTest, ThePictureLooksAsTheTextDrawnDirectly) {
    struct Case {
        const char* text;
        Qt::Alignment align;
        bool wrap, cut, bold;
    };
    const Case cases[] = {
        {"Copper ore 1.23K (+4.5/s)", Qt::AlignLeft | Qt::AlignVCenter, false, false, false},
        {"ingots 12,345   waiting for ore", Qt::AlignCenter, false, false, true},
        {"Lv 12  (+3)", Qt::AlignRight | Qt::AlignVCenter, false, false, true},
        {"Runed Hammer of the Deep Forge  13/40", Qt::AlignLeft | Qt::AlignVCenter, false, true,
         true},
        {"A stout dwarf with a pickaxe and a nose for gold, who never leaves a seam unworked.",
         Qt::AlignLeft | Qt::AlignTop, true, false, false},
    };
    for (const Case& c : cases) {
        Label* l = add(QString::fromUtf8(c.text), c.align, QSize(300, 120));
        l->setWordWrap(c.wrap);
        l->set_bold(c.bold);
        if (c.cut) l->set_cut(true, 5);
        const QImage direct = shot(l);
        EXPECT_EQ(l->plain_pictures(), 0) << c.text;
        const QImage pictured = shot(l);
        EXPECT_EQ(l->plain_pictures(), 1) << c.text;
        EXPECT_TRUE(alike(pictured, direct)) << c.text;
        // Both shots come from the one picture, so they must be identical, while the directly
        // drawn text is only compared through alike.
        EXPECT_EQ(shot(l), pictured) << c.text;
        EXPECT_EQ(l->plain_pictures(), 1) << c.text;
        delete l;
    }
}

TEST_F(PlainLabelTest, ANewTextColourOrBoxMakesThePictureAgain) {
    Label* l =
        add(QStringLiteral("Tin ore 12 (+1/s)"), Qt::AlignLeft | Qt::AlignVCenter, QSize(300, 40));
    shot(l);
    shot(l);
    ASSERT_EQ(l->plain_pictures(), 1);
    const auto changed = [&](const std::function<void()>& change) {
        change();
        const QImage direct = shot(l);
        // Read between the two shots: after a new look the first draws directly and the second
        // adds 1, while an unchanged label copies in both and gives 0. A picture made already at
        // the first shot would not be counted.
        const int before = l->plain_pictures();
        const QImage pictured = shot(l);
        EXPECT_TRUE(alike(pictured, direct));
        return l->plain_pictures() - before;
    };
    EXPECT_EQ(changed([&] { l->set_text_utf8("Tin ore 13 (+1/s)"); }), 1);
    EXPECT_EQ(changed([&] { l->set_color(C_GOLD); }), 1);
    EXPECT_EQ(changed([&] { l->resize(260, 40); }), 1);
    EXPECT_EQ(changed([&] { l->set_size(24); }), 1);
    // Nothing changed: the picture is copied.
    EXPECT_EQ(changed([] {}), 0);
    EXPECT_EQ(changed([&] { l->set_text_utf8("Tin ore 13 (+1/s)"); }), 0);
}

TEST_F(PlainLabelTest, ARowLineRepaintsFromItsFirstChangedCharacterAndLeavesNothingBehind) {
    Label* l = add(QStringLiteral("Copper 1.27K (+269/s)"), Qt::AlignLeft | Qt::AlignVCenter,
                   QSize(10, 10));
    l->keep_size();
    QTest::qWait(20);
    PaintSpy spy;
    l->installEventFilter(&spy);
    // The screen holds what the partial repaints have built up, while window.grab paints
    // everything anew into a pixmap of its own. The label's part of both must agree, so glyphs
    // left over from an older text show up as a difference.
    const auto shown_as_drawn_afresh = [&] {
        const QImage shown = window.screen()
                                 ->grabWindow(window.winId())
                                 .toImage()
                                 .convertToFormat(QImage::Format_RGB32);
        const QImage full = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
        return alike(shown.copy(l->geometry()), full.copy(l->geometry()));
    };
    for (const char* text : {"Copper 1.29K (+269/s)", "Copper 1.30K (+270/s)",
                             "Copper 999 (+270/s)", "Tin 12 (+1/s)", "Copper 1.31K (+270/s)"}) {
        // Also clears what window.grab added at the end of the round before, as it sends the label
        // a paint event too.
        spy.region = QRegion();
        const QString before = l->text();
        l->set_text_utf8(text);
        QTest::qWait(20);
        ASSERT_FALSE(spy.region.isEmpty()) << text;
        // Only the part from a little before the first changed character is asked for.
        const bool same_start = before.left(6) == QString::fromLatin1(text).left(6);
        // True for the first three texts, which begin with Copper like their predecessor. Tin 12
        // (+1/s) and the return to Copper differ from the first character on, so those repaint
        // from the left edge.
        if (same_start) {
            EXPECT_GT(spy.region.boundingRect().left(), l->width() / 6) << text;
        } else {
            EXPECT_EQ(spy.region.boundingRect().left(), 0) << text;
        }
        EXPECT_TRUE(shown_as_drawn_afresh()) << text;
    }
    l->removeEventFilter(&spy);
}

TEST_F(PlainLabelTest, ARowLineKeepsItsSizeAsItsNumbersTickOverAndFollowsItsFont) {
    Label* l = add(QStringLiteral("ingots 10"), Qt::AlignLeft | Qt::AlignVCenter, QSize(10, 10));
    l->keep_size();
    const QSize first = l->size();
    l->set_text_utf8("ingots 99");
    EXPECT_EQ(l->size(), first);
    l->set_text_utf8("ingots 1000");
    EXPECT_GT(l->width(), first.width());
    EXPECT_EQ(l->height(), first.height());
    // A larger font measures anew.
    l->set_size(30);
    // Not shown and without a parent: keep_size alone has to measure it. l gets no second
    // keep_size call after its font changed, so it must have measured again by itself.
    Label fresh(units, QStringLiteral("ingots 1000"), 30, C_MUTED);
    fresh.keep_size();
    EXPECT_EQ(l->size(), fresh.size());
}

// A row's line keeps a box of its own width, summed from its characters' advances: summed in
// whole pixels, a long line of a small font came out pixels short and lost its last glyph.
TEST_F(PlainLabelTest, ARowLineIsWideEnoughForItsWholeTextInEverySize) {
    for (const char* text :
         {"ingots 274   +51/s", "Copper 1.05K (+269/s)", "Adamant 780 (+9.0/s)"}) {
        for (int size = 9; size <= 24; ++size) {
            SCOPED_TRACE(::testing::Message() << text << " at " << size);
            Label* l = add(QString(), Qt::AlignLeft | Qt::AlignVCenter, QSize(10, 10));
            // The text comes last, after font and keep_size, so the box has to be widened from an
            // empty line by the text change itself.
            l->set_size(size);
            l->keep_size();
            l->set_text_utf8(text);
            // A fractional width, rounded up for the check: an advance of 141.2 needs a contents
            // width of at least 142.
            const double needed = QFontMetricsF(l->font()).horizontalAdvance(l->text());
            EXPECT_GE(l->contentsRect().width(), std::ceil(needed));
            // The last glyph's ink ends inside the box: its last column shows the background.
            const QImage shown = shot(l);
            for (int y = 0; y < shown.height(); ++y)
                ASSERT_EQ(shown.pixel(shown.width() - 1, y), QColor(40, 30, 25).rgb()) << y;
            delete l;
        }
    }
}

// The same text drawn by the text engine, as a plain label of that look would draw it.
QImage drawn_directly(Label* l) {
    QImage image(l->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(40, 30, 25));
    QPainter p(&image);
    p.setFont(l->font());
    p.setPen(l->palette().color(l->foregroundRole()));
    // The flags hold the alignment alone, with no word wrap, so the text is laid out as one line.
    p.drawText(l->contentsRect(), static_cast<int>(l->alignment()), l->text());
    return image;
}

TEST_F(PlainLabelTest, ARowLineComposedFromGlyphPicturesLooksAsTheTextDrawnDirectly) {
    struct Case {
        const char* text;
        double size;
        bool bold;
        bool composed;  // else the text engine draws it: it joins two of its letters
    };
    // The fourth text is full of pairs such as AV, Wa and Yo that fonts often kern, so placing
    // glyphs by their plain advances could miss where the text engine puts them.
    const Case cases[] = {
        {"Copper 1.09K (+269/s)", 19, false, true},
        {"ingots 292   +52/s", 17, false, true},
        {"ingots 12,345   waiting for ore", 19, true, true},
        {"Titanium 537 (+25/s)   AVAWaYo Tr LT 'A' \"y\" r, F.", 22, false, true},
        {"Mithril 558 (+31/s) \u00B7 \u00E9t\u00E9 \u00D7 \u00A0end", 15, true, true},
        {"1,234 / 99,999 XP", 30, false, true},
        {"staff of fire", 19, false, false},
        {"New quests in 2h 14m \u2026", 19, false, false},
    };
    for (const Case& c : cases) {
        Label* l = add(QString(), Qt::AlignLeft | Qt::AlignVCenter, QSize(10, 10));
        l->set_size(c.size);
        l->set_bold(c.bold);
        l->keep_size();
        l->set_text_utf8(c.text);
        const QImage shown = shot(l);
        // Unlike a plain label, which draws directly at first, a row line has its picture after a
        // single paint. For the two texts the engine draws, the count stays at 0.
        EXPECT_EQ(l->line_pictures(), c.composed ? 1 : 0) << c.text;
        EXPECT_TRUE(alike(shown, drawn_directly(l))) << c.text;
        delete l;
    }
}

TEST_F(PlainLabelTest, AComposedRowLineIsRewrittenWhereItChangedAndMadeWholeForANewLook) {
    Label* l = add(QString(), Qt::AlignLeft | Qt::AlignVCenter, QSize(10, 10));
    l->keep_size();
    l->set_text_utf8("Copper 1.27K (+269/s)");
    shot(l);
    ASSERT_EQ(l->line_pictures(), 1);
    // Repainted unchanged, it is only copied.
    for (int i = 0; i < 3; ++i)
        shot(l);
    l->repaint();
    EXPECT_EQ(l->line_pictures(), 1);
    EXPECT_EQ(l->line_rewrites(), 0);
    struct Step {
        const char* name;
        std::function<void()> change;
        int pictures, rewrites;  // how many more of each it takes
    };
    // The steps build on each other: each starts from the label as the last one left it. A text
    // that fits the picture is rewritten in place, even when shorter, while a new look or a wider
    // line takes a new picture. Over the whole list that is 4 pictures and 3 rewrites.
    const Step steps[] = {
        {"a new number", [&] { l->set_text_utf8("Copper 1.29K (+269/s)"); }, 0, 1},
        {"another rate", [&] { l->set_text_utf8("Copper 1.29K (+270/s)"); }, 0, 1},
        {"a shorter text", [&] { l->set_text_utf8("Copper 999 (+27/s)"); }, 0, 1},
        {"the same text", [&] { l->set_text_utf8("Copper 999 (+27/s)"); }, 0, 0},
        {"a new colour", [&] { l->set_color(C_GOLD); }, 1, 0},
        {"a new font", [&] { l->set_size(24); }, 1, 0},
        {"a bold font", [&] { l->set_bold(true); }, 1, 0},
        {"a wider text", [&] { l->set_text_utf8("Copper 999,999,999 (+27/s)"); }, 1, 0},
        {"nothing", [] {}, 0, 0},
    };
    for (const Step& step : steps) {
        const int pictures = l->line_pictures(), rewrites = l->line_rewrites();
        step.change();
        const QImage shown = shot(l);
        EXPECT_EQ(l->line_pictures() - pictures, step.pictures) << step.name;
        EXPECT_EQ(l->line_rewrites() - rewrites, step.rewrites) << step.name;
        EXPECT_TRUE(alike(shown, drawn_directly(l))) << step.name;
    }
    EXPECT_EQ(l->plain_pictures(), 0);
}

TEST(WrappedLabel, HeightForAWidthFollowsTheTextTheFontAndTheWidth) {
    load_art_resources();
    LayoutUnits units;
    units.set_window_height(960);
    Label label(units, QStringLiteral("A stout dwarf with a pickaxe and a nose for gold."), 17,
                C_MUTED);
    label.setWordWrap(true);
    const int wide = label.heightForWidth(600);
    const int narrow = label.heightForWidth(120);
    EXPECT_GT(narrow, wide);
    EXPECT_EQ(label.heightForWidth(600), wide);
    EXPECT_EQ(label.heightForWidth(120), narrow);
    // A longer text wraps onto more lines at the same width.
    label.setText(label.text() + label.text() + label.text());
    EXPECT_GT(label.heightForWidth(120), narrow);
    // A larger font takes more height.
    label.setText(QStringLiteral("Short"));
    const int small = label.heightForWidth(600);
    label.set_size(40);
    EXPECT_GT(label.heightForWidth(600), small);
}

TEST(WrappedLabel, ALayoutAskingAtSeveralWidthsInTurnHasTheTextLaidOutOncePerWidth) {
    load_art_resources();
    LayoutUnits units;
    units.set_window_height(960);
    Label label(units, QStringLiteral("Timber-braced tunnels full of copper, with a thin seam."),
                17, C_MUTED);
    label.setWordWrap(true);
    const int base = label.height_layouts();
    std::vector<int> first;
    for (const int w : {263, 288, 411})
        first.push_back(label.heightForWidth(w));
    EXPECT_EQ(label.height_layouts(), base + 3);
    // 15 more questions with the width changing each time: keeping only the last width's height
    // would lay the text out at every one of them.
    for (int round = 0; round < 5; ++round)
        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ(label.heightForWidth(std::array{263, 288, 411}[i]), first[i]);
    EXPECT_EQ(label.height_layouts(), base + 3);
    // A new text is laid out again at each width.
    label.setText(label.text() + label.text());
    EXPECT_GT(label.heightForWidth(263), first[0]);
    EXPECT_EQ(label.heightForWidth(263), label.heightForWidth(263));
    // The new text was asked for at 263 three times and laid out once, which adds one to the three
    // before.
    EXPECT_EQ(label.height_layouts(), base + 4);
}

using HeaderGoldTest = MainFixture;

TEST_F(HeaderGoldTest, TheGoldReadoutIsRedrawnOnlyWhenItsTextChanges) {
    Main& m = open();
    Label* gold = nullptr;
    // Found by what it shows at the start, a 0 with an outline, so this has to run before gold
    // changes. With several matches the last one would be kept.
    for (Label* l : m.findChildren<Label*>())
        if (l->text() == QStringLiteral("0") && l->outline() > 0) gold = l;
    ASSERT_NE(gold, nullptr);
    frames(3, 1.0 / 60);
    gold->repaint();
    const int made = gold->outline_pictures();
    frames(10, 1.0 / 60);
    m.repaint();
    EXPECT_EQ(gold->outline_pictures(), made);
    // Set without telling the label: the next frame has to carry it over, shortened from 1234 to
    // 1.23K.
    game.gold = 1234;
    frames(1, 1.0 / 60);
    m.repaint();
    EXPECT_EQ(gold->text(), QStringLiteral("1.23K"));
    EXPECT_EQ(gold->outline_pictures(), made + 1);
}

}  // namespace
}  // namespace brassvale::testing

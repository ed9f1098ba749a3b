/*
 * Draws the screen's small widgets with QPainter and keeps their sizes in layout units. Setters
 * store unit values, and apply_units turns them into fonts, margins and fixed sizes through a
 * shared LayoutUnits reference, which must outlive the widgets. When the units change,
 * apply_units_tree has to run over the tree so that those pixel values are computed again. Panels,
 * buttons and toasts share immutable looks through shared_ptr and paint them with paint_look.
 * Setters called often compare with the last value first, so unchanged values cause no repaint or
 * layout work.
 */
#include "screen/main_widgets.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

#include "screen/art_resources.h"

namespace brassvale {

// The root is handled on its own because findChildren returns descendants only. UnitSized is not a
// QObject, so a dynamic_cast finds it; layouts are QObjects in the same tree, which is how a
// UnitBox is reached too.
void apply_units_tree(QObject* root) {
    if (auto* s = dynamic_cast<UnitSized*>(root)) s->apply_units();
    for (QObject* o : root->findChildren<QObject*>())
        if (auto* s = dynamic_cast<UnitSized*>(o)) s->apply_units();
}

QFont unit_font(const LayoutUnits& units, double size, bool bold) {
    QFont f;
    const QString family = art_font_family();
    if (!family.isEmpty()) f.setFamily(family);
    // Qt does not accept a pixel size of 0 or less, so a tiny window still gets a font of 1 pixel.
    // With no embedded family the default font of the application stays in use.
    f.setPixelSize(std::max(1, units.px(size)));
    f.setBold(bold);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

// A pen is centred on the line it follows, so the rectangle shrinks by half the border on each
// side to keep the stroke inside. For 100x40 pixels and a border of 4, the path is 96x36 starting
// at (2, 2). The radius is capped at half the shorter side, here 18, so a very large radius gives
// a pill shape.
void paint_look(QPainter& p, const QRectF& rect, const PanelLook& look, const LayoutUnits& units) {
    const bool bordered = look.border && look.border_w > 0;
    const double bw = bordered ? units.pxf(look.border_w) : 0;
    const QRectF r = rect.adjusted(bw / 2, bw / 2, -bw / 2, -bw / 2);
    const double radius = std::min(units.pxf(look.radius), std::min(r.width(), r.height()) / 2);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(bordered ? QPen(qcolor(*look.border), bw) : QPen(Qt::NoPen));
    p.setBrush(qcolor(look.fill));
    p.drawRoundedRect(r, radius, radius);
}

// A side of 0 is skipped, not reset: setting a size back to 0 later leaves the pixels applied
// before. Minimums come after the fixed sides, so where both are given for one side the minimum
// set last replaces the fixed one's lower bound.
void UnitSize::apply(QWidget* widget, const LayoutUnits& units) const {
    if (w > 0) widget->setFixedWidth(units.px(w));
    if (h > 0) widget->setFixedHeight(units.px(h));
    if (min_w > 0) widget->setMinimumWidth(units.px(min_w));
    if (min_h > 0) widget->setMinimumHeight(units.px(min_h));
}

// ---- UnitBox --------------------------------------------------------------------------------

UnitBox::UnitBox(Direction dir, const LayoutUnits& units, double spacing, QWidget* parent)
    : QBoxLayout(dir, parent), units_(units), spacing_(spacing) {
    apply_units();
}

void UnitBox::set_unit_margins(double left, double top, double right, double bottom) {
    margins_[0] = left;
    margins_[1] = top;
    margins_[2] = right;
    margins_[3] = bottom;
    apply_units();
}

void UnitBox::set_unit_spacing(double spacing) {
    spacing_ = spacing;
    apply_units();
}

void UnitBox::apply_units() {
    // Zero is set explicitly because a Qt layout otherwise takes its spacing and margins from the
    // widget style.
    setSpacing(spacing_ > 0 ? units_.px(spacing_) : 0);
    auto m = [this](int i) { return margins_[i] > 0 ? units_.px(margins_[i]) : 0; };
    setContentsMargins(m(0), m(1), m(2), m(3));
}

// ---- Panel ----------------------------------------------------------------------------------

Panel::Panel(const LayoutUnits& units, Look look, QWidget* parent)
    : QFrame(parent), units_(units), look_(std::move(look)) {
    // size_units is still empty here, so only the margins take effect. A size written to it later
    // needs another apply_units call.
    apply_units();
}

void Panel::set_look(Look look) {
    // Looks are compared by pointer, so sharing one look object makes repeated calls free. A
    // different object with equal margins repaints but leaves the layout alone, as only a margin
    // change calls for new contents margins.
    if (look == look_) return;
    const bool margins_change =
        !look || !look_ || look->margin_x != look_->margin_x || look->margin_y != look_->margin_y;
    look_ = std::move(look);
    if (margins_change) apply_units();
    update();
}

void Panel::set_scale(double s) {
    scale_ = s;
    update();
}

void Panel::apply_units() {
    size_units.apply(this, units_);
    // Without a look there are no margins to take, so the ones set last stay.
    if (!look_) return;
    const int mx = units_.px(look_->margin_x);
    const int my = units_.px(look_->margin_y);
    setContentsMargins(mx, my, mx, my);
}

void Panel::paintEvent(QPaintEvent*) {
    if (!look_) return;
    QPainter p(this);
    if (scale_ != 1) {
        // Moving the origin to the centre, scaling and moving back keeps the centre in place: at
        // 0.9 a panel 100 wide is drawn from 5 to 95. Only the painting scales; geometry and child
        // widgets keep their size.
        const QPointF c = QRectF(rect()).center();
        p.translate(c);
        p.scale(scale_, scale_);
        p.translate(-c);
    }
    paint_look(p, rect(), *look_, units_);
}

// Presses on a panel stop there: a dialog's panel must not pass them to the dim layer.
void Panel::mousePressEvent(QMouseEvent* e) {
    e->accept();
}

// ---- Label ----------------------------------------------------------------------------------

Label::Label(const LayoutUnits& units, const QString& text, double size, Rgba color,
             Qt::Alignment align, QWidget* parent)
    : QLabel(text, parent), units_(units), size_(size), color_(color) {
    setAlignment(align);
    // Presses go through the text to the widget beneath, so a label on a clickable parent does not
    // block it. Plain text keeps characters such as < from being read as markup.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setTextFormat(Qt::PlainText);
    // The colour is kept twice: QLabel's own painting reads it from the palette, while the cut and
    // outlined paths in paintEvent read color_. Both must change together, as in set_color.
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, qcolor(color_));
    setPalette(pal);
    apply_units();
}

void Label::set_color(Rgba c) {
    if (c.r == color_.r && c.g == color_.g && c.b == color_.b && c.a == color_.a) return;
    color_ = c;
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, qcolor(color_));
    setPalette(pal);
}

void Label::set_size(double size) {
    size_ = size;
    apply_units();
}

void Label::set_bold(bool bold) {
    bold_ = bold;
    apply_units();
}

void Label::set_outline(double width) {
    outline_ = width;
    apply_units();
    update();
}

void Label::set_cut(bool cut) {
    cut_ = cut;
    // The Ignored policy lets the layout make the label narrower than its text, and paintEvent
    // then shortens what is drawn. Turning cutting off sets Preferred, whatever the horizontal
    // policy was before; the vertical policy is kept.
    setSizePolicy(cut ? QSizePolicy::Ignored : QSizePolicy::Preferred,
                  sizePolicy().verticalPolicy());
    if (cut) setMinimumWidth(0);
    update();
}

bool Label::set_text_utf8(std::string_view text) {
    // The comparison is with last_, not with text(), so a label driven through this method should
    // not also be changed with setText.
    if (text == last_) return false;
    last_.assign(text);
    setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    // The new text must be in place first, since fit_steady measures text(). Shrinking is off
    // here, so a number that flickers between widths does not move its neighbours.
    if (steady_) fit_steady(false);
    return true;
}

void Label::set_steady(bool steady) {
    steady_ = steady;
    if (steady_) fit_steady(true);
}

// Measures with the current font and margins, so both must be set before the call. Five characters
// of 10 pixels with margins of 3 give 50 + 3 + 3 + 2 = 58. A later text needing 48 keeps 58 unless
// shrinking is allowed, and one needing 70 widens the label.
void Label::fit_steady(bool allow_shrink) {
    const QMargins m = contentsMargins();
    const QFontMetrics fm(font());
    // Summed per character: the advances of single characters are cached by the font, where
    // measuring the whole text would shape it again every frame. Kerning only narrows it.
    int advance = 0;
    for (const QChar c : text())
        advance += fm.horizontalAdvance(c);
    const int w = advance + m.left() + m.right() + 2;
    // Differing minimum and maximum widths mean that the width is not fixed yet, so it is set even
    // when the text would fit.
    const int h = fm.height() + m.top() + m.bottom();
    // A fixed size keeps the layout from being asked again when only the text changes.
    if (allow_shrink || w > maximumWidth() || maximumWidth() != minimumWidth()) setFixedWidth(w);
    if (h != maximumHeight() || h != minimumHeight()) setFixedHeight(h);
}

// Font and margins come before fit_steady, which reads both. Shrinking is allowed because a width
// measured in the old units no longer means anything.
void Label::apply_units() {
    setFont(unit_font(units_, size_, bold_));
    // Room for the outline, so that it is not clipped at the label's edges.
    const int o = outline_ > 0 ? units_.px(outline_) : 0;
    setContentsMargins(o, 0, o, 0);
    if (steady_) fit_steady(true);
}

void Label::paintEvent(QPaintEvent* e) {
    // With neither outline nor cutting, QLabel paints the text itself; the code below handles the
    // other cases.
    if (outline_ <= 0 && !cut_) {
        QLabel::paintEvent(e);
        return;
    }
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setFont(font());
    const QRect r = contentsRect();
    // Only a single-line label is shortened; with word wrap on, the whole text is passed on and
    // wrapped instead.
    const QString shown =
        cut_ && !wordWrap() ? fontMetrics().elidedText(text(), Qt::ElideRight, r.width()) : text();
    if (outline_ <= 0) {
        p.setPen(qcolor(color_));
        p.drawText(r, static_cast<int>(alignment()), shown);
        return;
    }
    // Outlined text: laid out once, drawn in the outline colour around a small circle, then in
    // its own colour on top. The glyphs come from the font's cache, which stays cheap for a text
    // that changes every frame, where stroking glyph paths would load every outline anew.
    QTextLayout layout(shown, font());
    QTextOption opt(alignment());
    opt.setWrapMode(wordWrap() ? QTextOption::WordWrap : QTextOption::NoWrap);
    layout.setTextOption(opt);
    layout.beginLayout();
    double height = 0;
    // createLine returns an invalid line once the text is used up, which ends the loop. The line
    // width also gives horizontal alignment its room, and height adds up to the height of the
    // whole block.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(r.width());
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    QPointF at(r.left(), r.top());
    // QTextLayout aligns only horizontally, so the block is moved down by hand. With 40 pixels of
    // room and 24 of text the shift is 8 for centred, 16 for bottom and none for top.
    if (alignment() & Qt::AlignVCenter) at.ry() += (r.height() - height) / 2;
    if (alignment() & Qt::AlignBottom) at.ry() += r.height() - height;
    // The copies lie on a circle of half the outline width, one every 30 degrees. Step 3, for
    // example, is drawn straight below the text by the radius. The coloured copy has to come last
    // or the dark ones would cover it.
    const double radius = units_.pxf(outline_) / 2;
    constexpr int STEPS = 12;
    p.setPen(qcolor(C_OUTLINE));
    for (int i = 0; i < STEPS; ++i) {
        const double a = 2 * M_PI * i / STEPS;
        layout.draw(&p, at + QPointF(radius * std::cos(a), radius * std::sin(a)));
    }
    p.setPen(qcolor(color_));
    layout.draw(&p, at);
}

// ---- Picture --------------------------------------------------------------------------------

Picture::Picture(const LayoutUnits& units, const QPixmap* image, double side, QWidget* parent)
    : QWidget(parent), units_(units), image_(image) {
    size_units.w = side;
    size_units.h = side;
    setAttribute(Qt::WA_TransparentForMouseEvents);
    apply_units();
}

void Picture::set_image(const QPixmap* image) {
    // Only the pointer is compared, so changing the pixels behind the same pointer does not
    // refresh the scaled copy.
    if (image == image_) return;
    image_ = image;
    rescale();
    update();
}

void Picture::apply_units() {
    size_units.apply(this, units_);
}

void Picture::resizeEvent(QResizeEvent*) {
    rescale();
}

void Picture::rescale() {
    // An empty scaled_ tells paintEvent to draw nothing, while the widget keeps its fixed size.
    if (!image_ || image_->isNull() || width() <= 0 || height() <= 0) {
        scaled_ = QPixmap();
        return;
    }
    // Scaling goes to physical pixels to stay sharp on dense screens. A 100x50 image in a 40x40
    // widget at ratio 2 becomes 80x40 pixels; marked with that ratio it measures 40x20 again, and
    // paintEvent centres it at (0, 10).
    const qreal dpr = devicePixelRatioF();
    scaled_ = image_->scaled(QSize(width(), height()) * dpr, Qt::KeepAspectRatio,
                             Qt::SmoothTransformation);
    scaled_.setDevicePixelRatio(dpr);
}

void Picture::paintEvent(QPaintEvent*) {
    if (scaled_.isNull()) return;
    QPainter p(this);
    const QSizeF s = scaled_.deviceIndependentSize();
    p.drawPixmap(QPointF((width() - s.width()) / 2, (height() - s.height()) / 2), scaled_);
}

// ---- Bar ------------------------------------------------------------------------------------

Bar::Bar(const LayoutUnits& units, Rgba color, double height, QWidget* parent)
    : QWidget(parent), units_(units), color_(color) {
    // Only the height is fixed; the width is left to the layout and the Expanding policy.
    size_units.h = height;
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    apply_units();
}

void Bar::set_value(double v) {
    // NaN is caught first because std::clamp would pass it through; it shows as an empty bar.
    v = std::isnan(v) ? 0 : std::clamp(v, 0.0, 100.0);
    // Repaint only when the fill visibly moves: most refreshes change nothing on screen.
    value_ = v;
    // The distance is measured from the value last painted, not from the previous call, so small
    // steps add up. On a bar 200 wide painted at 50, a value of 50.02 moves 0.04 pixels and is
    // skipped, while 50.06 moves 0.12 and repaints. Reaching 0 or 100 repaints however small the
    // step, so the bar ends exactly empty or full.
    const double moved = std::abs(v - painted_) * width() / 100.0;
    if (moved >= 0.1 || (v != painted_ && (v == 0 || v == 100))) {
        painted_ = v;
        update();
    }
}

void Bar::set_color(Rgba c) {
    if (c.r == color_.r && c.g == color_.g && c.b == color_.b && c.a == color_.a) return;
    color_ = c;
    update();
}

void Bar::apply_units() {
    size_units.apply(this, units_);
}

void Bar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = rect();
    const double radius = r.height() / 2;
    QPainterPath track;
    track.addRoundedRect(r, radius, radius);
    p.fillPath(track, QColor::fromRgbF(0, 0, 0, 0.45f));
    if (value_ <= 0) return;
    // The fill is a plain rectangle; clipping to the track rounds its ends. At 25 on a bar 200
    // wide it covers the first 50 pixels.
    p.setClipPath(track);
    p.fillRect(QRectF(0, 0, r.width() * value_ / 100.0, r.height()), qcolor(color_));
}

// ---- Gap ----------------------------------------------------------------------------------

Gap::Gap(const LayoutUnits& units, double w, double h, QWidget* parent)
    : QWidget(parent), units_(units) {
    size_units.w = w;
    size_units.h = h;
    setAttribute(Qt::WA_TransparentForMouseEvents);
    apply_units();
}

void Gap::apply_units() {
    size_units.apply(this, units_);
}

// ---- BadgeDot -------------------------------------------------------------------------------

BadgeDot::BadgeDot(const LayoutUnits& units, double dot, double ring, QWidget* parent)
    : QWidget(parent), units_(units), dot_(dot), ring_(ring) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    apply_units();
}

void BadgeDot::apply_units() {
    // The ring counts on both sides: a dot of 12 with a ring of 3 takes 18 units.
    const int side = units_.px(dot_ + 2 * ring_);
    setFixedSize(side, side);
}

void BadgeDot::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(qcolor(C_BG));
    // The ring is what remains visible of a full dark disc after the smaller gold one is painted
    // over it, so this order matters.
    p.drawEllipse(QRectF(rect()));
    const double ring = units_.pxf(ring_);
    p.setBrush(qcolor(C_GOLD));
    p.drawEllipse(QRectF(rect()).adjusted(ring, ring, -ring, -ring));
}

// ---- Button ---------------------------------------------------------------------------------

Button::Button(const LayoutUnits& units, const QString& text, QWidget* parent)
    : QAbstractButton(parent), units_(units) {
    setText(text);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    apply_units();
}

void Button::set_looks(Look normal, Look hover, Look pressed, Look disabled) {
    normal_ = std::move(normal);
    hover_ = std::move(hover);
    pressed_ = std::move(pressed);
    disabled_ = std::move(disabled);
    update();
}

void Button::set_normal_look(Look l) {
    if (l == normal_) return;
    normal_ = std::move(l);
    update();
}

void Button::set_hover_look(Look l) {
    if (l == hover_) return;
    hover_ = std::move(l);
    update();
}

void Button::set_text_colors(Rgba normal, Rgba disabled) {
    text_ = normal;
    text_disabled_ = disabled;
    update();
}

void Button::set_text_color(Rgba normal) {
    text_ = normal;
    update();
}

void Button::set_font_size(double size) {
    font_size_ = size;
    apply_units();
}

void Button::set_bold(bool bold) {
    bold_ = bold;
    apply_units();
}

bool Button::set_text_utf8(std::string_view text) {
    if (text == last_) return false;
    last_.assign(text);
    setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    return true;
}

// The button becomes the dot's parent and so deletes it with itself. Moving to a new parent hides
// a widget in Qt, so showing the dot is left to the caller. Passing null only forgets the dot; it
// stays a child of its old parent.
void Button::set_badge(BadgeDot* dot) {
    badge_ = dot;
    if (badge_) {
        badge_->setParent(this);
        place_badge();
    }
}

// Disabled wins over pressed, and pressed over hover. A state without a look of its own falls back
// to the normal one, which may itself be null, so callers check the result. The reference points
// into the button and follows later look changes.
const Look& Button::current_look() const {
    const Look* l = &normal_;
    if (!isEnabled())
        l = &disabled_;
    else if (isDown())
        l = &pressed_;
    else if (underMouse())
        l = &hover_;
    return *l ? *l : normal_;
}

void Button::set_scale(double s) {
    scale_ = s;
    update();
}

// The size hint depends on the font and the units, so the layout is told to ask again. This also
// runs from the constructor, before there is a badge, which place_badge allows for.
void Button::apply_units() {
    setFont(unit_font(units_, font_size_, bold_));
    size_units.apply(this, units_);
    place_badge();
    updateGeometry();
}

// Only the normal look counts, so the button does not change size when hovered or pressed. Text of
// 60x20 pixels with margins of 14 and 10 pixels gives 88x40. An empty text is measured as one
// letter to keep the height of a line.
QSize Button::sizeHint() const {
    const Look& l = normal_;
    const double mx = l ? l->margin_x : 14;
    const double my = l ? l->margin_y : 10;
    const QSize t = fontMetrics().size(0, text().isEmpty() ? QStringLiteral("M") : text());
    return {t.width() + 2 * units_.px(mx), t.height() + 2 * units_.px(my)};
}

QSize Button::minimumSizeHint() const {
    // A button that cuts its text may shrink to 20 units wide but keeps its full height; otherwise
    // the layout may not go below the size hint.
    return cut_ ? QSize(units_.px(20), sizeHint().height()) : sizeHint();
}

void Button::resizeEvent(QResizeEvent*) {
    place_badge();
}

void Button::place_badge() {
    if (!badge_) return;
    // The dot reaches 2 units past the top right corner: for a button 100 wide, a dot of 18 and 2
    // pixels for 2 units, it sits at (84, -2). It depends on both widths, so it is placed again
    // after a resize or a change of units.
    badge_->move(width() - badge_->width() + units_.px(2), -units_.px(2));
    badge_->raise();
}

void Button::enterEvent(QEnterEvent*) {
    // current_look reads underMouse(), which changes without any setter being called, so entering
    // and leaving must ask for the repaint.
    update();
}

void Button::leaveEvent(QEvent*) {
    update();
}

void Button::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The scale applies to the look and the text together, but not to the badge, which is a widget
    // of its own.
    if (scale_ != 1) {
        const QPointF c = QRectF(rect()).center();
        p.translate(c);
        p.scale(scale_, scale_);
        p.translate(-c);
    }
    const Look& l = current_look();
    if (l) paint_look(p, rect(), *l, units_);
    // Without a look the text gets the whole rectangle.
    const double mx = l ? units_.pxf(l->margin_x) : 0;
    const double my = l ? units_.pxf(l->margin_y) : 0;
    const QRectF r = QRectF(rect()).adjusted(mx, my, -mx, -my);
    p.setPen(qcolor(isEnabled() ? text_ : text_disabled_));
    p.setFont(font());
    if (cut_) {
        p.drawText(r, Qt::AlignCenter,
                   fontMetrics().elidedText(text(), Qt::ElideRight, static_cast<int>(r.width())));
    } else {
        p.drawText(r, Qt::AlignCenter | Qt::TextWordWrap, text());
    }
}

// ---- ToggleSwitch ---------------------------------------------------------------------------

namespace {
constexpr double SWITCH_W = 76;
constexpr double SWITCH_H = 40;
}  // namespace

ToggleSwitch::ToggleSwitch(const LayoutUnits& units, QWidget* parent)
    : QAbstractButton(parent), units_(units), slide_(new QPropertyAnimation(this, "knob", this)) {
    setCheckable(true);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    slide_->setDuration(120);
    slide_->setEasingCurve(QEasingCurve::OutQuad);
    apply_units();
}

void ToggleSwitch::set_knob(double k) {
    knob_ = k;
    update();
}

void ToggleSwitch::apply_units() {
    setFixedSize(units_.px(SWITCH_W), units_.px(SWITCH_H));
}

QSize ToggleSwitch::sizeHint() const {
    return {units_.px(SWITCH_W), units_.px(SWITCH_H)};
}

void ToggleSwitch::checkStateSet() {
    const double target = isChecked() ? 1 : 0;
    // A running slide is stopped first, or it would go on overwriting the knob. A hidden switch
    // jumps to its end position, as nobody would see it move.
    slide_->stop();
    if (!isVisible()) {
        set_knob(target);
        return;
    }
    // Starting from the current knob_ lets a switch reversed halfway turn back from where it is,
    // without a jump.
    slide_->setStartValue(knob_);
    slide_->setEndValue(target);
    slide_->start();
}

void ToggleSwitch::nextCheckState() {
    setChecked(!isChecked());
}

void ToggleSwitch::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = rect();
    const double radius = r.height() / 2;
    p.setPen(Qt::NoPen);
    p.setBrush(qcolor(blended(C_DISABLED, C_ACCENT, knob_)));
    p.drawRoundedRect(r, radius, radius);
    const double pad = units_.pxf(4);
    const double d = r.height() - 2 * pad;
    // The knob travels the width left after padding and its own diameter. At one pixel per unit,
    // 76x40 gives d = 32 and a travel of 36, so x runs from 4 when off to 40 when on, leaving 4 on
    // the right. The same knob_ blends the track colour, so both move in step.
    const double x = pad + (r.width() - 2 * pad - d) * knob_;
    p.setBrush(qcolor(C_TEXT));
    p.drawEllipse(QRectF(x, pad, d, d));
}

// ---- ToastView ------------------------------------------------------------------------------

namespace {
constexpr double TOAST_FONT = 22;
}  // namespace

ToastView::ToastView(const LayoutUnits& units, Look look, QWidget* parent)
    : QWidget(parent), units_(units), look_(std::move(look)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    apply_units();
}

void ToastView::set_message(const QString& text) {
    text_ = text;
    update();
}

void ToastView::set_alpha(double a) {
    alpha_ = a;
    update();
}

// Wraps the message at the width inside the margins, with a height limit too large to matter. At
// 300 wide with margins of 20 and 12, text wraps at 260, and 54 pixels of lines give a height of
// 78. The result holds only for the current message and font, so ask again after either changes;
// the view does not resize itself.
int ToastView::height_for(int width_px) const {
    const int mx = units_.px(look_->margin_x);
    const int my = units_.px(look_->margin_y);
    const QFontMetrics fm(font_);
    const QRect text = fm.boundingRect(QRect(0, 0, std::max(1, width_px - 2 * mx), 100000),
                                       Qt::AlignHCenter | Qt::TextWordWrap, text_);
    return text.height() + 2 * my;
}

void ToastView::apply_units() {
    font_ = unit_font(units_, TOAST_FONT, true);
}

void ToastView::paintEvent(QPaintEvent*) {
    if (alpha_ <= 0) return;
    QPainter p(this);
    // The stored alpha is not limited, so values above 1 are capped here. The opacity covers panel
    // and text alike, so they fade together.
    p.setOpacity(std::min(alpha_, 1.0));
    paint_look(p, rect(), *look_, units_);
    const double mx = units_.pxf(look_->margin_x);
    const double my = units_.pxf(look_->margin_y);
    p.setPen(qcolor(C_TEXT));
    p.setFont(font_);
    p.drawText(QRectF(rect()).adjusted(mx, my, -mx, -my), Qt::AlignCenter | Qt::TextWordWrap,
               text_);
}

// ---- DimLayer -------------------------------------------------------------------------------

DimLayer::DimLayer(QWidget* parent) : QWidget(parent) {}

void DimLayer::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor::fromRgbF(0, 0, 0, 0.65f));
}

void DimLayer::mousePressEvent(QMouseEvent* e) {
    // Accepting the press keeps it from going on to the parent widget. The signal comes last, and
    // nothing here touches the layer after it.
    e->accept();
    emit pressed();
}

}  // namespace brassvale

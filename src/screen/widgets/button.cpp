/*
 * Picks a look from the button's state and paints it with the text on top; after a refused press
 * an animation adds a fading red wash and a shake. Fonts and fixed sizes are derived from the
 * layout units in apply_units(), which the font setters run again. The size hints use the normal
 * look and the full-size font, while painting uses the current look and, unless the text is cut, a
 * font shrunk to fit inside its margins. The measured text size and the shrunk font are both
 * cached, and a change their keys do not cover has to drop them.
 */
#include "screen/widgets/button.h"

#include <QEnterEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace brassvale {

namespace {

// The refusal: a red wash over the button's look and a sideways shake that die away together.
constexpr Rgba REFUSAL_RED{0.86, 0.2, 0.14, 1};
constexpr double REFUSAL_WASH = 0.45;  // alpha of the wash at the press
constexpr double REFUSAL_SHAKE = 3;    // units either side
constexpr double REFUSAL_SWINGS = 3;   // full swings over the refusal

}  // namespace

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

void Button::set_light_text(bool light) {
    if (light == light_) return;
    light_ = light;
    // The fitted font is looked up by room and text alone, so a change of weight has to drop it
    // here. The size hints keep to the button's own font, which is why no new layout is needed.
    fitted_valid_ = false;
    update();
}

bool Button::set_text_utf8(std::string_view text) {
    // Compared with the last text given here, not with text(), so an unchanged text costs no
    // conversion. A text set through setText() in between goes unnoticed.
    if (text == last_) return false;
    last_.assign(text);
    setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    return true;
}

void Button::set_badge(BadgeDot* dot) {
    badge_ = dot;
    if (badge_) {
        // As the dot's parent, the button also deletes it when it is destroyed itself.
        badge_->setParent(this);
        place_badge();
    }
}

const Look& Button::current_look() const {
    // Disabled wins over pressed, and pressed over hover.
    const Look* l = &normal_;
    if (!isEnabled())
        l = &disabled_;
    else if (isDown())
        l = &pressed_;
    else if (underMouse())
        l = &hover_;
    // A state without a look of its own takes the normal one. That may be unset too, so callers
    // test the result before using it.
    return *l ? *l : normal_;
}

void Button::set_scale(double s) {
    scale_ = s;
    update();
}

void Button::refuse() {
    if (!refusal_fade_) {
        // Made once, owned by the button and reused. It finds set_refusal() through the property's
        // name, which has to match the Q_PROPERTY declaration.
        refusal_fade_ = new QPropertyAnimation(this, "refusal", this);
        refusal_fade_->setDuration(REFUSAL_MS);
        refusal_fade_->setStartValue(1.0);
        refusal_fade_->setEndValue(0.0);
    }
    // A refusal that comes while the last one is still fading starts over at full strength.
    refusal_fade_->stop();
    set_refusal(1);
    refusal_fade_->start();
}

void Button::set_refusal(double r) {
    refusal_ = r;
    update();
}

void Button::apply_units() {
    setFont(unit_font(units_, font_size_, bold_));
    light_font_ = unit_font(units_, font_size_, false);
    // The fitted font's key does not include the font it started from, so new fonts must drop it.
    // The measured text size needs no such step, as it is compared with font().
    fitted_valid_ = false;
    size_units.apply(this, units_);
    place_badge();
    updateGeometry();
}

QSize Button::sizeHint() const {
    // Taken from the normal look in every state, so that the hint stays the same while the button
    // is hovered or pressed.
    const Look& l = normal_;
    const double mx = l ? l->margin_x : 14;
    const double my = l ? l->margin_y : 10;
    const QSize t = text_size();
    return {t.width() + 2 * units_.px(mx), t.height() + 2 * units_.px(my)};
}

QSize Button::text_size() const {
    // An empty text is measured as one letter, which keeps the button a line high.
    const QString shown = text().isEmpty() ? QStringLiteral("M") : text();
    if (!text_size_valid_ || text_size_text_ != shown || text_size_font_ != font()) {
        text_size_ = fontMetrics().size(0, shown);
        text_size_text_ = shown;
        text_size_font_ = font();
        text_size_valid_ = true;
        ++text_measures_;
    }
    return text_size_;
}

QSize Button::minimumSizeHint() const {
    return cut_ ? QSize(units_.px(20), sizeHint().height()) : sizeHint();
}

void Button::resizeEvent(QResizeEvent*) {
    place_badge();
}

void Button::place_badge() {
    if (!badge_) return;
    // The dot reaches 2 units past the top and right edges: with a button 200 pixels wide, a dot
    // of 16 and 2 units making 2 pixels, it goes to x 186, y -2.
    badge_->move(width() - badge_->width() + units_.px(2), -units_.px(2));
    badge_->raise();
}

void Button::enterEvent(QEnterEvent*) {
    update();
}

void Button::leaveEvent(QEvent*) {
    update();
}

QRectF Button::text_room() const {
    const Look& l = current_look();
    const double mx = l ? units_.pxf(l->margin_x) : 0;
    const double my = l ? units_.pxf(l->margin_y) : 0;
    return QRectF(rect()).adjusted(mx, my, -mx, -my);
}

// The result refers to the cached font, which the next fit overwrites. The room comes from the
// current look, so a hover look with other margins causes a new fit.
const QFont& Button::shown_font() const {
    const QSizeF room = text_room().size();
    if (fitted_valid_ && fitted_room_ == room && fitted_text_ == text()) return fitted_;
    fitted_valid_ = true;
    fitted_room_ = room;
    fitted_text_ = text();
    fitted_ = light_ ? light_font_ : font();
    if (cut_ || text().isEmpty()) return fitted_;
    const QStringList lines = text().split(QLatin1Char('\n'));
    auto widest = [&lines](const QFont& f) {
        const QFontMetricsF fm(f);
        double w = 0;
        for (const QString& line : lines)
            w = std::max(w, fm.horizontalAdvance(line));
        return w;
    };
    // Smaller by the share that is missing, then a pixel at a time for what rounding leaves.
    int size = fitted_.pixelSize();
    for (double w = widest(fitted_); w > room.width() && size > 1; w = widest(fitted_)) {
        const int scaled = static_cast<int>(std::floor(size * room.width() / w));
        size = std::max(1, std::min(size - 1, scaled));
        fitted_.setPixelSize(size);
    }
    return fitted_;
}

void Button::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (scale_ != 1) {
        // Moving the centre to the origin and back makes the button grow or shrink about its
        // middle rather than its top left corner.
        const QPointF c = QRectF(rect()).center();
        p.translate(c);
        p.scale(scale_, scale_);
        p.translate(-c);
    }
    if (refusal_ > 0) {
        // The swing starts at 0 and shrinks with the wash: a quarter of the way through, refusal_
        // is 0.75, the sine is -1 and the button stands 2.25 units to the left.
        const double turn = (1 - refusal_) * REFUSAL_SWINGS * 2 * M_PI;
        p.translate(units_.pxf(REFUSAL_SHAKE) * refusal_ * std::sin(turn), 0);
    }
    const Look& l = current_look();
    if (l) paint_look(p, rect(), *l, units_);
    // Painted after the look but before the text, so the wash does not tint the letters.
    if (refusal_ > 0) {
        const double radius = l ? units_.pxf(l->radius) : 0;
        Rgba wash = REFUSAL_RED;
        wash.a = REFUSAL_WASH * refusal_;
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(qcolor(wash));
        p.drawRoundedRect(QRectF(rect()), radius, radius);
    }
    const QRectF r = text_room();
    p.setPen(qcolor(isEnabled() ? text_ : text_disabled_));
    if (cut_) {
        p.setFont(light_ ? light_font_ : font());
        const QFontMetrics metrics(p.font());
        p.drawText(r, Qt::AlignCenter,
                   metrics.elidedText(text(), Qt::ElideRight, static_cast<int>(r.width())));
    } else {
        p.setFont(shown_font());
        p.drawText(r, Qt::AlignCenter, text());
    }
}

}  // namespace brassvale

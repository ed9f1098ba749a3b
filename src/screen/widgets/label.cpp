#include "screen/widgets/label.h"

#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

#include "screen/text/glyph_masks.h"

namespace brassvale {

namespace {

// The glyph pictures every outlined label is put together from (the screen's thread only).
GlyphMasks& label_glyphs() {
    static GlyphMasks masks;
    return masks;
}

bool same(Rgba a, Rgba b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

}  // namespace

Label::Label(const LayoutUnits& units, const QString& text, double size, Rgba color,
             Qt::Alignment align, QWidget* parent)
    : QLabel(text, parent), units_(units), size_(size), color_(color) {
    setAlignment(align);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setTextFormat(Qt::PlainText);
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

void Label::set_cut(bool cut, int kept_tail) {
    cut_ = cut;
    kept_tail_ = std::max(0, kept_tail);
    setSizePolicy(cut ? QSizePolicy::Ignored : QSizePolicy::Preferred,
                  sizePolicy().verticalPolicy());
    if (cut) setMinimumWidth(0);
    update();
}

bool Label::set_text_utf8(std::string_view text) {
    if (text == last_) return false;
    last_.assign(text);
    setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    if (steady_ != Steady::No) fit_steady(false);
    return true;
}

void Label::set_steady(bool steady) {
    steady_ = steady ? Steady::FontHeight : Steady::No;
    if (steady) fit_steady(true);
}

void Label::keep_size() {
    steady_ = Steady::AsLabel;
    fit_steady(true);
}

void Label::fit_steady(bool allow_shrink) {
    const QMargins m = contentsMargins();
    const QFontMetrics fm(font());
    // Summed per character: the advances of single characters are cached by the font, where
    // measuring the whole text would shape it again every frame. Kerning only narrows it. Every
    // digit counts as wide as the widest, so that a number ticking over keeps its box and only
    // a longer one widens it.
    if (widest_digit_ < 0)
        for (char d = '0'; d <= '9'; ++d)
            widest_digit_ = std::max(widest_digit_, fm.horizontalAdvance(QLatin1Char(d)));
    int advance = 0;
    for (const QChar c : text())
        advance += c.isDigit() ? widest_digit_ : fm.horizontalAdvance(c);
    const int w = advance + m.left() + m.right() + 2;
    // A row's line keeps the height the layout gave it as a plain label (the bounds of one
    // line, which no text changes); a header readout has the font's height.
    const int line_h =
        steady_ == Steady::AsLabel
            ? fm.boundingRect(
                    0, 0, 1 << 20, 2000,
                    static_cast<int>(alignment() & ~(Qt::AlignVCenter | Qt::AlignHCenter)),
                    QStringLiteral("0"))
                  .height()
            : fm.height();
    const int h = line_h + m.top() + m.bottom();
    // A fixed size keeps the layout from being asked again when only the text changes.
    if (allow_shrink || w > maximumWidth() || maximumWidth() != minimumWidth()) setFixedWidth(w);
    if (h != maximumHeight() || h != minimumHeight()) setFixedHeight(h);
}

int Label::heightForWidth(int width) const {
    if (!wordWrap()) return QLabel::heightForWidth(width);
    const QString t = text();
    const QMargins m = contentsMargins();
    if (t != hfw_text_ || font() != hfw_font_ || m != hfw_margins_) {
        hfw_.fill({});
        hfw_text_ = t;
        hfw_font_ = font();
        hfw_margins_ = m;
    }
    for (const HeightForWidth& kept : hfw_)
        if (kept.width == width) return kept.height;
    HeightForWidth& entry = hfw_[hfw_next_];
    hfw_next_ = (hfw_next_ + 1) % HFW_KEPT;
    entry = {width, QLabel::heightForWidth(width)};
    ++height_layouts_;
    return entry.height;
}

void Label::apply_units() {
    setFont(unit_font(units_, size_, bold_));
    widest_digit_ = -1;
    // Room for the outline, so that it is not clipped at the label's edges.
    const int o = outline_ > 0 ? units_.px(outline_) : 0;
    setContentsMargins(o, 0, o, 0);
    if (steady_ != Steady::No) fit_steady(true);
}

QString Label::cut_text(int width) const {
    const QFontMetrics fm = fontMetrics();
    const QString& t = text();
    if (kept_tail_ <= 0 || kept_tail_ >= t.size() || fm.horizontalAdvance(t) <= width)
        return fm.elidedText(t, Qt::ElideRight, width);
    const QString tail = t.right(kept_tail_);
    const int room = width - fm.horizontalAdvance(tail);
    return fm.elidedText(t.left(t.size() - kept_tail_), Qt::ElideRight, std::max(0, room)) + tail;
}

void Label::paintEvent(QPaintEvent* e) {
    if (outline_ <= 0 && !cut_) {
        QLabel::paintEvent(e);
        return;
    }
    QPainter p(this);
    // One line of outlined text is a picture, made once per text: a readout rewritten every
    // frame costs a few byte loops, and a repaint of an unchanged one a copy.
    if (outline_ > 0 && paint_outlined_line(p)) return;
    p.setRenderHint(QPainter::Antialiasing);
    p.setFont(font());
    const QRect r = contentsRect();
    const QString shown = cut_ && !wordWrap() ? cut_text(r.width()) : text();
    if (outline_ <= 0) {
        p.setPen(qcolor(color_));
        p.drawText(r, static_cast<int>(alignment()), shown);
        return;
    }
    paint_outlined_layout(p, shown);
}

bool Label::paint_outlined_line(QPainter& p) {
    const Qt::Alignment h = alignment() & Qt::AlignHorizontal_Mask;
    const Qt::Alignment v = alignment() & Qt::AlignVertical_Mask;
    if (wordWrap() || (h != Qt::AlignLeft && h != Qt::AlignHCenter) || v != Qt::AlignVCenter ||
        text().contains(QLatin1Char('\n')))
        return false;
    const QRect r = contentsRect();
    const qreal dpr = devicePixelRatioF();
    const double width = units_.pxf(outline_);
    if (text() != outlined_source_ || r.size() != outlined_box_ || font() != outlined_font_ ||
        !same(color_, outlined_color_) || dpr != outlined_dpr_ || width != outlined_width_ ||
        h != outlined_align_) {
        outlined_align_ = h;
        outlined_source_ = text();
        outlined_box_ = r.size();
        outlined_font_ = font();
        outlined_color_ = color_;
        outlined_dpr_ = dpr;
        outlined_width_ = width;
        const QString shown = cut_ ? cut_text(r.width()) : text();
        TextLook look;
        look.font = font();
        look.color = qcolor(color_);
        look.outline = qcolor(C_OUTLINE);
        look.outline_px = width;
        look.centered = h == Qt::AlignHCenter;
        look.glyphs = &label_glyphs();
        outlined_.render(shown, QSizeF(r.size()), look, dpr);
        ++outline_pictures_;
    }
    outlined_.draw(p, QPointF(r.topLeft()));
    return true;
}

void Label::paint_outlined_layout(QPainter& p, const QString& shown) {
    const QRect r = contentsRect();
    // Outlined text: laid out once, drawn in the outline colour around a small circle, then in
    // its own colour on top. The glyphs come from the font's cache, which stays cheap for a text
    // that changes every frame, where stroking glyph paths would load every outline anew.
    QTextLayout layout(shown, font());
    QTextOption opt(alignment());
    opt.setWrapMode(wordWrap() ? QTextOption::WordWrap : QTextOption::NoWrap);
    layout.setTextOption(opt);
    layout.beginLayout();
    double height = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(r.width());
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    QPointF at(r.left(), r.top());
    if (alignment() & Qt::AlignVCenter) at.ry() += (r.height() - height) / 2;
    if (alignment() & Qt::AlignBottom) at.ry() += r.height() - height;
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

}  // namespace brassvale

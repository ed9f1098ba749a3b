#include "screen/widgets/label.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QStyleOption>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "screen/access/spoken.h"
#include "screen/text/glyph_masks.h"
#include "screen/text/text_util.h"
#include "screen/widgets/first_frame.h"
#include "screen/widgets/paint_target.h"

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

// The glyph pictures plain lines are put together from (the screen's thread only).
LineGlyphs& line_glyphs() {
    static LineGlyphs glyphs;
    return glyphs;
}

using Advances = std::array<qreal, 256>;

// The advances of a font's first 256 characters, measured as they are first asked for and
// shared by every label of that font (the screen's thread only). A few fonts are remembered;
// a label keeps its own table alive while it uses it.
std::shared_ptr<Advances> advances_of(const QFont& font) {
    static std::vector<std::pair<QFont, std::shared_ptr<Advances>>> known;
    constexpr size_t KEPT = 24;
    for (auto it = known.begin(); it != known.end(); ++it) {
        if (same_font(it->first, font)) {
            std::rotate(it, it + 1, known.end());
            return known.back().second;
        }
    }
    if (known.size() >= KEPT) known.erase(known.begin());
    auto table = std::make_shared<Advances>();
    table->fill(-1);
    known.emplace_back(font, table);
    return table;
}

// The bounds of what is not transparent in a premultiplied image.
QRect covered(const QImage& image) {
    int top = image.height(), bottom = -1, left = image.width(), right = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        int first = -1, last = -1;
        for (int x = 0; x < image.width(); ++x) {
            if (row[x] != 0) {
                if (first < 0) first = x;
                last = x;
            }
        }
        if (first < 0) continue;
        top = std::min(top, y);
        bottom = y;
        left = std::min(left, first);
        right = std::max(right, last);
    }
    if (bottom < 0) return {};
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

}  // namespace

Label::Label(const LayoutUnits& units, const QString& text, double size, Rgba color,
             Qt::Alignment align, QWidget* parent)
    : QLabel(text, parent), units_(units), size_(size), color_(color) {
    setAlignment(align);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The window keeps its column inside the safe area itself, so no label reaches into the
    // unsafe edges; without this, every contentsRect() (each new text, each paint of a readout)
    // walked up to the window and its platform window to ask for margins that are always none.
    setAttribute(Qt::WA_ContentsMarginsRespectsSafeArea, false);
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
    const QString t = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    // A line whose box keeps its size repaints only where its glyphs changed: QLabel would
    // repaint its whole box, and the panel under it. An outlined readout is redrawn at once and
    // knows the part its glyph masks rewrote; a plain left-aligned line keeps the glyphs before
    // the first changed character. Updates are held back by the attribute alone, as switching
    // them back on with setUpdatesEnabled repaints everything.
    const bool outlined = outline_ > 0 && outline_pictures_ > 0;
    const bool plain = outline_ <= 0 && !cut_ && !wordWrap() &&
                       (alignment() & Qt::AlignHorizontal_Mask) == Qt::AlignLeft &&
                       layoutDirection() == Qt::LeftToRight;
    const QChar newline(QLatin1Char('\n'));
    const bool narrow = steady_ != Steady::No && (outlined || plain) && isVisible() &&
                        updatesEnabled() && !t.contains(newline) &&
                        !QLabel::text().contains(newline);
    if (!narrow) {
        setText(t);
        tell_reader();
        if (steady_ != Steady::No) fit_steady(false);
        return true;
    }
    const QString shown = QLabel::text();
    const QSize before = size();
    setAttribute(Qt::WA_UpdatesDisabled, true);
    setText(t);
    setAttribute(Qt::WA_UpdatesDisabled, false);
    tell_reader();
    fit_steady(false);
    if (size() != before) {
        update();
        return true;
    }
    if (plain) {
        // A composed line knows the pixels its new glyphs rewrote.
        if (composed_line() && refresh_line()) {
            if (!glyph_line_.changed().isEmpty()) update(glyph_line_.changed());
            return true;
        }
        const int from = first_change(shown, t);
        if (from < width()) update(QRect(from, 0, width() - from, height()));
        return true;
    }
    if (!outlined_line() || !refresh_outlined_line()) {
        update();
        return true;
    }
    const QRectF changed = outlined_.changed();
    if (!changed.isEmpty())
        update(changed.translated(contentsRect().topLeft()).toAlignedRect().adjusted(-1, -1, 1, 1));
    return true;
}

void Label::tell_reader() {
    // The toolkit tells a reader of a new text only for a label without a name of its own; one
    // named by what it is (a readout) is looked up only when a reader listens.
    if (!accessibleName().isEmpty()) name_changed(this);
}

int Label::first_change(const QString& before, const QString& after) {
    const auto n = std::min(before.size(), after.size());
    qsizetype common = 0;
    while (common < n && before[common] == after[common])
        ++common;
    // A glyph's place follows the advances before it: only the last common character's advance
    // (kerned against the changed one) or a ligature across the change can differ, so the
    // glyphs before those two stay where they were.
    const qsizetype kept = common - 2;
    if (kept <= 0) return 0;
    const QFontMetrics fm(font());
    qreal x = contentsRect().left();
    for (qsizetype i = 0; i < kept; ++i) {
        if (before[i] == QLatin1Char('\t')) return 0;
        x += char_advance(before[i]);
    }
    // Room for kerning and for ink that reaches left of its glyph's place.
    return std::max(0, static_cast<int>(std::floor(x)) - fm.height() / 2);
}

qreal Label::char_advance(QChar c) {
    if (!advances_) advances_ = advances_of(font());
    Advances& known = *advances_;
    // The font's metrics are made only for a character not measured yet.
    if (c.unicode() >= known.size()) return QFontMetricsF(font()).horizontalAdvance(c);
    qreal& a = known[c.unicode()];
    if (a < 0) a = QFontMetricsF(font()).horizontalAdvance(c);
    return a;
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
    // Summed per character, from the advances kept for the font: measuring the whole text would
    // shape it again every frame. Kerning only narrows it. The advances are summed as the text
    // is laid out, in fractions of a pixel: summed rounded, a long line of a small font came
    // out pixels short and lost its last glyph. Every digit counts as wide as the widest, so
    // that a number ticking over keeps its box and only a longer one widens it.
    if (widest_digit_ < 0)
        for (char d = '0'; d <= '9'; ++d)
            widest_digit_ = std::max(widest_digit_, char_advance(QLatin1Char(d)));
    qreal advance = 0;
    // Read through a const copy: a loop over the returned text itself would copy its characters
    // away from the label's, on every new text.
    const QString t = text();
    for (const QChar c : t)
        advance += c.isDigit() ? widest_digit_ : char_advance(c);
    const int w = static_cast<int>(std::ceil(advance)) + m.left() + m.right() + 2;
    // A row's line keeps the height the layout gave it as a plain label (the bounds of one
    // line, which no text changes); a header readout has the font's height.
    const int flags = static_cast<int>(alignment() & ~(Qt::AlignVCenter | Qt::AlignHCenter));
    if (steady_ == Steady::AsLabel && (line_height_ < 0 || line_flags_ != flags)) {
        const QFontMetrics fm(font());
        line_height_ = fm.boundingRect(0, 0, 1 << 20, 2000, flags, QStringLiteral("0")).height();
        line_flags_ = flags;
    }
    if (steady_ != Steady::AsLabel && font_height_ < 0)
        font_height_ = QFontMetrics(font()).height();
    const int line_h = steady_ == Steady::AsLabel ? line_height_ : font_height_;
    const int h = line_h + m.top() + m.bottom();
    // A fixed size keeps the layout from being asked again when only the text changes.
    if (allow_shrink || w > maximumWidth() || maximumWidth() != minimumWidth()) setFixedWidth(w);
    if (h != maximumHeight() || h != minimumHeight()) setFixedHeight(h);
}

qreal Label::pixel_ratio() const {
    if (dpr_ <= 0) dpr_ = devicePixelRatioF();
    return dpr_;
}

bool Label::event(QEvent* e) {
    if (e->type() == QEvent::ScreenChangeInternal || e->type() == QEvent::Show) dpr_ = 0;
    return QLabel::event(e);
}

void Label::changeEvent(QEvent* e) {
    // Measures kept for the font are the old font's.
    if (e->type() == QEvent::FontChange) forget_measures();
    QLabel::changeEvent(e);
}

void Label::forget_measures() {
    widest_digit_ = -1;
    line_height_ = -1;
    font_height_ = -1;
    advances_.reset();
}

int Label::heightForWidth(int width) const {
    if (!wordWrap()) return plain_line() ? line_size().height() : QLabel::heightForWidth(width);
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
    forget_measures();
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

bool Label::keep_backdrop() {
    const bool kept = steady_ != Steady::No && backdrop_.refresh(*this, dpr_);
    if (kept != testAttribute(Qt::WA_OpaquePaintEvent)) {
        // Taken for opaque from the next paint on. One that no longer can be (a widget came
        // under it) paints over whatever the window held there: painted again, the window
        // paints under it.
        setAttribute(Qt::WA_OpaquePaintEvent, kept);
        if (!kept) update();
    }
    return kept;
}

void Label::paintEvent(QPaintEvent* e) {
    painted_ = true;
    QPoint offset;
    QPaintDevice* device = redirected(&offset);
    dpr_ = PaintTarget::pixel_ratio(*this, device);
    // What lies under a label that keeps it comes first.
    const bool kept = keep_backdrop();
    if (outline_ > 0) {
        if (kept && outlined_line()) {
            refresh_outlined_line();
            compose_shown();
            // Straight into the window's buffer where it can be: a readout rewritten every
            // frame then starts no painter.
            const PaintTarget target = PaintTarget::redirected(device, offset);
            const QRegion& region = e->region();
            if (target.usable() && std::all_of(region.begin(), region.end(), [&](const QRect& r) {
                    return target.copy(shown_, r);
                })) {
                ++copies_into_window_;
                return;
            }
            QPainter p(this);
            KeptBackdrop::paint_opaque(p, shown_, region);
            return;
        }
        QPainter p(this);
        if (kept) backdrop_.paint(p, e->region());
        // One line of outlined text is a picture, made once per text: a readout rewritten every
        // frame costs a few byte loops, and a repaint of an unchanged one a copy.
        if (paint_outlined_line(p)) return;
        p.setRenderHint(QPainter::Antialiasing);
        p.setFont(font());
        const QRect r = contentsRect();
        paint_outlined_layout(p, cut_ && !wordWrap() ? cut_text(r.width()) : text());
        return;
    }
    if (composed_line() && refresh_line()) {
        QPainter p(this);
        if (kept) backdrop_.paint(p, e->region());
        glyph_line_.draw(p, e->rect());
        return;
    }
    if (kept) {
        QPainter p(this);
        backdrop_.paint(p, e->region());
    }
    // A text without an outline is drawn directly the first time it is painted in a new look,
    // so that one that changes on every refresh costs nothing more; painted again unchanged (a
    // neighbour's repaint, a scroll), it is drawn once into a picture that is copied from then
    // on, where laying it out, shaping and drawing its glyphs cost about 100 k instructions.
    PlainLook look = plain_look();
    // On a screen of a fractional scale a widget's place falls between device pixels, where a
    // picture would be copied shifted from where the glyphs are drawn: those draw directly.
    const bool whole_scale = look.dpr == std::floor(look.dpr);
    if (!(look == plain_look_) || !whole_scale) {
        plain_look_ = std::move(look);
        plain_made_ = false;
        if (cut_) {
            QPainter p(this);
            paint_cut(p);
        } else {
            QLabel::paintEvent(e);
        }
        return;
    }
    if (!plain_made_) make_plain_picture(plain_look_.dpr);
    if (plain_drawn_.isEmpty()) return;
    QPainter p(this);
    p.drawImage(QPointF(plain_drawn_.topLeft()) / plain_look_.dpr, plain_, QRectF(plain_drawn_));
}

void Label::compose_shown() {
    const QImage& under = backdrop_.picture();
    if (shown_.size() != under.size() || shown_backdrop_ != backdrop_.made()) {
        if (shown_.size() != under.size()) shown_ = QImage(under.size(), QImage::Format_RGB32);
        shown_.setDevicePixelRatio(under.devicePixelRatio());
        shown_backdrop_ = backdrop_.made();
        shown_stale_ = shown_.rect();
    }
    shown_stale_ &= shown_.rect();
    if (!shown_stale_.isEmpty()) {
        // By stride from one start: scanLine() checks for sharing on every row.
        const qsizetype stride = shown_.bytesPerLine(), under_stride = under.bytesPerLine();
        const qsizetype left = shown_stale_.left() * qsizetype(sizeof(QRgb));
        const auto row = static_cast<size_t>(shown_stale_.width()) * sizeof(QRgb);
        uchar* to = shown_.bits();
        const uchar* from = under.constBits();
        for (int y = shown_stale_.top(); y <= shown_stale_.bottom(); ++y)
            std::memcpy(to + y * stride + left, from + y * under_stride + left, row);
        outlined_.blend_into(shown_, QPointF(contentsRect().topLeft()), shown_stale_);
        shown_stale_ = QRect();
    }
}

bool Label::composed_line() const {
    return steady_ != Steady::No && outline_ <= 0 && !cut_ && !wordWrap() &&
           alignment() == (Qt::AlignLeft | Qt::AlignVCenter) &&
           layoutDirection() == Qt::LeftToRight && isEnabled() && frameWidth() == 0 &&
           margin() == 0 && indent() <= 0;
}

bool Label::refresh_line() {
    GlyphLine::Look look;
    look.font = font();
    look.color = palette().brush(foregroundRole()).color();
    look.contents = contentsRect();
    look.size = size();
    look.dpr = pixel_ratio();
    return glyph_line_.compose(line_glyphs(), text(), look);
}

Label::PlainLook Label::plain_look() const {
    PlainLook look;
    look.text = text();
    look.size = size();
    look.contents = contentsRect();
    look.font = font();
    look.color = palette().brush(foregroundRole()).color().rgba64();
    look.own_color = qcolor(color_).rgba64();
    look.dpr = pixel_ratio();
    look.flags = static_cast<int>(alignment()) | (wordWrap() ? 1 << 16 : 0) | (cut_ ? 1 << 17 : 0) |
                 (isEnabled() ? 1 << 18 : 0) | (layoutDirection() == Qt::RightToLeft ? 1 << 19 : 0);
    look.kept_tail = kept_tail_;
    return look;
}

void Label::make_plain_picture(qreal dpr) {
    const QSize device(static_cast<int>(std::ceil(width() * dpr)),
                       static_cast<int>(std::ceil(height() * dpr)));
    if (plain_.size() != device || plain_.devicePixelRatio() != dpr) {
        plain_ = QImage(device, QImage::Format_ARGB32_Premultiplied);
        plain_.setDevicePixelRatio(dpr);
    }
    plain_.fill(Qt::transparent);
    {
        QPainter p(&plain_);
        if (cut_)
            paint_cut(p);
        else
            paint_plain(p);
    }
    plain_drawn_ = covered(plain_);
    plain_made_ = true;
    ++plain_pictures_;
}

void Label::paint_plain(QPainter& p) {
    // As the plain label draws its text (no margin, indent or frame, plain text).
    QStyleOption opt;
    opt.initFrom(this);
    const Qt::LayoutDirection direction =
        text().isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
    const int align = static_cast<int>(QStyle::visualAlignment(
        direction, Qt::Alignment(static_cast<int>(alignment()) | Qt::TextExpandTabs |
                                 (wordWrap() ? Qt::TextWordWrap : 0))));
    const int flags = align | (direction == Qt::LeftToRight ? Qt::TextForceLeftToRight
                                                            : Qt::TextForceRightToLeft);
    p.setFont(font());
    style()->drawItemText(&p, contentsRect(), flags, opt.palette, isEnabled(), text(),
                          foregroundRole());
}

void Label::paint_cut(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setFont(font());
    const QRect r = contentsRect();
    p.setPen(qcolor(color_));
    p.drawText(r, static_cast<int>(alignment()), wordWrap() ? text() : cut_text(r.width()));
}

bool Label::outlined_line() const {
    const Qt::Alignment h = alignment() & Qt::AlignHorizontal_Mask;
    const Qt::Alignment v = alignment() & Qt::AlignVertical_Mask;
    return !wordWrap() && (h == Qt::AlignLeft || h == Qt::AlignHCenter) && v == Qt::AlignVCenter &&
           !text().contains(QLatin1Char('\n'));
}

bool Label::refresh_outlined_line() {
    const Qt::Alignment h = alignment() & Qt::AlignHorizontal_Mask;
    const QRect r = contentsRect();
    const qreal dpr = pixel_ratio();
    const double width = units_.pxf(outline_);
    const bool same_look = r.size() == outlined_box_ && same_font(outlined_font_, font()) &&
                           same(color_, outlined_color_) && dpr == outlined_dpr_ &&
                           width == outlined_width_ && h == outlined_align_;
    if (same_look && text() == outlined_source_) return false;
    outlined_align_ = h;
    outlined_source_ = text();
    outlined_box_ = r.size();
    outlined_font_ = font();
    outlined_color_ = color_;
    outlined_dpr_ = dpr;
    outlined_width_ = width;
    const QString shown = cut_ ? cut_text(r.width()) : text();
    // What the line is drawn with follows from what same_look compares.
    if (!same_look) outlined_text_look_ = outlined_look();
    const TextLook& look = outlined_text_look_;
    const bool taken = outlined_job_ && outlined_job_->take(outlined_, shown, r.size(), look, dpr);
    outlined_job_.reset();
    if (!taken) outlined_.render(shown, QSizeF(r.size()), look, dpr);
    ++outline_pictures_;
    // The shown picture is put together again where the new text differs, or whole.
    if (same_look && !taken) {
        const QRectF changed = outlined_.changed().translated(r.topLeft());
        const QRectF device(changed.topLeft() * dpr, changed.size() * dpr);
        if (!changed.isEmpty()) shown_stale_ |= device.toAlignedRect().adjusted(-1, -1, 1, 1);
    } else {
        shown_backdrop_ = -1;
    }
    return true;
}

TextLook Label::outlined_look() const {
    TextLook look;
    look.font = font();
    look.color = qcolor(color_);
    look.outline = qcolor(C_OUTLINE);
    look.outline_px = units_.pxf(outline_);
    look.centered = (alignment() & Qt::AlignHorizontal_Mask) == Qt::AlignHCenter;
    look.glyphs = &label_glyphs();
    return look;
}

void Label::moveEvent(QMoveEvent* e) {
    QLabel::moveEvent(e);
    // An opaque widget that moves has its pixels copied along, and what lay under it at its
    // old place with them.
    if (testAttribute(Qt::WA_OpaquePaintEvent)) update();
}

void Label::resizeEvent(QResizeEvent* e) {
    QLabel::resizeEvent(e);
    start_outlined_job();
}

void Label::start_outlined_job() {
    if (painted_ || !before_first_frame(*this) || outline_ <= 0 || !outlined_line() ||
        text().isEmpty())
        return;
    const QRect r = contentsRect();
    if (!outlined_job_) outlined_job_ = std::make_unique<TextImageJob>();
    if (!outlined_job_->start(cut_ ? cut_text(r.width()) : text(), r.size(), outlined_look(),
                              pixel_ratio()))
        outlined_job_.reset();
}

bool Label::paint_outlined_line(QPainter& p) {
    if (!outlined_line()) return false;
    refresh_outlined_line();
    outlined_.draw(p, QPointF(contentsRect().topLeft()));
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

// A label's size hints for a plain line of text. QLabel measures the text three times for one
// query (its preferred size, the height of a single line and the width when wrapped as narrow as
// it goes); a line that never wraps has the same bounds for all three, so it is measured once
// and kept until its text, font or alignment changes.

#include <QStyle>

#include "screen/widgets/label.h"

namespace brassvale {

bool Label::plain_line() const {
    // What QLabel would measure otherwise: no text, wrapping, rich text, a text control, a
    // picture, an indent, a margin, a frame or a shortcut.
    constexpr auto selectable = Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard;
    return !text().isEmpty() && !wordWrap() && textFormat() == Qt::PlainText &&
           !(textInteractionFlags() & selectable) && pixmap().isNull() && movie() == nullptr &&
           picture().isNull() && indent() < 0 && margin() == 0 && frameWidth() == 0 &&
           buddy() == nullptr;
}

QSize Label::line_size() const {
    ensurePolished();
    const QString& t = text();
    const Qt::LayoutDirection direction = t.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
    // As QLabel does: tabs expand, and centring is left out, as it would only round the bounds
    // differently.
    const int align = static_cast<int>(QStyle::visualAlignment(direction, alignment()) &
                                       ~(Qt::AlignVCenter | Qt::AlignHCenter)) |
                      Qt::TextExpandTabs;
    const QMargins m = contentsMargins();
    if (line_align_ != align || line_text_ != t || line_font_ != font()) {
        const QFontMetrics fm = fontMetrics();
        line_bounds_ = fm.boundingRect(0, 0, 2000 - m.left() - m.right(), 2000, align, t).size();
        line_text_ = t;
        line_font_ = font();
        line_align_ = align;
        ++line_measures_;
    }
    const QSize margins(m.left() + m.right(), m.top() + m.bottom());
    return (line_bounds_ + margins).expandedTo(minimumSize());
}

QSize Label::sizeHint() const {
    return plain_line() ? line_size() : QLabel::sizeHint();
}

QSize Label::minimumSizeHint() const {
    return plain_line() ? line_size() : QLabel::minimumSizeHint();
}

}  // namespace brassvale

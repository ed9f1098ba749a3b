/*
 * Lays items out from left to right and starts a new line when the next one does not fit. The same
 * pass in arrange() serves both to measure the height for a width and to place the items, so the
 * two cannot disagree. The layout owns its items until they are taken out.
 */
#include "screen/widgets/flow_box.h"

#include <QWidget>
#include <algorithm>

namespace brassvale {

FlowBox::FlowBox(const LayoutUnits& units, double h_gap, double v_gap, QWidget* parent)
    : QLayout(parent), units_(units), h_gap_(h_gap), v_gap_(v_gap) {
    setContentsMargins(0, 0, 0, 0);
}

FlowBox::~FlowBox() {
    for (QLayoutItem* item : items_)
        delete item;
}

void FlowBox::addItem(QLayoutItem* item) {
    items_.push_back(item);
}

int FlowBox::count() const {
    return static_cast<int>(items_.size());
}

QLayoutItem* FlowBox::itemAt(int index) const {
    return index >= 0 && index < count() ? items_[static_cast<size_t>(index)] : nullptr;
}

// The caller owns the item returned, and the items after it move down by one index.
QLayoutItem* FlowBox::takeAt(int index) {
    if (index < 0 || index >= count()) return nullptr;
    QLayoutItem* item = items_[static_cast<size_t>(index)];
    items_.erase(items_.begin() + index);
    return item;
}

int FlowBox::heightForWidth(int width) const {
    return arrange(QRect(0, 0, width, 0), false);
}

// The largest single item decides, since every item may stand on a line of its own: items of 40 by
// 20 and 60 by 10 give 60 by 20, plus margins.
QSize FlowBox::minimumSize() const {
    QSize size;
    for (const QLayoutItem* item : items_)
        if (!item->isEmpty()) size = size.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize FlowBox::sizeHint() const {
    return minimumSize();
}

void FlowBox::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

void FlowBox::apply_units() {
    // The gaps are converted anew in each pass, so dropping the cached layout is enough.
    invalidate();
}

// Three items of 40 by 20 in a width of 100, with gaps of 10 and 5 and no margins: two fit, the
// third would end at 140 and goes to y 25, and the height is 45.
int FlowBox::arrange(const QRect& rect, bool place) const {
    const QMargins m = contentsMargins();
    const QRect area = rect.adjusted(m.left(), m.top(), -m.right(), -m.bottom());
    const int gap_x = units_.px(h_gap_);
    const int gap_y = units_.px(v_gap_);
    int x = area.x();
    int y = area.y();
    int line_h = 0;
    bool any = false;
    for (QLayoutItem* item : items_) {
        // Hidden widgets take neither room nor a gap.
        if (item->isEmpty()) continue;
        const QSize hint = item->sizeHint();
        // A widget that starts a line keeps it even when it is wider than the area.
        if (line_h > 0 && x + hint.width() > area.right() + 1) {
            x = area.x();
            y += line_h + gap_y;
            line_h = 0;
        }
        if (place) item->setGeometry(QRect(QPoint(x, y), hint));
        x += hint.width() + gap_x;
        line_h = std::max(line_h, hint.height());
        any = true;
    }
    // y already includes the top margin, so only the bottom one is added; without visible items
    // the margins alone remain.
    return any ? y + line_h - rect.y() + m.bottom() : m.top() + m.bottom();
}

}  // namespace brassvale

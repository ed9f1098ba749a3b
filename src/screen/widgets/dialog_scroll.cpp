/*
 * Wraps a dialog's content in a frameless, see-through scroll area that reports the content's own
 * size as its hint but accepts being made smaller. The content follows the viewport's width, so
 * only its height can call for a scroll bar. The bar's style holds pixel sizes and is built again
 * whenever the units change.
 */
#include "screen/widgets/dialog_scroll.h"

#include <QScrollBar>

namespace brassvale {

namespace {

constexpr double BAR_W = 6;

}  // namespace

// The content must not be null; the scroll area takes ownership of it.
DialogScroll::DialogScroll(const LayoutUnits& units, QWidget* content, QWidget* parent)
    : QScrollArea(parent), units_(units) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setAttribute(Qt::WA_TranslucentBackground);
    viewport()->setAutoFillBackground(false);
    // This has to come before the content's fill is switched off, because setWidget() switches it
    // on.
    setWidget(content);
    // The scroll area fills its widget by default; the dialog's panel shows through.
    content->setAutoFillBackground(false);
    apply_units();
}

int DialogScroll::heightForWidth(int w) const {
    const QWidget* content = widget();
    if (content == nullptr) return 0;
    // Wrapped text gets taller as it gets narrower, so content that can answer for a width is
    // asked for that; other content gives its fixed hint.
    const int h =
        content->hasHeightForWidth() ? content->heightForWidth(w) : content->sizeHint().height();
    return h + 2 * frameWidth();
}

QSize DialogScroll::sizeHint() const {
    const QWidget* content = widget();
    if (content == nullptr) return {};
    return content->sizeHint() + QSize(2 * frameWidth(), 2 * frameWidth());
}

QSize DialogScroll::minimumSizeHint() const {
    // Without this the layout could not press the area below its usual least size in a short
    // window.
    return {0, 0};
}

void DialogScroll::apply_units() {
    // A slim bar in the forge's colours, as beside the list.
    const int w = units_.px(BAR_W);
    // The radius is half the width, which rounds the handle's ends, and the least height keeps the
    // handle easy to grab beside long content. The zero heights remove the arrow buttons.
    verticalScrollBar()->setStyleSheet(
        QStringLiteral("QScrollBar:vertical{background:transparent;width:%1px;margin:0;}"
                       "QScrollBar::handle:vertical{background:rgba(233,133,41,150);"
                       "border-radius:%2px;min-height:%3px;}"
                       "QScrollBar::add-line,QScrollBar::sub-line{height:0;}"
                       "QScrollBar::add-page,QScrollBar::sub-page{background:transparent;}")
            .arg(w)
            .arg(w / 2)
            .arg(units_.px(40)));
}

}  // namespace brassvale

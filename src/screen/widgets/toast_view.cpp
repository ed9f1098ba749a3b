#include "screen/widgets/toast_view.h"

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <utility>

#include "screen/widgets/kept_backdrop.h"

namespace brassvale {

namespace {
constexpr double TOAST_FONT = 22;
}  // namespace

ToastView::ToastView(const LayoutUnits& units, Look look, QWidget* parent)
    : QWidget(parent), units_(units), look_(std::move(look)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    apply_units();
}

void ToastView::set_message(const QString& text) {
    if (text == text_) return;
    text_ = text;
    picture_ = QImage();
    update();
}

void ToastView::set_alpha(double a) {
    // The hold sets the same opacity on every animation step: nothing to draw again.
    if (a == alpha_) return;
    alpha_ = a;
    // Held or gone, the toast is painted over what the toolkit paints under it, as any widget;
    // only a fade, which repaints it on every frame, keeps a picture of what it covers.
    if (a > 0 && a < 1) {
        if (under_.isNull()) keep_backdrop();
    } else {
        forget_backdrop();
    }
    update();
}

void ToastView::set_backdrop_check(std::function<bool()> still_under) {
    still_under_ = std::move(still_under);
}

void ToastView::keep_backdrop() {
    if (!still_under_ || !isVisible() || !still_under_()) return;
    QWidget* top = window();
    const qreal dpr = devicePixelRatioF();
    // At a fractional ratio the toast's edges fall between device pixels, where a copy of the
    // picture would not match what the window paints there.
    if (top == this || dpr != std::floor(dpr) || size().isEmpty()) return;
    // A window that cannot be seen paints nothing, and needs no picture for it.
    const QWindow* handle = top->windowHandle();
    if (handle == nullptr || !handle->isExposed()) return;
    QImage under(size() * dpr, QImage::Format_RGB32);
    under.setDevicePixelRatio(dpr);
    under.fill(Qt::black);  // the window's background covers it; never uninitialised
    // The window draws what lies there as it paints itself, without the toast.
    drawing_under_ = true;
    top->render(&under, QPoint(), QRegion(QRect(mapTo(top, QPoint()), size())),
                QWidget::DrawWindowBackground | QWidget::DrawChildren);
    drawing_under_ = false;
    under_ = std::move(under);
    ++backdrops_taken_;
    qApp->installEventFilter(this);
    setAttribute(Qt::WA_OpaquePaintEvent, true);
}

void ToastView::forget_backdrop() {
    if (under_.isNull()) return;
    under_ = QImage();
    qApp->removeEventFilter(this);
    // No longer opaque: the next paint draws what lies under the toast afresh.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    update();
}

bool ToastView::eventFilter(QObject* watched, QEvent* event) {
    // Whatever the player does may change what lies under the toast: a press, a drag, a key, or
    // the pointer passing over a button.
    if (event->isInputEvent() || event->type() == QEvent::Leave) forget_backdrop();
    return QWidget::eventFilter(watched, event);
}

void ToastView::moveEvent(QMoveEvent* e) {
    forget_backdrop();
    QWidget::moveEvent(e);
}

void ToastView::resizeEvent(QResizeEvent* e) {
    forget_backdrop();
    QWidget::resizeEvent(e);
}

void ToastView::hideEvent(QHideEvent* e) {
    forget_backdrop();
    QWidget::hideEvent(e);
}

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
    picture_ = QImage();
    update();
}

void ToastView::paintEvent(QPaintEvent* e) {
    // A picture of what lies under it is kept only while the toast fades, never at alpha 0.
    if (drawing_under_ || alpha_ <= 0) return;
    const qreal dpr = devicePixelRatioF();
    const QSize device = (QSizeF(size()) * dpr).toSize();
    if (picture_.size() != device || picture_.devicePixelRatio() != dpr) {
        picture_ = QImage(device, QImage::Format_ARGB32_Premultiplied);
        picture_.setDevicePixelRatio(dpr);
        picture_.fill(Qt::transparent);
        QPainter p(&picture_);
        paint_look(p, rect(), *look_, units_);
        const double mx = units_.pxf(look_->margin_x);
        const double my = units_.pxf(look_->margin_y);
        p.setPen(qcolor(C_TEXT));
        p.setFont(font_);
        p.drawText(QRectF(rect()).adjusted(mx, my, -mx, -my), Qt::AlignCenter | Qt::TextWordWrap,
                   text_);
        ++pictures_;
    }
    QPainter p(this);
    if (!under_.isNull()) {
        // Opaque to the toolkit, the toast paints every pixel it is asked for.
        KeptBackdrop::paint_opaque(p, under_, e->region());
        // Moved to a screen of another ratio: from the next frame it is painted as any widget.
        if (under_.devicePixelRatio() != dpr) forget_backdrop();
    }
    p.setOpacity(std::min(alpha_, 1.0));
    p.drawImage(QPointF(0, 0), picture_);
}

}  // namespace brassvale

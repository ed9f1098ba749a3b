#include "screen/widgets/toast_view.h"

#include <QPainter>
#include <algorithm>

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
    update();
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

void ToastView::paintEvent(QPaintEvent*) {
    if (alpha_ <= 0) return;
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
    p.setOpacity(std::min(alpha_, 1.0));
    p.drawImage(QPointF(0, 0), picture_);
}

}  // namespace brassvale

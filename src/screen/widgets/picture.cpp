#include "screen/widgets/picture.h"

#include <QPainter>

namespace brassvale {

Picture::Picture(const LayoutUnits& units, const QPixmap* image, double side, QWidget* parent)
    : QWidget(parent), units_(units), image_(image) {
    size_units.w = side;
    size_units.h = side;
    setAttribute(Qt::WA_TransparentForMouseEvents);
    apply_units();
}

void Picture::set_image(const QPixmap* image) {
    if (image == image_) return;
    image_ = image;
    // A picture still to be shown is scaled when it is given its size.
    if (!testAttribute(Qt::WA_PendingResizeEvent)) rescale();
    update();
}

void Picture::apply_units() {
    size_units.apply(this, units_);
}

void Picture::resizeEvent(QResizeEvent*) {
    rescale();
}

void Picture::rescale() {
    if (!image_ || image_->isNull() || width() <= 0 || height() <= 0) {
        scaled_ = QPixmap();
        return;
    }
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

}  // namespace brassvale

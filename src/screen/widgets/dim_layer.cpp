/*
 * Darkens what lies beneath with 65% black and reports presses, accepting each so that it does not
 * pass on to the parent widget.
 */
#include "screen/widgets/dim_layer.h"

#include <QMouseEvent>
#include <QPainter>

namespace brassvale {

DimLayer::DimLayer(QWidget* parent) : QWidget(parent) {}

void DimLayer::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor::fromRgbF(0, 0, 0, 0.65f));
}

void DimLayer::mousePressEvent(QMouseEvent* e) {
    e->accept();
    emit pressed();
}

}  // namespace brassvale

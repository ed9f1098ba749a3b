#pragma once
// A readout's bar on the stage (the combo's and Hot Iron's): a dark rounded track and the part
// filled in the bar's colour. The fill's length is shown in whole device pixels, and both are
// kept as pictures drawn as the painter draws them: the track once per size, the fill once per
// length. A frame then copies two pictures rather than smoothing two rounded shapes.

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <vector>

class QPainter;

namespace brassvale {

class BarPicture {
  public:
    // The fill's length for `fraction` of a bar of box_px pixels, in device pixels: its step.
    // No step (-1) for an empty bar; steps shorter than the bar is high show it as a dot.
    static int fill_step(QRectF box_px, double fraction, qreal dpr);
    // Draws the bar in box_px (pixels) in color, filled to the step of fraction.
    void draw(QPainter& painter, QRectF box_px, QColor color, double fraction, qreal dpr);
    // Pictures made so far (for tests).
    int made() const { return made_; }

  private:
    // The track, and the fill at a step, as the painter draws them, whole device pixels about
    // the box's place.
    static void draw_shapes(QPainter& painter, QRectF box, QColor color, int step, qreal dpr);
    QImage _picture(int step);

    QRectF box_;
    QColor color_;
    qreal dpr_ = 0;
    QPointF corner_;  // the pictures' top left, pixels, on a whole device pixel
    QImage track_;
    std::vector<QImage> fills_;  // by step
    long long pixels_ = 0;       // device pixels the kept fills take
    int made_ = 0;
};

}  // namespace brassvale

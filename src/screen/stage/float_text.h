#pragma once
// A text that shows on the stage and then rises and fades away: the tally of ordinary strikes,
// crits, perfect strikes and catches. Once faded it is free to be used again.

#include <QObject>
#include <QRect>
#include <QRectF>

#include "screen/stage/shown_area.h"
#include "screen/text/text_image.h"

class QPainter;
class QPropertyAnimation;
class QParallelAnimationGroup;
class QPauseAnimation;

namespace brassvale {

class LayoutUnits;

class FloatText : public QObject {
    Q_OBJECT
    Q_PROPERTY(double top READ top WRITE set_top)
    Q_PROPERTY(double opacity READ opacity WRITE set_opacity)
    Q_PROPERTY(double scale READ scale WRITE set_scale)

  public:
    explicit FloatText(QObject* parent = nullptr);

    // Shows text centred in box (stage units), opaque and at full size.
    void show(const QString& text, QRectF box, const TextLook& look, const LayoutUnits& units,
              qreal dpr);
    // Writes a new text in the same box.
    void set_text(const QString& text, const TextLook& look, const LayoutUnits& units, qreal dpr);
    // Sets the scale to `from` and brings it back to 1 over ms milliseconds, linearly.
    void pulse(double from, int ms);
    // Rises by `rise` units over rise_ms (quadratic ease-out) and, after fade_delay_ms, fades out
    // over fade_ms (linear); then it is gone.
    void rise_and_fade(double rise, int rise_ms, int fade_delay_ms, int fade_ms);

    // Shown now: from show until it has faded.
    bool live() const { return live_; }
    // Rising and fading.
    bool leaving() const;

    const QString& text() const { return image_.text(); }
    QColor color() const { return image_.color(); }
    // The box where it is now, stage units.
    QRectF box() const { return QRectF(box_.left(), top_, box_.width(), box_.height()); }
    double top() const { return top_; }
    void set_top(double v) { top_ = v; }
    double opacity() const { return opacity_; }
    void set_opacity(double v) { opacity_ = v; }
    double scale() const { return scale_; }
    void set_scale(double v) { scale_ = v; }

    // Fixes what the next paint shows: where it is, how big and how faded, as of now. Returns
    // the pixels to repaint: where it was shown and where it now is, or nothing when it has
    // not changed.
    QRect freeze(const LayoutUnits& units);
    // Pixels it covers as shown; empty when it shows nothing.
    QRect shown() const { return shown_.rect; }
    // Draws it as shown, scaled about its box's centre.
    void paint(QPainter& painter, const LayoutUnits& units) const;

  private:
    // The pixels it covers with the given top, scale and opacity.
    QRect _covers(const LayoutUnits& units, double top, double scale, bool showing) const;

    TextImage image_;
    // The text's outline and line height, pixels, for the room its picture takes.
    double outline_px_ = 0;
    double line_px_ = 0;
    int version_ = 0;  // counts new texts
    // What the next paint shows.
    struct Look {
        double top = 0, opacity = 0, scale = 1;
        bool showing = false;
        int version = -1;
    };
    Look shown_look_;
    ShownArea shown_;
    QRectF box_;
    double top_ = 0;
    double opacity_ = 1;
    double scale_ = 1;
    bool live_ = false;
    QPropertyAnimation* pulse_;
    QParallelAnimationGroup* leave_;
    QPropertyAnimation* rise_;
    QPauseAnimation* fade_delay_;
    QPropertyAnimation* fade_;
};

}  // namespace brassvale

#pragma once
// The drifting picture of a gem vein or caravan: it crosses the stage while bobbing up and down,
// and pops (grows and fades) when caught. One sprite serves every event, as events never
// overlap.

#include <QObject>
#include <QPixmap>
#include <QRect>
#include <QRectF>

#include "screen/stage/shown_area.h"

class QPainter;
class QPropertyAnimation;
class QParallelAnimationGroup;
class QSequentialAnimationGroup;

namespace brassvale {

class LayoutUnits;

class EventSprite : public QObject {
    Q_OBJECT
    Q_PROPERTY(double x READ x WRITE set_x)
    Q_PROPERTY(double y READ y WRITE set_y)
    Q_PROPERTY(double scale READ scale WRITE set_scale)
    Q_PROPERTY(double opacity READ opacity WRITE set_opacity)

  public:
    static constexpr double SIZE = 110;  // units, square
    static constexpr double BOB = 14;    // units above and below its line
    static constexpr int BOB_MS = 500;   // each way
    static constexpr int POP_MS = 250;
    static constexpr double POP_SCALE = 1.6;

    explicit EventSprite(QObject* parent = nullptr);

    // Shows picture (may be null: an empty sprite) opaque at full size with its top left at
    // (x, y), drifting linearly to x_end over drift_ms and bobbing for ever.
    void spawn(const QPixmap* picture, double x, double y, double x_end, int drift_ms);
    // Stops moving; grows to POP_SCALE and fades out over POP_MS; then hides at full size.
    void pop();
    // Stops moving and hides at once.
    void hide();
    // Stops the bob if it still runs.
    void kill_bob();

    bool visible() const { return visible_; }
    bool drifting() const;
    bool bobbing() const;
    bool popping() const;
    // Its box at full size, stage units.
    QRectF rect() const { return QRectF(x_, y_, SIZE, SIZE); }

    double x() const { return x_; }
    void set_x(double v) { x_ = v; }
    double y() const { return y_; }
    void set_y(double v) { y_ = v; }
    double scale() const { return scale_; }
    void set_scale(double v) { scale_ = v; }
    double opacity() const { return opacity_; }
    void set_opacity(double v) { opacity_ = v; }

    // Fixes what the next paint shows: where it is, how big and how faded, as of now. Returns
    // the pixels to repaint: where it was shown and where it now is, or nothing when it has
    // not changed.
    QRect freeze(const LayoutUnits& units);
    // Pixels it covers as shown; empty when it shows nothing.
    QRect shown() const { return shown_.rect; }
    // Draws it as shown, scaled about its centre. The picture is scaled once per size and kept.
    void paint(QPainter& painter, const LayoutUnits& units, qreal dpr);

  private:
    // What the next paint shows.
    struct Look {
        const QPixmap* picture = nullptr;
        double x = 0, y = 0, scale = 1, opacity = 1;
        bool showing = false;
        bool operator==(const Look&) const = default;
    };
    Look shown_look_;
    ShownArea shown_;

    const QPixmap* picture_ = nullptr;
    QPixmap scaled_;
    const QPixmap* scaled_from_ = nullptr;
    int scaled_side_ = 0;  // device pixels the kept picture was scaled for
    double x_ = 0, y_ = 0, scale_ = 1, opacity_ = 1;
    bool visible_ = false;
    QPropertyAnimation* drift_;
    QSequentialAnimationGroup* bob_;
    QPropertyAnimation* bob_up_;
    QPropertyAnimation* bob_down_;
    QParallelAnimationGroup* pop_;
    QPropertyAnimation* pop_scale_;
    QPropertyAnimation* pop_fade_;
};

}  // namespace brassvale

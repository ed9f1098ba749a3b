#pragma once
// The banner that announces a forge event: it slides in from the left, holds in the middle of
// the stage and slides out to the right, 2.35 s in all. A new banner cuts the old one short.

#include <QImage>
#include <QObject>
#include <QRect>
#include <QString>

#include "game/catalogue.h"
#include "screen/stage/shown_area.h"

class QFont;
class QPainter;
class QPixmap;
class QPropertyAnimation;
class QSequentialAnimationGroup;

namespace brassvale {

class LayoutUnits;

class EventBanner : public QObject {
    Q_OBJECT
    Q_PROPERTY(double x READ x WRITE set_x)

  public:
    static constexpr double MIN_WIDTH = 420;        // units
    static constexpr double ICON = 54;              // units
    static constexpr double EDGE_GAP = 20;          // units off the stage's edges at start and end
    static constexpr double TOP_FROM_BOTTOM = 128;  // its top, above the stage's bottom
    static constexpr int SLIDE_IN_MS = 300;
    static constexpr int HOLD_MS = 1800;
    static constexpr int SLIDE_OUT_MS = 250;

    explicit EventBanner(QObject* parent = nullptr);

    // Draws the banner's panel (icon may be null) and runs it across a stage of the given size
    // in units, from its start off the left edge.
    void show(const QPixmap* icon, const QString& title, const QString& sub, Rgba color,
              QSizeF stage, const QFont& title_font, const QFont& sub_font,
              const LayoutUnits& units, qreal dpr);

    // On its way across the stage.
    bool running() const;
    double x() const { return x_; }
    void set_x(double v) { x_ = v; }
    double y() const { return y_; }
    QSizeF size() const { return size_; }
    const QString& title() const { return title_; }
    const QString& sub() const { return sub_; }
    Rgba color() const { return color_; }

    // Fixes what the next paint shows: where it is, as of now. Returns the pixels to repaint:
    // where it was shown and where it now is, or nothing when it has not moved.
    QRect freeze(const LayoutUnits& units);
    // Pixels it covers as shown; empty when it shows nothing.
    QRect shown() const { return shown_.rect; }
    // Draws it as shown.
    void paint(QPainter& painter, const LayoutUnits& units) const;

  private:
    // What the next paint shows.
    bool shown_running_ = false;
    double shown_x_ = 0;
    int version_ = 0, shown_version_ = -1;  // counts new panels
    ShownArea shown_;

    void draw_panel(const QPixmap* icon, const QFont& title_font, const QFont& sub_font,
                    double max_width, const LayoutUnits& units, qreal dpr);

    QImage image_;
    QString title_, sub_;
    Rgba color_{};
    QSizeF size_;  // units
    double x_ = 0, y_ = 0;
    QSequentialAnimationGroup* run_;
    QPropertyAnimation* slide_in_;
    QPropertyAnimation* hold_;
    QPropertyAnimation* slide_out_;
};

}  // namespace brassvale

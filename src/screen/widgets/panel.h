#pragma once
// A flat rounded panel that draws its look and takes its inner margins from it. Presses on it
// stop there.

#include <QFrame>

class QPainter;
class QRegion;

#include "screen/widgets/layout_units.h"
#include "screen/widgets/panel_look.h"
#include "screen/widgets/unit_sized.h"

namespace brassvale {

class Panel : public QFrame, public UnitSized {
    Q_OBJECT
    Q_PROPERTY(double scale READ scale WRITE set_scale)
  public:
    Panel(const LayoutUnits& units, Look look, QWidget* parent = nullptr);
    void set_look(Look look);
    const Look& look() const { return look_; }
    double scale() const { return scale_; }
    void set_scale(double s);
    UnitSize size_units;
    void apply_units() override;
    // Paints the panel within area (its own pixels) as its paint event does.
    void paint_part(QPainter& p, const QRegion& area) const;

  protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

  private:
    // The panel and everything on it painted again.
    void repaint_all();
    const LayoutUnits& units_;
    Look look_;
    double scale_ = 1;
};

}  // namespace brassvale

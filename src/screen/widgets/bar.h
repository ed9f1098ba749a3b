#pragma once
// A progress bar from 0 to 100 without a number: a dark rounded track and a coloured fill.

#include <QWidget>

#include "screen/widgets/layout_units.h"
#include "screen/widgets/palette.h"
#include "screen/widgets/unit_sized.h"

namespace brassvale {

class Bar : public QWidget, public UnitSized {
    Q_OBJECT
  public:
    Bar(const LayoutUnits& units, Rgba color, double height = 8, QWidget* parent = nullptr);
    // Repaints only when the filled width changes by at least a tenth of a pixel.
    void set_value(double v);
    double value() const { return value_; }
    void set_color(Rgba c);
    Rgba color() const { return color_; }
    UnitSize size_units;
    void apply_units() override;

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    const LayoutUnits& units_;
    Rgba color_;
    double value_ = 0;
    double painted_ = 0;  // the value the last repaint was asked for
};

}  // namespace brassvale

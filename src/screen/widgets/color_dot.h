#pragma once
// A small filled circle in one colour, a side in layout units; ignores presses.

#include <QWidget>

#include "game/catalogue.h"
#include "screen/widgets/layout_units.h"
#include "screen/widgets/unit_sized.h"

namespace brassvale {

class ColorDot : public QWidget, public UnitSized {
    Q_OBJECT
  public:
    ColorDot(const LayoutUnits& units, Rgba color, double side, QWidget* parent = nullptr);
    Rgba color() const { return color_; }
    void apply_units() override;

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    const LayoutUnits& units_;
    Rgba color_;
    double side_;
};

}  // namespace brassvale

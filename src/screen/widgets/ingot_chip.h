#pragma once
// The small drawn ingot of a metal: a trapezoid body in the metal's colour, a lighter top facet
// and a dark outline. Shown in the smelting card, on contract cards and in expedition supplies.

#include <QWidget>

#include "game/catalogue.h"
#include "screen/widgets/layout_units.h"
#include "screen/widgets/unit_sized.h"

namespace brassvale {

class IngotChip : public QWidget, public UnitSized {
    Q_OBJECT
  public:
    // The corners as fractions of the chip's side, from its top-left corner.
    struct Corner {
        double x, y;
    };
    // The body, narrow side up, also the outline's path.
    static constexpr Corner BODY[4] = {{0.22, 0.28}, {0.78, 0.28}, {0.95, 0.75}, {0.05, 0.75}};
    static constexpr Corner FACET[4] = {{0.22, 0.28}, {0.78, 0.28}, {0.70, 0.42}, {0.30, 0.42}};
    static constexpr double FACET_LIGHTEN = 0.35;
    static constexpr double OUTLINE_DARKEN = 0.5;
    static constexpr double OUTLINE_W = 1.5;  // units

    IngotChip(const LayoutUnits& units, Rgba color, double side, QWidget* parent = nullptr);
    Rgba color() const { return color_; }
    double side() const { return side_; }
    void apply_units() override;

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    const LayoutUnits& units_;
    Rgba color_;
    double side_;
};

}  // namespace brassvale

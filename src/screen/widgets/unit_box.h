#pragma once
// A box layout whose spacing and margins are in units. Starts without margins.

#include <QBoxLayout>

#include "screen/widgets/layout_units.h"
#include "screen/widgets/unit_sized.h"

namespace brassvale {

class UnitBox : public QBoxLayout, public UnitSized {
    Q_OBJECT
  public:
    UnitBox(Direction dir, const LayoutUnits& units, double spacing = 0, QWidget* parent = nullptr);
    void set_unit_margins(double left, double top, double right, double bottom);
    void set_unit_spacing(double spacing);
    void apply_units() override;

  private:
    const LayoutUnits& units_;
    double spacing_;
    double margins_[4] = {0, 0, 0, 0};
};

}  // namespace brassvale

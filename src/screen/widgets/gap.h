#pragma once
// An empty gap of a size in units; a side of 0 is left to the layout.

#include <QWidget>

#include "screen/widgets/layout_units.h"
#include "screen/widgets/unit_sized.h"

namespace brassvale {

class Gap : public QWidget, public UnitSized {
    Q_OBJECT
  public:
    Gap(const LayoutUnits& units, double w, double h, QWidget* parent = nullptr);
    UnitSize size_units;
    void apply_units() override;

  private:
    const LayoutUnits& units_;
};

}  // namespace brassvale

#pragma once
// A badge dot with a dark ring; its size includes the ring.

#include <QWidget>

#include "screen/widgets/layout_units.h"
#include "screen/widgets/unit_sized.h"

namespace brassvale {

class BadgeDot : public QWidget, public UnitSized {
    Q_OBJECT
  public:
    BadgeDot(const LayoutUnits& units, double dot, double ring, QWidget* parent = nullptr);
    void apply_units() override;

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    const LayoutUnits& units_;
    double dot_;
    double ring_;
};

}  // namespace brassvale

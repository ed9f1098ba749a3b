#pragma once
// A labelled on/off switch: a rounded track with a sliding knob.

#include <QAbstractButton>

#include "screen/widgets/layout_units.h"
#include "screen/widgets/unit_sized.h"

class QPropertyAnimation;

namespace brassvale {

class ToggleSwitch : public QAbstractButton, public UnitSized {
    Q_OBJECT
    Q_PROPERTY(double knob READ knob WRITE set_knob)
  public:
    explicit ToggleSwitch(const LayoutUnits& units, QWidget* parent = nullptr);
    double knob() const { return knob_; }
    void set_knob(double k);
    void apply_units() override;
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent*) override;
    void checkStateSet() override;
    void nextCheckState() override;

  private:
    // Slides the knob to the side of the current state; at once while the switch is hidden.
    void slide_to_state();
    const LayoutUnits& units_;
    double knob_ = 0;  // 0 off, 1 on
    QPropertyAnimation* slide_;
};

}  // namespace brassvale

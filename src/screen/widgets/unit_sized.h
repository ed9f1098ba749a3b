#pragma once
// Widgets whose sizes are in layout units: they turn them into pixels again whenever the
// window height changes, so the whole screen scales with it.

#include <QFont>
#include <QObject>
#include <QWidget>

#include "screen/widgets/layout_units.h"

namespace brassvale {

// A widget or layout whose sizes are in layout units.
class UnitSized {
  public:
    virtual ~UnitSized() = default;
    // Turns the unit sizes into pixels for the current window height.
    virtual void apply_units() = 0;
};

// Re-applies the unit sizes of root and everything under it.
void apply_units_tree(QObject* root);

// The font of the game at a size in units.
QFont unit_font(const LayoutUnits& units, double size, bool bold = false);

// A fixed or minimum size in units; a side of 0 or less is left to the layout.
struct UnitSize {
    double w = 0;
    double h = 0;
    double min_w = 0;
    double min_h = 0;
    void apply(QWidget* w, const LayoutUnits& units) const;
};

}  // namespace brassvale

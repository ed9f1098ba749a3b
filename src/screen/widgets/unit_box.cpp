/*
 * Keeps a box layout's spacing and margins in units and hands them to Qt as pixels, converting
 * them all again after each change.
 */
#include "screen/widgets/unit_box.h"

namespace brassvale {

UnitBox::UnitBox(Direction dir, const LayoutUnits& units, double spacing, QWidget* parent)
    : QBoxLayout(dir, parent), units_(units), spacing_(spacing) {
    apply_units();
}

void UnitBox::set_unit_margins(double left, double top, double right, double bottom) {
    margins_[0] = left;
    margins_[1] = top;
    margins_[2] = right;
    margins_[3] = bottom;
    apply_units();
}

void UnitBox::set_unit_spacing(double spacing) {
    spacing_ = spacing;
    apply_units();
}

void UnitBox::apply_units() {
    // Zero is set explicitly, since a negative spacing would make Qt fall back to its default.
    setSpacing(spacing_ > 0 ? units_.px(spacing_) : 0);
    auto m = [this](int i) { return margins_[i] > 0 ? units_.px(margins_[i]) : 0; };
    setContentsMargins(m(0), m(1), m(2), m(3));
}

}  // namespace brassvale

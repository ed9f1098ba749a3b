/*
 * The sides go into size_units before the constructor calls apply_units(), which sizes the widget
 * from them.
 */
#include "screen/widgets/gap.h"

namespace brassvale {

Gap::Gap(const LayoutUnits& units, double w, double h, QWidget* parent)
    : QWidget(parent), units_(units) {
    size_units.w = w;
    size_units.h = h;
    setAttribute(Qt::WA_TransparentForMouseEvents);
    apply_units();
}

void Gap::apply_units() {
    size_units.apply(this, units_);
}

}  // namespace brassvale

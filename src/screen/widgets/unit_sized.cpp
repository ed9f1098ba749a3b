/*
 * Turns sizes in units into pixels for single widgets, for fonts and for a whole object tree.
 */
#include "screen/widgets/unit_sized.h"

#include <algorithm>

#include "screen/art/art_resources.h"

namespace brassvale {

void apply_units_tree(QObject* root) {
    if (auto* s = dynamic_cast<UnitSized*>(root)) s->apply_units();
    // The search is recursive and covers layouts too, as they are QObjects among the children.
    for (QObject* o : root->findChildren<QObject*>())
        if (auto* s = dynamic_cast<UnitSized*>(o)) s->apply_units();
}

QFont unit_font(const LayoutUnits& units, double size, bool bold) {
    QFont f;
    const QString family = art_font_family();
    if (!family.isEmpty()) f.setFamily(family);
    // Qt rejects a pixel size of zero or less.
    f.setPixelSize(std::max(1, units.px(size)));
    f.setBold(bold);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

void UnitSize::apply(QWidget* widget, const LayoutUnits& units) const {
    if (w > 0) widget->setFixedWidth(units.px(w));
    if (h > 0) widget->setFixedHeight(units.px(h));
    // Set after the fixed width, a minimum replaces its lower bound: w 100 with min_w 50 allows 50
    // to 100 units.
    if (min_w > 0) widget->setMinimumWidth(units.px(min_w));
    if (min_h > 0) widget->setMinimumHeight(units.px(min_h));
}

}  // namespace brassvale

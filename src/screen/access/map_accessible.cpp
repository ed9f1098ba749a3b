/*
 * Presents the expeditions as child interfaces, numbered in the order of Game::EXPEDITIONS and
 * made on demand. child() creates and registers one, then keeps its id in sites_ for later calls;
 * childAt goes through child(), while indexOfChild searches only what has been made.
 */
#include "screen/access/map_accessible.h"

#include "screen/access/map_site_accessible.h"

namespace brassvale {

MapAccessible::MapAccessible(MapView* view)
    : QAccessibleWidget(view, QAccessible::Grouping, QStringLiteral("Map")) {}

MapAccessible::~MapAccessible() {
    // An id of 0 marks a site that was never asked for, with nothing to delete.
    for (QAccessible::Id id : sites_)
        if (id) QAccessible::deleteAccessibleInterface(id);
}

MapView* MapAccessible::view() const {
    return static_cast<MapView*>(widget());
}

int MapAccessible::childCount() const {
    return static_cast<int>(SITES);
}

QAccessibleInterface* MapAccessible::child(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    QAccessible::Id& id = sites_[static_cast<size_t>(index)];
    // Registering hands the new object to QAccessible, which is why it is removed by id and not
    // with delete. id refers to the slot in sites_, so this assignment is what remembers it.
    if (!id)
        id = QAccessible::registerAccessibleInterface(
            new MapSiteAccessible(view(), Game::EXPEDITIONS[static_cast<size_t>(index)]));
    return QAccessible::accessibleInterface(id);
}

int MapAccessible::indexOfChild(const QAccessibleInterface* c) const {
    for (size_t i = 0; i < SITES; ++i)
        if (sites_[i] && QAccessible::accessibleInterface(sites_[i]) == c)
            return static_cast<int>(i);
    return -1;
}

QAccessibleInterface* MapAccessible::childAt(int x, int y) const {
    const ExpeditionDef* e = view()->site_at(view()->mapFromGlobal(QPointF(x, y)));
    if (!e) return nullptr;
    // Sites are matched by address, so site_at must return a pointer into Game::EXPEDITIONS; a
    // copy of a row would find no child.
    for (size_t i = 0; i < SITES; ++i)
        if (&Game::EXPEDITIONS[i] == e) return child(static_cast<int>(i));
    return nullptr;
}

QString MapAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Name) return QStringLiteral("Map of the expeditions");
    if (t == QAccessible::Description)
        return QStringLiteral("Pick a site to see its expedition below the map");
    return QAccessibleWidget::text(t);
}

}  // namespace brassvale

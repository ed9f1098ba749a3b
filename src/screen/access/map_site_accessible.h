#pragma once
// One expedition site on the map, for a screen reader: a choice named by the site and its
// state ("Deep Seam, crew out, back in 4m"), chosen when it is the one shown below the map.

#include <QAccessible>
#include <QPointer>

#include "screen/tabs/map_view.h"

namespace brassvale {

class MapSiteAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
  public:
    MapSiteAccessible(MapView* view, const ExpeditionDef& site);

    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType t) override;

    QStringList actionNames() const override;
    void doAction(const QString& action) override;
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

  private:
    QPointer<MapView> view_;
    const ExpeditionDef& site_;  // a row of the catalogue, alive for the whole run
};

}  // namespace brassvale

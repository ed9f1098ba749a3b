#pragma once
// The map of the depths as a screen reader meets it: a group of the expedition sites, each a
// choice that reads its name and state and is picked by a press, as a tap on it picks it.

#include <QAccessibleWidget>
#include <array>

#include "screen/tabs/map_view.h"

namespace brassvale {

class MapAccessible : public QAccessibleWidget {
  public:
    explicit MapAccessible(MapView* view);
    ~MapAccessible() override;

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QString text(QAccessible::Text t) const override;

  private:
    MapView* view() const;
    static constexpr size_t SITES = std::tuple_size_v<decltype(Game::EXPEDITIONS)>;
    // The sites' interfaces, registered when first asked for and removed with the map's.
    mutable std::array<QAccessible::Id, SITES> sites_{};
};

}  // namespace brassvale

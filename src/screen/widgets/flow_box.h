#pragma once
// A layout that lines its widgets up left to right and wraps them onto a new line when the
// width runs out, with gaps in layout units. Hidden widgets take no room.

#include <QLayout>
#include <vector>

#include "screen/widgets/layout_units.h"
#include "screen/widgets/unit_sized.h"

namespace brassvale {

class FlowBox : public QLayout, public UnitSized {
    Q_OBJECT
  public:
    FlowBox(const LayoutUnits& units, double h_gap, double v_gap, QWidget* parent = nullptr);
    ~FlowBox() override;

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;
    void apply_units() override;

  private:
    // Places the items in rect (or only measures when place is false); returns the height used.
    int arrange(const QRect& rect, bool place) const;

    const LayoutUnits& units_;
    double h_gap_, v_gap_;
    std::vector<QLayoutItem*> items_;
};

}  // namespace brassvale

#pragma once
// A dialog's content in a scroll area that asks for the content's whole height: in a window
// tall enough it never scrolls; in a short one the overlay caps it and the rest scrolls.

#include <QScrollArea>

#include "screen/widgets/layout_units.h"
#include "screen/widgets/unit_sized.h"

namespace brassvale {

class DialogScroll : public QScrollArea, public UnitSized {
    Q_OBJECT
  public:
    DialogScroll(const LayoutUnits& units, QWidget* content, QWidget* parent = nullptr);
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    void apply_units() override;

  private:
    const LayoutUnits& units_;
};

}  // namespace brassvale

#pragma once
// The toast line: a bordered panel with centred, wrapped text, painted at its own opacity and
// ignoring presses.

#include <QFont>
#include <QString>
#include <QWidget>

#include "screen/widgets/layout_units.h"
#include "screen/widgets/panel_look.h"
#include "screen/widgets/unit_sized.h"

namespace brassvale {

class ToastView : public QWidget, public UnitSized {
    Q_OBJECT
    Q_PROPERTY(double alpha READ alpha WRITE set_alpha)
  public:
    ToastView(const LayoutUnits& units, Look look, QWidget* parent = nullptr);
    void set_message(const QString& text);
    const QString& message() const { return text_; }
    double alpha() const { return alpha_; }
    void set_alpha(double a);
    // The height the toast needs at a width, in pixels.
    int height_for(int width_px) const;
    void apply_units() override;

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    const LayoutUnits& units_;
    Look look_;
    QString text_;
    double alpha_ = 0;
    QFont font_;
};

}  // namespace brassvale

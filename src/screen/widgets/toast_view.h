#pragma once
// The toast line: a bordered panel with centred, wrapped text, painted at its own opacity and
// ignoring presses. The panel and its text are drawn once into a picture per message and size;
// a fade then only lays that picture over what is under it.

#include <QFont>
#include <QImage>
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
    // How many times the picture has been drawn (for tests).
    int pictures() const { return pictures_; }

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    const LayoutUnits& units_;
    Look look_;
    QString text_;
    double alpha_ = 0;
    QFont font_;
    QImage picture_;  // the panel and text at full opacity; null until needed or after a change
    int pictures_ = 0;
};

}  // namespace brassvale

#pragma once
// The black layer under a dialog; any press on it asks to close the dialog.

#include <QWidget>

namespace brassvale {

class DimLayer : public QWidget {
    Q_OBJECT
  public:
    explicit DimLayer(QWidget* parent = nullptr);
  signals:
    void pressed();

  protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
};

}  // namespace brassvale

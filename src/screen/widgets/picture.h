#pragma once
// A square picture showing an image fitted inside (or covering it), keeping its aspect,
// centred; empty but keeping its space when the image is missing.

#include <QPixmap>
#include <QWidget>
#include <memory>

#include "screen/widgets/layout_units.h"
#include "screen/widgets/unit_sized.h"

namespace brassvale {

class Picture : public QWidget, public UnitSized {
    Q_OBJECT
  public:
    Picture(const LayoutUnits& units, const QPixmap* image, double side, QWidget* parent = nullptr);
    ~Picture() override;
    void set_image(const QPixmap* image);
    const QPixmap* image() const { return image_; }
    UnitSize size_units;
    void apply_units() override;

  protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

  private:
    void rescale();
    // Before its first paint, the picture is scaled on a helper thread while the rest of the
    // window is laid out and painted; the paint takes it.
    struct ScaleJob;
    bool start_scaling();
    void take_scaled();
    std::unique_ptr<ScaleJob> job_;
    bool painted_ = false;
    const LayoutUnits& units_;
    const QPixmap* image_;
    QPixmap scaled_;
};

}  // namespace brassvale

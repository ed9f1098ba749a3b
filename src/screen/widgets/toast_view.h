#pragma once
// The toast line: a bordered panel with centred, wrapped text, painted at its own opacity and
// ignoring presses. The panel and its text are drawn once into a picture per message and size;
// a fade then only lays that picture over what is under it.
//
// While it fades, what lies under it is kept as a picture too, taken as the fade starts, and the
// toast paints that picture and itself over it, opaque to the toolkit: a frame of the fade then
// repaints the toast alone, not the card, buttons and lines under it (about three times the
// cost of a quiet frame, on each of the 25 frames of a toast's two fades). The picture is let go
// when anything under the toast may move: a press, a key or the pointer anywhere in the program,
// and whatever the owner reports (a scroll, a new list, a dialog). Lines that only rewrite their
// numbers under it show their new text when the fade ends, at most 0.3 s later.

#include <QFont>
#include <QImage>
#include <QString>
#include <QWidget>
#include <functional>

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
    // Asked as a fade starts: whether nothing under the toast moves by itself now (no animation,
    // no stage), so that a picture of it stays true while nothing is pressed.
    void set_backdrop_check(std::function<bool()> still_under);
    // Something under the toast changed: the toolkit paints under it again from now on.
    void forget_backdrop();
    bool backdrop_kept() const { return !under_.isNull(); }
    // How many times what lies under it was drawn into its picture (for tests).
    int backdrops_taken() const { return backdrops_taken_; }

  protected:
    void paintEvent(QPaintEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void moveEvent(QMoveEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void hideEvent(QHideEvent* e) override;

  private:
    const LayoutUnits& units_;
    Look look_;
    QString text_;
    double alpha_ = 0;
    QFont font_;
    QImage picture_;  // the panel and text at full opacity; null until needed or after a change
    int pictures_ = 0;
    // Draws what lies under the toast into under_ and takes the toast for opaque, where it can.
    void keep_backdrop();
    std::function<bool()> still_under_;
    QImage under_;  // what lies under the toast, while a fade keeps it; null otherwise
    bool drawing_under_ = false;  // under_ is being drawn: the toast itself draws nothing
    int backdrops_taken_ = 0;
};

}  // namespace brassvale

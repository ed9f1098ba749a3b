#pragma once
// The small widgets the screen is built from: flat rounded panels, labels, pictures, progress
// bars, buttons with per-state looks, toggle switches and badge dots. Every size is given in
// layout units and re-applied through apply_units when the window height changes; everything
// is painted with QPainter, so no style sheet is parsed while the game runs.

#include <QAbstractButton>
#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QWidget>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "screen/layout_units.h"
#include "screen/palette.h"

class QPropertyAnimation;

namespace brassvale {

// A widget or layout whose sizes are in layout units.
class UnitSized {
  public:
    virtual ~UnitSized() = default;
    // Turns the unit sizes into pixels for the current window height.
    virtual void apply_units() = 0;
};

// Re-applies the unit sizes of root and everything under it.
void apply_units_tree(QObject* root);

// The font of the game at a size in units.
QFont unit_font(const LayoutUnits& units, double size, bool bold = false);

// A flat panel look: fill, rounded corners, an optional border and the inner margins.
struct PanelLook {
    Rgba fill;
    double radius = 14;
    std::optional<Rgba> border;
    double border_w = 0;
    double margin_x = 14;
    double margin_y = 10;
};
using Look = std::shared_ptr<const PanelLook>;

// Paints a look into rect (pixels).
void paint_look(QPainter& p, const QRectF& rect, const PanelLook& look, const LayoutUnits& units);

// A fixed or minimum size in units; a side of 0 or less is left to the layout.
struct UnitSize {
    double w = 0;
    double h = 0;
    double min_w = 0;
    double min_h = 0;
    void apply(QWidget* w, const LayoutUnits& units) const;
};

// A box layout whose spacing and margins are in units. Starts without margins.
class UnitBox : public QBoxLayout, public UnitSized {
    Q_OBJECT
  public:
    UnitBox(Direction dir, const LayoutUnits& units, double spacing = 0, QWidget* parent = nullptr);
    void set_unit_margins(double left, double top, double right, double bottom);
    void set_unit_spacing(double spacing);
    void apply_units() override;

  private:
    const LayoutUnits& units_;
    double spacing_;
    double margins_[4] = {0, 0, 0, 0};
};

// A flat rounded panel that draws its look and takes its inner margins from it. Presses on it
// stop there.
class Panel : public QFrame, public UnitSized {
    Q_OBJECT
    Q_PROPERTY(double scale READ scale WRITE set_scale)
  public:
    Panel(const LayoutUnits& units, Look look, QWidget* parent = nullptr);
    void set_look(Look look);
    const Look& look() const { return look_; }
    double scale() const { return scale_; }
    void set_scale(double s);
    UnitSize size_units;
    void apply_units() override;

  protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;

  private:
    const LayoutUnits& units_;
    Look look_;
    double scale_ = 1;
};

// A text of a size in units, with a colour, an optional dark outline and optional cutting.
class Label : public QLabel, public UnitSized {
    Q_OBJECT
  public:
    Label(const LayoutUnits& units, const QString& text, double size, Rgba color,
          Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter, QWidget* parent = nullptr);
    void set_color(Rgba c);
    Rgba color() const { return color_; }
    void set_size(double size);
    void set_bold(bool bold);
    // A dark outline of that width in units around every glyph; 0 for none.
    void set_outline(double width);
    double outline() const { return outline_; }
    // Cuts a text too long for the label's width with an ellipsis instead of widening it.
    void set_cut(bool cut);
    // Sets the text only when it differs from the last one given this way; returns whether it
    // changed. Keeps its own copy, so unchanged frames convert nothing.
    bool set_text_utf8(std::string_view text);
    // For a one-line text rewritten every frame: the label keeps a fixed size that only grows
    // to fit a wider text, so a new text repaints the label without laying out its neighbours.
    void set_steady(bool steady);
    void apply_units() override;

  protected:
    void paintEvent(QPaintEvent* e) override;

  private:
    void fit_steady(bool allow_shrink);
    const LayoutUnits& units_;
    double size_;
    bool bold_ = false;
    Rgba color_;
    double outline_ = 0;
    bool cut_ = false;
    bool steady_ = false;
    std::string last_;
};

// A square picture showing an image fitted inside (or covering it), keeping its aspect,
// centred; empty but keeping its space when the image is missing.
class Picture : public QWidget, public UnitSized {
    Q_OBJECT
  public:
    Picture(const LayoutUnits& units, const QPixmap* image, double side, QWidget* parent = nullptr);
    void set_image(const QPixmap* image);
    const QPixmap* image() const { return image_; }
    UnitSize size_units;
    void apply_units() override;

  protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

  private:
    void rescale();
    const LayoutUnits& units_;
    const QPixmap* image_;
    QPixmap scaled_;
};

// A progress bar from 0 to 100 without a number: a dark rounded track and a coloured fill.
class Bar : public QWidget, public UnitSized {
    Q_OBJECT
  public:
    Bar(const LayoutUnits& units, Rgba color, double height = 8, QWidget* parent = nullptr);
    // Repaints only when the filled width changes by at least a tenth of a pixel.
    void set_value(double v);
    double value() const { return value_; }
    void set_color(Rgba c);
    Rgba color() const { return color_; }
    UnitSize size_units;
    void apply_units() override;

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    const LayoutUnits& units_;
    Rgba color_;
    double value_ = 0;
    double painted_ = 0;  // the value the last repaint was asked for
};

// An empty gap of a size in units; a side of 0 is left to the layout.
class Gap : public QWidget, public UnitSized {
    Q_OBJECT
  public:
    Gap(const LayoutUnits& units, double w, double h, QWidget* parent = nullptr);
    UnitSize size_units;
    void apply_units() override;

  private:
    const LayoutUnits& units_;
};

// A badge dot with a dark ring; its size includes the ring.
class BadgeDot : public QWidget, public UnitSized {
    Q_OBJECT
  public:
    BadgeDot(const LayoutUnits& units, double dot, double ring, QWidget* parent = nullptr);
    void apply_units() override;

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    const LayoutUnits& units_;
    double dot_;
    double ring_;
};

// A button drawn from its looks: normal, under the pointer, pressed and disabled. Its text is
// centred and may span lines; it can carry a badge dot in its top right corner.
class Button : public QAbstractButton, public UnitSized {
    Q_OBJECT
    Q_PROPERTY(double scale READ scale WRITE set_scale)
  public:
    Button(const LayoutUnits& units, const QString& text = {}, QWidget* parent = nullptr);

    void set_looks(Look normal, Look hover, Look pressed, Look disabled);
    void set_normal_look(Look l);
    void set_hover_look(Look l);
    void set_text_colors(Rgba normal, Rgba disabled);
    void set_text_color(Rgba normal);
    void set_font_size(double size);
    void set_bold(bool bold);
    // Cuts a text too long for the button with an ellipsis.
    void set_cut(bool cut) { cut_ = cut; }
    // Sets the text only when it differs from the last one given this way.
    bool set_text_utf8(std::string_view text);
    void set_badge(BadgeDot* dot);
    BadgeDot* badge() const { return badge_; }

    // The look the button would be drawn with now.
    const Look& current_look() const;
    const Look& normal_look() const { return normal_; }
    const Look& hover_look() const { return hover_; }
    Rgba text_color() const { return text_; }

    double scale() const { return scale_; }
    void set_scale(double s);

    // The buy look last applied: a currency colour when affordable, none otherwise; unset
    // before the first.
    std::optional<std::optional<Rgba>> buy_look;

    UnitSize size_units;
    void apply_units() override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;

  private:
    void place_badge();
    const LayoutUnits& units_;
    Look normal_, hover_, pressed_, disabled_;
    Rgba text_ = C_TEXT;
    Rgba text_disabled_ = C_MUTED;
    double font_size_ = 22;
    bool bold_ = true;
    bool cut_ = false;
    double scale_ = 1;
    std::string last_;
    BadgeDot* badge_ = nullptr;
};

// A labelled on/off switch: a rounded track with a sliding knob.
class ToggleSwitch : public QAbstractButton, public UnitSized {
    Q_OBJECT
    Q_PROPERTY(double knob READ knob WRITE set_knob)
  public:
    explicit ToggleSwitch(const LayoutUnits& units, QWidget* parent = nullptr);
    double knob() const { return knob_; }
    void set_knob(double k);
    void apply_units() override;
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent*) override;
    void checkStateSet() override;
    void nextCheckState() override;

  private:
    const LayoutUnits& units_;
    double knob_ = 0;  // 0 off, 1 on
    QPropertyAnimation* slide_;
};

// The toast line: a bordered panel with centred, wrapped text, painted at its own opacity and
// ignoring presses.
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

// The black layer under a dialog; any press on it asks to close the dialog.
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

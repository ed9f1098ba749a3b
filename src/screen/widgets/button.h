#pragma once
// A button drawn from its looks: normal, under the pointer, pressed and disabled. Its text is
// centred, one line per line break and never wrapped: a line too wide for the button draws the
// whole text smaller, or is cut with an ellipsis when the button cuts. It can carry a badge dot
// in its top right corner.

#include <QAbstractButton>
#include <QFont>
#include <optional>
#include <string>
#include <string_view>

#include "screen/widgets/badge_dot.h"
#include "screen/widgets/layout_units.h"
#include "screen/widgets/palette.h"
#include "screen/widgets/panel_look.h"
#include "screen/widgets/unit_sized.h"

class QPropertyAnimation;

namespace brassvale {

class Button : public QAbstractButton, public UnitSized {
    Q_OBJECT
    Q_PROPERTY(double scale READ scale WRITE set_scale)
    Q_PROPERTY(double refusal READ refusal WRITE set_refusal)
  public:
    Button(const LayoutUnits& units, const QString& text = {}, QWidget* parent = nullptr);

    void set_looks(Look normal, Look hover, Look pressed, Look disabled);
    void set_normal_look(Look l);
    void set_hover_look(Look l);
    void set_text_colors(Rgba normal, Rgba disabled);
    void set_text_color(Rgba normal);
    void set_font_size(double size);
    void set_bold(bool bold);
    // Draws the text in the regular weight rather than the button's own, without laying anything
    // out: an unaffordable buy button reads lighter as well as greyer, for eyes that cannot
    // tell its border's colour.
    void set_light_text(bool light);
    bool light_text() const { return light_; }
    // Cuts a text too long for the button with an ellipsis.
    void set_cut(bool cut) {
        cut_ = cut;
        update();
    }
    bool cut() const { return cut_; }
    // Sets the text only when it differs from the last one given this way.
    bool set_text_utf8(std::string_view text);
    void set_badge(BadgeDot* dot);
    BadgeDot* badge() const { return badge_; }

    // The look the button would be drawn with now.
    const Look& current_look() const;
    const Look& normal_look() const { return normal_; }
    const Look& hover_look() const { return hover_; }
    Rgba text_color() const { return text_; }
    // The room for the text inside the look's margins.
    QRectF text_room() const;
    // The font the text is drawn with: the button's own, or a smaller one when a line of the
    // text is wider than the room. Worked out again only when the text or the room changes.
    const QFont& shown_font() const;

    double scale() const { return scale_; }
    void set_scale(double s);

    // Shows that a press was refused, for a player who hears no sound: the button flashes red
    // and shakes for a moment.
    void refuse();
    // How much of the refusal is still showing: 1 at the press, 0 when it is over.
    double refusal() const { return refusal_; }
    void set_refusal(double r);
    static constexpr int REFUSAL_MS = 400;

    // The buy look last applied: a currency colour when affordable, none otherwise; unset
    // before the first.
    std::optional<std::optional<Rgba>> buy_look;

    UnitSize size_units;
    void apply_units() override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // How many times the text's size has been measured for the size hints (for tests).
    int text_measures() const { return text_measures_; }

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
    bool light_ = false;
    QFont light_font_;  // the button's font in the regular weight
    double scale_ = 1;
    double refusal_ = 0;
    QPropertyAnimation* refusal_fade_ = nullptr;  // made at the first refusal
    std::string last_;
    BadgeDot* badge_ = nullptr;
    // The shrunk font and the text and room it was fitted to.
    mutable QFont fitted_;
    mutable QString fitted_text_;
    mutable QSizeF fitted_room_;
    mutable bool fitted_valid_ = false;
    // The text's size in the button's font as last measured, and what it was measured from: a
    // layout asks for the size hint and the least size hint of every button each time it runs.
    mutable QSize text_size_;
    mutable QString text_size_text_;
    mutable QFont text_size_font_;
    mutable bool text_size_valid_ = false;
    mutable int text_measures_ = 0;
    QSize text_size() const;
};

}  // namespace brassvale

#pragma once
// A text of a size in units, with a colour, an optional dark outline and optional cutting.

#include <QLabel>
#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "screen/text/glyph_line.h"
#include "screen/text/text_image.h"
#include "screen/text/text_image_job.h"
#include "screen/widgets/kept_backdrop.h"
#include "screen/widgets/layout_units.h"
#include "screen/widgets/palette.h"
#include "screen/widgets/unit_sized.h"

namespace brassvale {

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
    // Cuts a text too long for the label's width with an ellipsis instead of widening it. The
    // last kept_tail characters stay whole: "Runed Ham…  13/40".
    void set_cut(bool cut, int kept_tail = 0);
    bool cut() const { return cut_; }
    // Sets the text only when it differs from the last one given this way; returns whether it
    // changed. Keeps its own copy, so unchanged frames convert nothing. A label with a name of
    // its own (setAccessibleName) tells a listening reader of the new text itself: the toolkit
    // would not, and without a name it looks the label up on every new text to tell one.
    bool set_text_utf8(std::string_view text);
    // For a one-line text rewritten every frame: the label keeps a fixed size that only grows
    // to fit a wider text, so a new text repaints the label without laying out its neighbours.
    void set_steady(bool steady);
    // The same for a line of a list row whose numbers tick over: its height stays the one a
    // plain label of one line has, so the row looks as it would without it. Align it in its
    // layout (Qt::AlignLeft) so that its fixed width does not narrow its column.
    // A label of either kind keeps a picture of what lies under it, where it can, and paints
    // every pixel itself: a new text then repaints the label alone.
    void keep_size();
    // How many times the picture of what lies under the label was made (for tests).
    int backdrops_made() const { return backdrop_.made(); }
    void apply_units() override;
    // A wrapped text's height for a width, kept for the last few widths until its text, font or
    // margins change: a layout asks it of every description in the list each time it runs, and
    // nested boxes ask at two or three widths in turn.
    int heightForWidth(int width) const override;
    // A plain one-line text's size is that of its line's bounds, whatever the width offered:
    // measured once per text, font and alignment instead of three times a layout query.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // How many times a one-line text's bounds have been measured (for tests).
    int line_measures() const { return line_measures_; }
    // How many times a height for a width has been worked out from the text (for tests).
    int height_layouts() const { return height_layouts_; }
    // How many times the outlined line's picture has been made (for tests).
    int outline_pictures() const { return outline_pictures_; }
    // How many times a text without an outline has been drawn into its picture (for tests).
    int plain_pictures() const { return plain_pictures_; }
    // How many times a line that keeps its size was composed whole from glyph pictures, and a
    // new text composed into it (for tests).
    int line_pictures() const { return glyph_line_.pictures(); }
    int line_rewrites() const { return glyph_line_.rewrites(); }
    // How many paints of an outlined line were copied straight into the window's buffer (for
    // tests).
    int copies_into_window() const { return copies_into_window_; }

  protected:
    void paintEvent(QPaintEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool event(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void moveEvent(QMoveEvent* e) override;

  private:
    // What a text without an outline looks like: its picture is kept while this stays the same.
    struct PlainLook {
        QString text;
        QSize size;
        QRect contents;
        QFont font;
        quint64 color = 0, own_color = 0;  // the palette's and the label's, as QRgba64
        qreal dpr = 0;
        int flags = 0;  // alignment, wrapping, cutting, enabled
        int kept_tail = 0;
        bool operator==(const PlainLook&) const = default;
    };
    PlainLook plain_look() const;
    // Whether the text is a plain line that keeps its size, put together from glyph pictures.
    bool composed_line() const;
    // Brings the composed line up to date; false when its text cannot be composed.
    bool refresh_line();
    // Draws a text without an outline as the label always has: as a plain label, or cut.
    void paint_plain(QPainter& p);
    void paint_cut(QPainter& p);
    // Makes the picture of a text without an outline and finds the part it covers.
    void make_plain_picture(qreal dpr);
    void fit_steady(bool allow_shrink);
    void forget_measures();
    // The advance of a character in the label's font, from the advances kept for the font.
    qreal char_advance(QChar c);
    // Left of this x (pixels) a left-aligned line of the text before draws as the text after.
    int first_change(const QString& before, const QString& after);
    // Draws a one-line outlined text from its picture, made again only when the text, its look
    // or its box changed; false when the text is not one that the picture can show.
    bool paint_outlined_line(QPainter& p);
    // Whether the text is one outlined line the picture can show.
    bool outlined_line() const;
    // Makes the outlined line's picture again if what it is drawn from changed; returns whether.
    bool refresh_outlined_line();
    void paint_outlined_layout(QPainter& p, const QString& shown);
    // What the outlined line is drawn with.
    TextLook outlined_look() const;
    // Before its first paint, an outlined line is drawn on a helper thread while the rest of the
    // window is laid out and painted; the paint takes the picture.
    void start_outlined_job();
    std::unique_ptr<TextImageJob> outlined_job_;
    bool painted_ = false;
    // The text cut to width, keeping its tail.
    QString cut_text(int width) const;
    const LayoutUnits& units_;
    double size_;
    bool bold_ = false;
    Rgba color_;
    double outline_ = 0;
    bool cut_ = false;
    int kept_tail_ = 0;
    enum class Steady { No, FontHeight, AsLabel };
    Steady steady_ = Steady::No;
    // What lies under a steady label, while it can be kept; the label is then opaque.
    KeptBackdrop backdrop_;
    // Brings it up to date and the label's opacity with it, at the ratio the paint under way
    // found; returns whether it is kept.
    bool keep_backdrop();
    void tell_reader();
    // An outlined line over what lies under it, as it is shown: a repaint is then one opaque
    // copy instead of two pictures laid one over the other. Put together again where the text
    // changed (device pixels), or whole for a new picture of what lies under it or a new look.
    QImage shown_;
    QRect shown_stale_;
    int shown_backdrop_ = -1;  // the picture of what lies under it shown_ was made with
    // Brings shown_ up to the backdrop and the text, where they changed.
    void compose_shown();
    int copies_into_window_ = 0;
    // The pixel ratio as the last paint, show or move to another screen found it (0 until then):
    // asking the window walks up to the screen, and a readout rewritten every frame asked it
    // three times a frame. A paint takes it afresh from what it paints into, so what is drawn is
    // always at the true ratio.
    mutable qreal dpr_ = 0;
    qreal pixel_ratio() const;
    qreal widest_digit_ = -1;  // advance of the font's widest digit; -1 until measured
    int line_height_ = -1;     // height of one line of the font, as a row's line has it
    int font_height_ = -1;     // the font's height, as a header readout has it
    int line_flags_ = 0;       // the alignment it was measured with
    // Advances of the font's first 256 characters, shared by the labels of that font.
    std::shared_ptr<std::array<qreal, 256>> advances_;
    std::string last_;
    // The outlined line as last drawn, and what it was drawn from.
    TextImage outlined_;
    QString outlined_source_;
    QSize outlined_box_;
    QFont outlined_font_;
    Rgba outlined_color_{};
    qreal outlined_dpr_ = 0;
    double outlined_width_ = -1;
    Qt::Alignment outlined_align_;
    TextLook outlined_text_look_;
    int outline_pictures_ = 0;
    // A text without an outline, drawn once into a picture that later repaints copy.
    PlainLook plain_look_;
    bool plain_made_ = false;  // the picture shows plain_look_
    QImage plain_;
    QRect plain_drawn_;  // the part of the picture the text covers, device pixels
    int plain_pictures_ = 0;
    // Whether the text is one plain line whose size hint line_size() gives.
    bool plain_line() const;
    QSize line_size() const;
    // The bounds of the one-line text, and what they were measured from.
    mutable QSize line_bounds_;
    mutable QString line_text_;
    mutable QFont line_font_;
    mutable int line_align_ = -1;
    mutable int line_measures_ = 0;
    // A plain line that keeps its size, composed from glyph pictures.
    GlyphLine glyph_line_;
    // The last heights for widths given, and what they were worked out from.
    struct HeightForWidth {
        int width = -1;
        int height = 0;
    };
    static constexpr size_t HFW_KEPT = 8;
    mutable std::array<HeightForWidth, HFW_KEPT> hfw_{};
    mutable size_t hfw_next_ = 0;  // the entry to replace next
    mutable int height_layouts_ = 0;
    mutable QString hfw_text_;
    mutable QFont hfw_font_;
    mutable QMargins hfw_margins_;
};

}  // namespace brassvale

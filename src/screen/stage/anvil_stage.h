#pragma once
// The anvil stage: the 300-unit band between the header and the tabs where the game is played.
// A press strikes the anvil through the model's tap, or catches the drifting event sprite. The
// stage paints every piece itself (ring, anvil, hammer, sparks, readouts, sprite, goal line,
// banner, tally and floating texts), clipped to its own rectangle, and repaints once per frame.

#include <QElapsedTimer>
#include <QFont>
#include <QImage>
#include <QPixmap>
#include <QPointF>
#include <QRegion>
#include <QString>
#include <QTransform>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/catalogue.h"
#include "game/random.h"
#include "game/signal.h"
#include "screen/stage/animated_value.h"
#include "screen/stage/bar_picture.h"
#include "screen/stage/event_banner.h"
#include "screen/stage/event_sprite.h"
#include "screen/stage/float_text.h"
#include "screen/stage/glow_layer.h"
#include "screen/stage/shown_area.h"
#include "screen/stage/spark_burst.h"
#include "screen/stage/strike_ring.h"
#include "screen/text/glyph_masks.h"
#include "screen/text/text_image.h"
#include "screen/text/text_image_job.h"
#include "screen/widgets/paint_target.h"
#include "screen/widgets/press_filter.h"

class QPropertyAnimation;

namespace brassvale {

class Game;
class Icons;
class LayoutUnits;
class Sfx;
class Vibrator;

class AnvilStage : public QWidget {
    Q_OBJECT

  public:
    static constexpr double HEIGHT = 300;        // units
    static constexpr double HAMMER_REST = 0.25;  // radians, clockwise on screen
    static constexpr double HAMMER_HIT = -1.05;  // radians: the head turned onto the anvil
    // The hammer shows turned to whole steps of its swing, each picture made once: HAMMER_STEPS
    // from HAMMER_HIT to HAMMER_REST, and some kept either side for the swing's overshoot.
    static constexpr int HAMMER_STEPS = 36;
    static constexpr int HAMMER_STEPS_BEFORE = 6;
    static constexpr int HAMMER_STEPS_PAST = 10;
    static constexpr int HAMMER_SLOTS = HAMMER_STEPS_BEFORE + HAMMER_STEPS + HAMMER_STEPS_PAST + 1;
    // The step nearest a turn, and the turn of a step (exactly HAMMER_HIT and HAMMER_REST at
    // theirs).
    static int hammer_step(double turn);
    static double hammer_turn(int step);
    // The anvil squashes in steps of this much scale: under half a pixel at its edges.
    static constexpr double SQUASH_STEP = 0.004;
    static QPointF squash_step(QPointF scale);

    AnvilStage(Game& game, Sfx& sfx, Vibrator& vibrator, const Icons& icons,
               const LayoutUnits& units, QWidget* parent = nullptr);
    ~AnvilStage() override;

    // The per-frame work: readouts, the anvil's tint and glow, the ring, the tally's wait, the
    // sparks; then one repaint.
    void tick(double delta);
    // The goal line under the anvil; every 0.2 s.
    void _update_goal();
    // Shows the current hammer; at build and on every model change.
    void _update_hammer_sprite();
    // The model's signals.
    void _on_tapped(double amount, bool crit);
    void _on_perfect(const std::string& ingot);
    void _on_event_started(const std::string& kind);
    void _on_event_ended(const std::string& kind);
    // Connects the four handlers above to the model's tapped, perfect_strike, event_started and
    // event_ended signals, for as long as this stage lives. The screen and the tests wire a stage
    // only through this.
    void connect_signals();
    // Slides a banner across the stage: the icon's image, the title in color, the subtitle.
    void show_banner(std::string_view icon, const QString& title, const QString& sub, Rgba color);
    // Follows a new size of the layout unit: height, fonts and scaled pictures.
    void apply_units();
    // Whether the stage takes the height its column leaves, HEIGHT units at least, rather than
    // exactly HEIGHT units.
    void set_fill_height(bool fill);
    // Every input event on the stage; only touch presses and left-button presses count.
    void _on_hero_input(QEvent* event);

    // A strike from no place on the stage, such as a screen reader's press: a tap on the
    // anvil's centre.
    void strike_anvil();
    // Catches the drifting event as a tap on it would; false when none can be caught.
    bool catch_event();
    // Whether an event drifts across the stage to be caught.
    bool event_catchable() const;
    const Game& game() const { return game_; }

    // Milliseconds since the program started; drives the Hot Iron pulse. Tests replace it.
    std::function<qint64()> clock_ms;
    // The stage's own chances for what is only for show (a strike's pitch, where a text floats,
    // where a sprite drifts): the model's draws stay the same whether or not a screen watches.
    Random rng;

    // ---- what the stage shows, for tests and tools (stage units) ----------------------------
    double ring_radius() const { return ring_.radius; }
    double ring_alpha() const { return ring_.alpha; }
    bool ring_perfect() const { return ring_perfect_; }
    QPointF _ring_center() const;
    // The text of the tally now summing, or empty when none is.
    QString tally_text() const;
    double tally_amount() const { return tally_amount_; }
    double tally_wait() const { return tally_t_; }
    // Sparks thrown by the last strike, and those still in the air.
    int spark_count() const { return sparks_.amount(); }
    int sparks_alive() const { return sparks_.alive(); }
    QPointF spark_origin() const { return sparks_.origin(); }
    const EventSprite& sprite() const { return *sprite_; }
    bool sprite_marked_popping() const { return popping_; }
    const EventBanner& banner() const { return *banner_; }
    // The floating texts on screen, oldest first; the tally now summing is one of them.
    struct FloatView {
        QString text;
        QColor color;
        QRectF box;
        double opacity = 1;
        double scale = 1;
        bool tally = false;
    };
    std::vector<FloatView> floating_texts() const;
    QString goal_text() const {
        return goal_waiting_ ? QString::fromStdString(goal_source_) : goal_text_.text();
    }
    double goal_progress() const { return goal_progress_; }
    QString combo_text() const { return combo_text_.text(); }
    bool combo_showing() const { return combo_showing_; }
    double combo_bar() const { return combo_bar_; }
    QString hot_iron_text() const { return hot_text_; }
    bool hot_iron_showing() const { return hot_showing_; }
    double hot_iron_alpha() const { return hot_alpha_; }
    double hot_iron_bar() const { return hot_bar_; }
    double hammer_rotation() const { return hammer_rotation_->value(); }
    const std::string& hammer_icon() const { return hammer_icon_; }
    QPointF anvil_scale() const { return anvil_scale_->value(); }
    double glow_alpha() const { return glow_->value(); }
    // Times the glow was laid over the whole of its kept picture.
    int glow_laid_whole() const { return glow_layer_.laid_whole(); }
    Rgba anvil_tint() const { return anvil_tint_; }
    // Kept pictures: the hammer turned to steps of its swing, the times the anvil's picture was
    // tinted, and the times the sparks' dots were made.
    int hammer_pictures() const;
    int tints_made() const { return tints_made_; }
    int squashes_made() const { return squashes_made_; }
    int spark_dots_made() const { return sparks_.dots_made(); }
    // Times the combo's and Hot Iron's bars were drawn into pictures.
    int bar_pictures_made() const { return combo_bar_picture_.made() + hot_bar_picture_.made(); }
    // Pixels the sparks cover as the next paint shows them.
    QRect sparks_shown() const { return sparks_.shown(); }
    std::optional<QPointF> last_press() const { return last_press_; }
    const RingCanvas& ring_canvas() const { return ring_canvas_; }
    const GlyphMasks& glyph_masks() const { return glyphs_; }
    static constexpr double TEXT_OUTLINE = 6;  // the floating texts' outline, in units
    // Whether the pieces that stand still (the anvil and the hammer at rest, the goal line) are
    // laid on the ring's canvas, so that a quiet frame draws none of them (the default), or
    // drawn over it in every repaint. The two look the same; tests compare them.
    void set_still_pieces_on_canvas(bool on) { still_on_canvas_ = on; }
    // Which pieces the last paint took from the canvas rather than drawing them.
    struct OnCanvas {
        bool anvil = false, hammer = false, goal = false;
    };
    OnCanvas on_canvas() const { return on_canvas_; }
    // Rectangles painted by copying the canvas straight into the window's buffer.
    int canvas_copies() const { return canvas_copies_; }
    // Paints in which the ring was laid straight into the window's buffer alone (the canvas
    // catches up when next painted over), and nothing copied.
    int rings_into_window() const { return rings_into_window_; }

  protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    // Fonts by size in units, made when the unit changes.
    QFont _font(int size) const;
    QFont _banner_sub_font() const;
    QSizeF _stage_units() const;
    qreal _dpr() const;  // device pixels per pixel, as of the last frame
    void _refresh_dpr();

    // Presses and strikes.
    void _press(QPointF pos);
    // Catches the drifting event with a press at pos; false when the model refuses.
    bool _catch_at(QPointF pos);
    void _swing_hammer();
    void _add_to_tally(double amount);
    void _release_tally();
    void _float_text(QPointF pos, const QString& text, int size, Rgba color, double rise = 90);
    FloatText& _take_float();
    TextLook _outlined(int size, Rgba color, double outline = TEXT_OUTLINE);
    // From a little after the first paint, the glyph masks of the texts a strike shows are made
    // a few a frame, so that the first strikes make none in the middle of their own frames.
    void _prepare_glyphs(double delta);

    // Events.
    void _spawn_event_sprite(const std::string& kind);
    void _pop_event_sprite();
    void _hide_event_sprite();
    void _kill_bob();

    // Asks for the frame's repaint: where each moving piece and the ring were and now are, or
    // the whole stage when the glow over it changes.
    void _request_repaint();
    // Fixes what the next paint shows of every piece but the ring, as it is now, and asks for
    // a repaint of where each piece that changed was and now is. Animations move on between
    // frames; a paint draws what was asked for, so nothing lands outside what it repaints.
    // Returns true when it asked for the whole stage.
    bool _show_pieces();
    // The pixels about a band `band` wide around a circle of `radius` (units): strips of rows
    // holding the band's part of each, none inside its hole.
    QRegion _band_region(double radius, double band) const;
    // The moving ring's width now, units.
    double _ring_width() const;
    // The pixels a ring laid `was_w` wide (units; 0 for none) and the ring now cover.
    QRegion _ring_moved(MovingRing was, double was_w) const;

    // combo / combo_max() while a combo runs, 0 to 1; otherwise 0.
    double _heat() const;
    // Holds the glow at least as strong as the running combo's heat asks.
    void _keep_combo_glow();
    // Per-frame readouts.
    void _update_combo(double heat);
    void _update_hot_iron();
    void _update_ring();
    void _render_goal();
    // The goal line's look and box as it is drawn now.
    TextLook _goal_look();
    QSizeF _goal_box() const;
    // Puts the goal line drawn on the helper thread in place, or draws it now.
    void _take_goal();
    void _apply_tint();

    // Pictures scaled for the current unit, kept between frames.
    void _prepare_art();
    void _prepare_hammer();
    QSizeF _hammer_size() const;

    // The stage's backdrop: what the window paints behind it (nothing, for a stage that is a
    // window of its own), with the rim on it, kept in its two looks until the stage moves,
    // changes size or the rim's band changes.
    bool _has_backdrop() const;
    const QImage* _prepare_backdrop();
    void _forget_backdrop();

    // Painting, back to front, of the part of the stage within area (pixels).
    void _paint_area(QPainter& p, QRect area);
    // Whether the ring's canvas is all that area (pixels) shows.
    bool _canvas_alone(QRect area) const;
    // Copies the ring's canvas straight into the window's buffer, where it is all there is to
    // paint; refuses (false) where anything else is, or when the painter does not paint into an
    // image of the window the canvas can be copied into as it is.
    struct CanvasCopy {
        const AnvilStage* stage = nullptr;
        const uchar* canvas = nullptr;
        qsizetype canvas_stride = 0;
        QRect canvas_rect;
        PaintTarget target;  // not usable when the canvas cannot be copied
        bool copy(QRect area) const;
    };
    // Onto the device p paints on; or, before any painter, onto the one this paint event
    // goes to (the window's buffer, or the image a grab renders into).
    CanvasCopy _canvas_copy(QPainter& p) const;
    CanvasCopy _canvas_copy() const;
    CanvasCopy _canvas_copy(const PaintTarget& target) const;
    // Brings the ring's canvas to the backdrop and the still pieces as they are, once per
    // paint, before the ring is laid.
    void _prepare_canvas(const QImage* backdrop);
    // Lays the moving ring on the canvas, once per paint; with also, into that image instead,
    // the canvas left to catch up when a later paint needs it.
    void _render_ring(const RingCanvas::Mirror* also);
    // Whether this paint of region changes only the ring's pixels, nothing over the canvas
    // shows anywhere on the stage and no other widget lies over it, so that the ring may be
    // laid straight into the window's buffer too: everything else there shows the canvas
    // already, as the last paints left it.
    bool _ring_alone(const QRegion& region, const CanvasCopy& copy) const;
    bool _overlapped() const;
    // Lays on the ring's canvas the pieces that stand still, as far as painting them after the
    // ring would come to the same: over no glow, the anvil at rest, then the hammer at rest,
    // then the goal line unless something drawn before it lies over it.
    void _lay_still_pieces();
    bool _goal_overlapped() const;
    // Lays the glow over the canvas where it changed since the last paint (ring_was: where the
    // last ring lay), once per paint after the ring.
    void _lay_glow(MovingRing ring_was, double ring_was_w);
    QRect _anvil_bounds() const;
    QRect _hammer_bounds() const;
    // Pixels the anvil covers at this scale, and the hammer turned to this step.
    QRect _anvil_covers(QPointF scale) const;
    QRect _hammer_covers(int step) const;
    QRect _combo_bar_rect() const;
    // The combo's and Hot Iron's bars, pixels.
    QRectF _combo_bar_box() const;
    QRectF _hot_bar_box() const;
    QRect _hot_rect() const;  // the Hot Iron panel and its bar
    // The hammer's picture turned to a step of its swing, made on first use; null when the
    // kept pictures would take more memory than they may.
    struct TurnedHammer {
        QImage image;
        QPointF at;  // its top left from the pivot, pixels
    };
    const TurnedHammer* _turned_hammer(int step);
    // The tinted anvil squashed to a step of its squash, made on first use and kept for a few
    // steps until the tint changes; its top left is given from the foot it squashes about.
    struct SquashedAnvil {
        QImage image;
        QPointF scale, from_foot;  // the squash and where the picture lay from the foot, pixels
        QPointF at;                // the squashed picture's top left from the foot, pixels
        qint64 used = 0;
    };
    const SquashedAnvil* _squashed_anvil(QPointF scale, QPointF from_foot);
    // Where the anvil's picture lies unsquashed (its top left) and the foot it squashes about,
    // in pixels.
    struct AnvilPlace {
        QPointF at, foot;
    };
    AnvilPlace _anvil_place() const;
    // The squash of the anvil to scale about its foot.
    static QTransform _squash_about(QPointF foot, QPointF scale);
    QPointF _hammer_pivot() const;
    QRect _goal_bounds() const;
    // Where the anvil, the hammer and the goal line lie during this paint, worked out once for
    // all its rectangles.
    struct Covers {
        QRect anvil, hammer, goal;
    };
    Covers covers_;
    bool still_on_canvas_ = true;
    OnCanvas on_canvas_;
    mutable int canvas_copies_ = 0;
    int rings_into_window_ = 0;
    // The pixels the anvil and the hammer cover as the next paint shows them.
    QRect _anvil_covers() const;
    QRect _hammer_covers() const;
    // Draws the rim; returns the device pixels it may have covered.
    QRect _draw_rim(QPainter& p);
    // Draw the anvil and the hammer as shown, within area (pixels) being painted.
    void _draw_anvil(QPainter& p, QRect area);
    void _draw_hammer(QPainter& p, QRect area);
    void _draw_readouts(QPainter& p);
    void _draw_goal(QPainter& p);
    // The goal line's picture as it is now; false when it has no pixels.
    bool _prepare_goal_image();
    void _draw_bar(QPainter& p, QRectF box, Rgba color, double fraction);

    Game& game_;
    Sfx& sfx_;
    Vibrator& vibrator_;
    const Icons& icons_;
    const LayoutUnits& units_;
    bool fill_height_ = false;
    QElapsedTimer started_;
    qreal dpr_ = 1;

    std::optional<QPointF> last_press_;
    PressFilter presses_;

    // Glow, anvil and hammer, with their running animations.
    AnimatedValue* glow_;
    QPropertyAnimation* glow_fade_;
    AnimatedPoint* anvil_scale_;
    QPropertyAnimation* squash_;
    AnimatedValue* hammer_rotation_;
    QPropertyAnimation* swing_;
    Rgba anvil_tint_{1, 1, 1, 1};
    Rgba picture_tint_{1, 1, 1, 1};     // the tint the anvil's picture takes: anvil_tint_ in steps
    std::optional<Rgba> applied_tint_;  // the tint the kept anvil picture carries
    int tints_made_ = 0;
    std::vector<SquashedAnvil> squashed_;
    qint64 squash_clock_ = 0;
    int squashes_made_ = 0;
    // Pictures are kept cropped to their ink, with a thin transparent margin.
    QImage anvil_plain_;    // the inked part of hero_anvil fitted to its box
    QSizeF anvil_size_;     // the whole fitted picture, pixels
    QPointF anvil_ink_at_;  // where the inked part lies in it, pixels
    QImage anvil_tinted_;
    std::string hammer_icon_;
    QImage hammer_scaled_;
    QPointF hammer_offset_;                   // the inked part's top left from its pivot, pixels
    std::vector<TurnedHammer> hammer_turns_;  // by step, from the first below HAMMER_HIT
    qint64 hammer_turn_pixels_ = 0;           // device pixels the turned pictures take
    qreal art_dpr_ = 0;                       // the pixel ratio the kept pictures were scaled for

    // The ring.
    MovingRing ring_;
    bool ring_perfect_ = false;
    double ring_band_ = 0;  // width of the rim's band, units
    RingCanvas ring_canvas_;
    // Device pixels of the canvas put back from the backdrop since the last paint, other than
    // the ring's; all of it when the canvas started again.
    QRect canvas_redone_;
    bool canvas_renewed_ = false;
    GlowLayer glow_layer_;
    // The rim in its two looks, drawn again only when the band or the unit changes.
    RimImage rim_idle_;
    RimImage rim_perfect_;
    struct Backdrop {
        QImage image;
        double band = -1;  // the rim's band it carries
        QRect rim;         // the device pixels the rim may cover
        int made = -1;     // the stage's look it was made for: the two differ only at their rims
    };
    std::array<Backdrop, 2> backdrops_;  // idle, perfect
    int backdrop_look_ = 0;              // counts the times the stage's place or size changed

    SparkBurst sparks_;

    // What the next paint shows of the pieces but the ring, fixed when the frame is asked for.
    struct Shown {
        QColor glow;              // over the whole stage
        uint32_t glow_pixel = 0;  // the premultiplied pixel the glow lays; 0 for none
        QPointF anvil_scale{1, 1};
        Rgba anvil_tint{1, 1, 1, 1};
        int hammer_step = -1;  // the step of the swing the hammer is turned to
        bool combo = false;
        int combo_version = -1;
        int combo_bar = -2;  // the step of its fill
        bool hot = false;
        double hot_alpha = -1;
        int hot_bar = -2;
        int64_t hot_secs = -1;
        ShownArea anvil, hammer, combo_text, combo_bar_area, hot_area;
    };
    Shown shown_;
    // The next frame paints the whole stage: where things were painted is no guide.
    bool paint_all_ = true;
    // What the last paint showed of the ring, so that a quiet frame repaints only what changed.
    MovingRing ring_shown_{-1, -1};  // the ring the last paint laid on
    double ring_shown_w_ = 0;        // its width, units; 0 when it laid none
    bool rim_painted_perfect_ = false;
    double rim_painted_band_ = -1;
    double goal_progress_painted_ = -1;
    // The repaint the last frame asked for the ring alone, and repaints asked for anything else
    // since the last paint into the window.
    QRegion ring_asked_;
    int other_asks_ = 1;
    // Every repaint the stage asks for besides the ring's own goes through these, so that the
    // next paint knows it must not take the ring-alone path.
    void _ask_repaint();
    void _ask_repaint(const QRegion& area);
    bool canvas_ready_ = false;  // the canvas holds this paint's backdrop

    // Combo and Hot Iron readouts; their images are drawn again only when their texts change.
    bool combo_showing_ = false;
    double combo_bar_ = 0;
    int64_t combo_shown_ = -1;
    double combo_mult_shown_ = 0;
    double combo_heat_shown_ = -1;
    TextImage combo_text_;
    BarPicture combo_bar_picture_;
    int combo_version_ = 0;  // counts new combo texts
    QRect combo_text_rect_;  // pixels the combo text covers
    bool hot_showing_ = false;
    double hot_bar_ = 0;
    double hot_alpha_ = 1;
    int64_t hot_secs_shown_ = -1;
    QString hot_text_;
    QImage hot_panel_;
    BarPicture hot_bar_picture_;
    QSizeF hot_panel_size_;  // units

    // The goal line.
    std::string goal_source_;
    TextImage goal_text_;
    // Until the first frame the goal line is drawn on a helper thread, taken when it is painted.
    TextImageJob goal_job_;
    bool goal_waiting_ = false;  // goal_text_ is still to be drawn or taken from the job
    bool painted_ = false;       // the stage has been painted
    double goal_progress_ = 0;
    QImage goal_image_;                // text and bar, until either changes
    double goal_image_progress_ = -1;  // the bar it shows; -1 when it must be drawn again

    // The event sprite and the banner.
    EventSprite* sprite_;
    bool popping_ = false;
    EventBanner* banner_;

    // The tally and the floating texts, oldest first; faded ones wait to be used again.
    std::vector<std::unique_ptr<FloatText>> floats_;
    FloatText* tally_ = nullptr;
    // The strike's texts whose glyph masks are made, at this size of a unit and pixel ratio.
    size_t glyphs_prepared_ = 0;
    double glyphs_wait_ = 0.5;  // seconds of frames after the first paint before they start
    double glyphs_prepared_unit_ = 0;
    qreal glyphs_prepared_dpr_ = 0;
    double tally_amount_ = 0;
    double tally_t_ = 0;

    std::vector<std::pair<int, QFont>> fonts_;
    // The stage's texts are composed from these.
    GlyphMasks glyphs_;

    // Last: the model's handlers into this stage go before anything of it.
    std::vector<ScopedConnection> connections_;
};

}  // namespace brassvale

// The anvil stage's construction, its per-frame work, the goal line, the hammer picture and the
// handling of presses.
#include "screen/stage/anvil_stage.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPointingDevice>
#include <QPropertyAnimation>
#include <QTouchEvent>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "fmt/fmt.h"
#include "game/convert.h"
#include "game/game.h"
#include "screen/art/art_resources.h"
#include "screen/stage/anvil_stage_layout.h"
#include "screen/widgets/layout_units.h"
#include "screen/widgets/palette.h"
#include "sfx/sfx.h"

namespace brassvale {

using namespace stage;

namespace {

constexpr const char* HINT = "Tap the anvil as the ring meets its rim!";
// The hint stays until this many strikes, then the model's next goal takes over.
constexpr int64_t HINT_TAPS = 15;

}  // namespace

AnvilStage::AnvilStage(Game& game, Sfx& sfx, Vibrator& vibrator, const Icons& icons,
                       const LayoutUnits& units, QWidget* parent)
    : QWidget(parent),
      game_(game),
      sfx_(sfx),
      vibrator_(vibrator),
      icons_(icons),
      units_(units),
      glow_(new AnimatedValue(0, this)),
      glow_fade_(value_animation(glow_, QEasingCurve::Linear, this)),
      anvil_scale_(new AnimatedPoint(QPointF(1, 1), this)),
      squash_(value_animation(anvil_scale_, QEasingCurve::OutBack, this)),
      hammer_rotation_(new AnimatedValue(HAMMER_REST, this)),
      swing_(value_animation(hammer_rotation_, QEasingCurve::OutBack, this)),
      sprite_(new EventSprite(this)),
      banner_(new EventBanner(this)) {
    started_.start();
    clock_ms = [this] { return started_.elapsed(); };
    setAttribute(Qt::WA_AcceptTouchEvents);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    glow_fade_->setDuration(300);
    glow_fade_->setEndValue(0.0);
    squash_->setDuration(180);
    squash_->setEndValue(QPointF(1, 1));
    swing_->setDuration(240);
    swing_->setStartValue(HAMMER_HIT);
    swing_->setEndValue(HAMMER_REST);
    goal_source_ = HINT;
    shown_.hammer_step = hammer_step(HAMMER_REST);
    apply_units();
    _update_hammer_sprite();
}

AnvilStage::~AnvilStage() = default;

void AnvilStage::apply_units() {
    _refresh_dpr();
    fonts_.clear();
    const QString family = art_font_family();
    for (int size : FONT_SIZES) {
        QFont f = family.isEmpty() ? QFont() : QFont(family);
        f.setPixelSize(std::max(1, units_.px(size)));
        f.setBold(true);
        // As the screen's labels ask for it, so that a size they share is one font to load.
        f.setStyleStrategy(QFont::PreferAntialias);
        fonts_.emplace_back(size, f);
    }
    if (fill_height_) {
        setMinimumHeight(units_.px(HEIGHT));
        setMaximumHeight(QWIDGETSIZE_MAX);
    } else {
        setFixedHeight(units_.px(HEIGHT));
    }
    art_dpr_ = 0;
    paint_all_ = true;
    _forget_backdrop();
    applied_tint_.reset();
    // Readout texts are drawn again for the new size on the next frame.
    combo_shown_ = -1;
    combo_heat_shown_ = -1;
    hot_secs_shown_ = -1;
    _render_goal();
    _ask_repaint();
}

void AnvilStage::set_fill_height(bool fill) {
    if (fill == fill_height_) return;
    fill_height_ = fill;
    setSizePolicy(QSizePolicy::Expanding, fill ? QSizePolicy::Expanding : QSizePolicy::Fixed);
    apply_units();
}

QFont AnvilStage::_font(int size) const {
    for (const auto& [s, f] : fonts_)
        if (s == size) return f;
    QFont f = fonts_.empty() ? QFont() : fonts_.front().second;
    f.setPixelSize(std::max(1, units_.px(size)));
    return f;
}

QSizeF AnvilStage::_stage_units() const {
    return QSizeF(units_.units(width()), units_.units(height()));
}

qreal AnvilStage::_dpr() const {
    return dpr_;
}

void AnvilStage::_refresh_dpr() {
    // Asking the window for it walks up to the screen: once a frame is enough.
    dpr_ = devicePixelRatioF();
}

QPointF AnvilStage::_ring_center() const {
    const QSizeF s = _stage_units();
    return QPointF(s.width() / 2, s.height() / 2 + RING_DROP);
}

TextLook AnvilStage::_outlined(int size, Rgba color, double outline) {
    TextLook look{_font(size), qcolor(color), qcolor(C_OUTLINE), units_.pxf(outline)};
    look.glyphs = &glyphs_;
    return look;
}

// ---- per frame ------------------------------------------------------------------------------

void AnvilStage::tick(double delta) {
    // The pixel ratio as the last paint or a move to another screen found it: asking the window
    // walks up to the screen, about a tenth of a quiet frame's work here, and a window that
    // changes screens is painted afresh before anything is drawn at the new ratio.
    const double heat = _heat();
    _update_combo(heat);
    anvil_tint_ = blended(TINT_REST, TINT_HEAT, heat);
    // The picture warms in steps of heat, so that a combo that grows on every strike tints it
    // again only every few strikes; a step is too small to see.
    picture_tint_ = blended(TINT_REST, TINT_HEAT, std::round(heat * TINT_STEPS) / TINT_STEPS);
    if (game_.hot_iron_t > 0) {
        _update_hot_iron();
        anvil_tint_ = TINT_HOT_IRON;
        picture_tint_ = TINT_HOT_IRON;
    } else {
        hot_showing_ = false;
    }
    // The tint reaches the anvil's picture when the stage is next painted.
    _keep_combo_glow();
    _update_ring();
    if (tally_ != nullptr) {
        tally_t_ -= delta;
        if (tally_t_ <= 0) _release_tally();
    }
    sparks_.advance(delta);
    if (painted_) _prepare_glyphs(delta);
    _request_repaint();
}

double AnvilStage::_heat() const {
    if (game_.combo <= 1) return 0;
    const double top = static_cast<double>(std::max<int64_t>(1, game_.combo_max()));
    return std::clamp(static_cast<double>(game_.combo) / top, 0.0, 1.0);
}

void AnvilStage::_keep_combo_glow() {
    // A running combo keeps the anvil glowing.
    const double floor = 0.12 * _heat();
    if (glow_->value() < floor) glow_->set_value(floor);
}

QRegion AnvilStage::_band_region(double radius, double band) const {
    // Rows are taken in bands on a fixed grid, so that the regions of two rings share their
    // bands; in each band, the part of the ring's square that the band can touch: one piece
    // where the rows pass above or below the hole, two where they cross it. A pixel of
    // antialiasing and room for rounding on either side.
    constexpr int ROWS = 64;
    const QPointF c = _ring_center() * units_.pxf(1);
    const double outer = units_.pxf(radius + band / 2) + 2;
    const double inner = units_.pxf(radius - band / 2) - 2;
    const int top = std::max(0, static_cast<int>(std::floor(c.y() - outer)) / ROWS * ROWS);
    const int bottom = std::min(height(), static_cast<int>(std::ceil(c.y() + outer)));
    const int left_edge = 0, right_edge = width();
    std::array<QRect, 2 * 64> pieces;
    int count = 0;
    for (int y0 = top; y0 < bottom && count + 2 <= static_cast<int>(pieces.size()); y0 += ROWS) {
        const int y1 = std::min(bottom, y0 + ROWS);
        const double a = std::abs(y0 - c.y()), b = std::abs(y1 - c.y());
        const double nearest = c.y() >= y0 && c.y() <= y1 ? 0.0 : std::min(a, b);
        const double farthest = std::max(a, b);
        if (nearest >= outer) continue;
        const double xo = std::sqrt(outer * outer - nearest * nearest);
        const int from = std::max(left_edge, static_cast<int>(std::floor(c.x() - xo)));
        const int to = std::min(right_edge, static_cast<int>(std::ceil(c.x() + xo)));
        if (from >= to) continue;
        if (inner > 0 && farthest < inner) {
            const double xi = std::sqrt(inner * inner - farthest * farthest);
            const int hole_from = static_cast<int>(std::ceil(c.x() - xi));
            const int hole_to = static_cast<int>(std::floor(c.x() + xi));
            if (hole_from < hole_to) {
                if (from < hole_from) pieces[count++] = QRect(from, y0, hole_from - from, y1 - y0);
                if (hole_to < to) pieces[count++] = QRect(hole_to, y0, to - hole_to, y1 - y0);
                continue;
            }
        }
        pieces[count++] = QRect(from, y0, to - from, y1 - y0);
    }
    QRegion region;
    region.setRects(pieces.data(), count);
    return region;
}

double AnvilStage::_ring_width() const {
    return ring_perfect_ ? RING_PERFECT_W : RING_IDLE_W;
}

QRegion AnvilStage::_ring_moved(MovingRing was, double was_w) const {
    // As one band when the two lie close together, as on every frame but the one on which the
    // ring starts its cycle again.
    const double w = ring_.alpha > 0 && ring_.radius > 0 ? _ring_width() : 0;
    const double was_in = was.radius - was_w / 2, was_out = was.radius + was_w / 2;
    const double in = ring_.radius - w / 2, out = ring_.radius + w / 2;
    if (was_w > 0 && w > 0 && std::max(was_in, in) - std::min(was_out, out) < 8) {
        const double from = std::min(was_in, in), to = std::max(was_out, out);
        return _band_region((from + to) / 2, to - from);
    }
    QRegion both;
    if (was_w > 0) both = _band_region(was.radius, was_w);
    if (w > 0) both |= _band_region(ring_.radius, w);
    return both;
}

void AnvilStage::_request_repaint() {
    // Each moving piece asks for where it was and now is; the ring changes only where it was
    // and now is (and the rim, when its look changes), which is much less to paint than the
    // whole stage.
    if (_show_pieces()) return;
    const bool rim = ring_perfect_ != rim_painted_perfect_ || ring_band_ != rim_painted_band_;
    // A ring just where and as the last paint put it asks for nothing.
    if (!rim && ring_.radius == ring_shown_.radius && ring_.alpha == ring_shown_.alpha) return;
    ring_asked_ = _ring_moved(ring_shown_, ring_shown_w_);
    update(ring_asked_);
    if (rim) {
        _ask_repaint(_band_region(RING_R, std::max(ring_band_, rim_painted_band_) + 2));
    }
}

void AnvilStage::_ask_repaint() {
    ++other_asks_;
    update();
}

void AnvilStage::_ask_repaint(const QRegion& area) {
    ++other_asks_;
    update(area);
}

void AnvilStage::_update_combo(double heat) {
    if (game_.combo <= 1) {
        combo_showing_ = false;
        return;
    }
    combo_showing_ = true;
    const double window = game_.combo_window();
    combo_bar_ = window > 0 ? std::clamp(game_.combo_timer / window, 0.0, 1.0) : 0.0;
    const double mult = game_.combo_mult();
    if (game_.combo == combo_shown_ && mult == combo_mult_shown_ && heat == combo_heat_shown_)
        return;
    combo_shown_ = game_.combo;
    combo_mult_shown_ = mult;
    combo_heat_shown_ = heat;
    char text[96];
    std::snprintf(text, sizeof text, "COMBO x%lld   %.2fx", static_cast<long long>(game_.combo),
                  mult);
    TextLook look = _outlined(COMBO_FONT, blended(C_ACCENT, COMBO_HOT, heat), COMBO_OUTLINE);
    look.centered = false;
    combo_text_.render(QString::fromLatin1(text),
                       QSizeF(units_.pxf(COMBO_BAR_W * 2.5), units_.pxf(COMBO_TEXT_H)), look,
                       _dpr());
    ++combo_version_;
    // The picture holds the text and its outline, left-aligned and centred on its box's
    // height; a pixel more on every side for rounding.
    const double pad = look.outline_px / 2 + 2;
    const double h = QFontMetricsF(look.font).height() + 2 * pad;
    combo_text_rect_ =
        QRectF(units_.pxf(COMBO_X) - pad, units_.pxf(COMBO_Y) + (units_.pxf(COMBO_TEXT_H) - h) / 2,
               combo_text_.text_width() + 2 * pad, h)
            .toAlignedRect()
            .adjusted(-2, -2, 2, 2);
}

void AnvilStage::_update_hot_iron() {
    hot_showing_ = true;
    const double duration = game_.hot_iron_duration();
    hot_bar_ = duration > 0 ? std::clamp(game_.hot_iron_t / duration, 0.0, 1.0) : 0.0;
    // A pulse about every 0.57 s.
    hot_alpha_ = 0.8 + 0.2 * std::sin(static_cast<double>(clock_ms()) / 90.0);
    const int64_t secs = ceil_to_int(game_.hot_iron_t);
    if (secs == hot_secs_shown_ && !hot_panel_.isNull()) return;
    hot_secs_shown_ = secs;
    char text[96];
    std::snprintf(text, sizeof text, "HOT IRON  taps x5  %llds", static_cast<long long>(secs));
    hot_text_ = QString::fromLatin1(text);

    // The panel and its text are one picture, drawn again once a second.
    const QFont font = _font(HOT_FONT);
    const QFontMetricsF metrics(font);
    const double w = metrics.horizontalAdvance(hot_text_) / units_.pxf(1) + 2 * HOT_PAD_X;
    hot_panel_size_ = QSizeF(w, HOT_PANEL_H);
    const qreal dpr = _dpr();
    const QSize device(static_cast<int>(std::ceil(units_.pxf(w) * dpr)),
                       static_cast<int>(std::ceil(units_.pxf(HOT_PANEL_H) * dpr)));
    if (hot_panel_.size() != device || hot_panel_.devicePixelRatio() != dpr) {
        hot_panel_ = QImage(device, QImage::Format_ARGB32_Premultiplied);
        hot_panel_.setDevicePixelRatio(dpr);
    }
    hot_panel_.fill(Qt::transparent);
    QPainter p(&hot_panel_);
    p.setRenderHint(QPainter::Antialiasing);
    const double border = units_.pxf(2);
    const QRectF panel(border / 2, border / 2, units_.pxf(w) - border,
                       units_.pxf(HOT_PANEL_H) - border);
    p.setPen(QPen(qcolor(C_HOT), border));
    p.setBrush(qcolor(HOT_PANEL));
    p.drawRoundedRect(panel, units_.pxf(10), units_.pxf(10));
    p.setFont(font);
    p.setPen(qcolor(C_HOT));
    p.drawText(panel, Qt::AlignCenter, hot_text_);
}

void AnvilStage::_update_ring() {
    const double w = game_.strike_window();
    ring_perfect_ = game_.is_perfect_now();
    ring_band_ = RING_TRAVEL * w;
    ring_ = moving_ring(game_.strike_phase, w);
}

// ---- goal line and hammer -------------------------------------------------------------------

void AnvilStage::_update_goal() {
    const auto it = game_.stats.find("taps");
    const int64_t taps = it == game_.stats.end() ? 0 : it->second;
    std::string text;
    if (taps < HINT_TAPS) {
        text = HINT;
        goal_progress_ = std::clamp(static_cast<double>(taps) / HINT_TAPS, 0.0, 1.0);
    } else {
        Goal g = game_.next_goal();
        text = std::move(g.text);
        goal_progress_ = std::clamp(g.progress, 0.0, 1.0);
    }
    // The goal line is a picture of its own along the stage's foot: only that strip is painted.
    if (goal_progress_ != goal_progress_painted_) _ask_repaint(_goal_bounds());
    if (text == goal_source_) return;
    goal_source_ = std::move(text);
    _render_goal();
    _ask_repaint(_goal_bounds());
}

TextLook AnvilStage::_goal_look() {
    TextLook look = _outlined(GOAL_FONT, C_TEXT, 5);
    look.cut = true;
    return look;
}

QSizeF AnvilStage::_goal_box() const {
    const double w = _stage_units().width() - 2 * GOAL_INSET;
    return QSizeF(units_.pxf(std::max(0.0, w)), units_.pxf(GOAL_TEXT_H));
}

void AnvilStage::_render_goal() {
    goal_image_progress_ = -1;  // the goal line's picture is drawn again
    if (!painted_) {
        // Its many glyphs are stroked and filled while the rest of the window is built, once the
        // stage is in it and has a width to cut the line to.
        goal_waiting_ = true;
        if (parentWidget() != nullptr)
            goal_job_.start(QString::fromStdString(goal_source_), _goal_box(), _goal_look(),
                            _dpr());
        return;
    }
    _take_goal();
    goal_text_.render(QString::fromStdString(goal_source_), _goal_box(), _goal_look(), _dpr());
}

void AnvilStage::_take_goal() {
    if (!goal_waiting_) return;
    goal_waiting_ = false;
    const QString text = QString::fromStdString(goal_source_);
    const TextLook look = _goal_look();
    if (!goal_job_.take(goal_text_, text, _goal_box(), look, _dpr()))
        goal_text_.render(text, _goal_box(), look, _dpr());
}

void AnvilStage::_update_hammer_sprite() {
    const std::string icon(game_.hammer().icon);
    if (icon == hammer_icon_ && art_dpr_ != 0) return;
    hammer_icon_ = icon;
    _prepare_hammer();
    _ask_repaint();
}

// ---- presses --------------------------------------------------------------------------------

bool AnvilStage::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TouchCancel:
            _on_hero_input(event);
            return event->isAccepted();
        case QEvent::ParentChange:
            // Inside a window the stage paints every pixel itself, its backdrop first.
            setAttribute(Qt::WA_OpaquePaintEvent, _has_backdrop());
            _forget_backdrop();
            _refresh_dpr();
            return QWidget::event(event);
        case QEvent::ScreenChangeInternal:
        case QEvent::Show:
            _refresh_dpr();
            return QWidget::event(event);
        default:
            return QWidget::event(event);
    }
}

void AnvilStage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The goal line is cut to the stage's width.
    _render_goal();
    _forget_backdrop();
}

void AnvilStage::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    _forget_backdrop();
}

void AnvilStage::mousePressEvent(QMouseEvent* event) {
    _on_hero_input(event);
}

void AnvilStage::mouseDoubleClickEvent(QMouseEvent* event) {
    // On X11 the second press of a quick double click comes only as this event.
    _on_hero_input(event);
}

void AnvilStage::mouseReleaseEvent(QMouseEvent* event) {
    _on_hero_input(event);
}

void AnvilStage::_on_hero_input(QEvent* event) {
    const bool pointer = presses_.take(
        event, [this](QPointF px) { _press(QPointF(units_.units(px.x()), units_.units(px.y()))); });
    if (!pointer) event->ignore();
}

void AnvilStage::strike_anvil() {
    const QSizeF stage = _stage_units();
    last_press_ = QPointF(stage.width() / 2, stage.height() / 2);
    game_.tap();
}

bool AnvilStage::event_catchable() const {
    return sprite_->visible() && !sprite_->popping() && !game_.pending_event.empty();
}

bool AnvilStage::catch_event() {
    if (!event_catchable()) return false;
    const QPointF at = sprite_->rect().center();
    last_press_ = at;
    return _catch_at(at);
}

void AnvilStage::_press(QPointF pos) {
    last_press_ = pos;
    const double grow = 16;
    if (sprite_->visible() && sprite_->rect().adjusted(-grow, -grow, grow, grow).contains(pos) &&
        _catch_at(pos))
        return;
    game_.tap();
}

bool AnvilStage::_catch_at(QPointF pos) {
    popping_ = true;
    const std::string message = game_.catch_event();
    popping_ = false;
    if (message.empty()) return false;
    sfx_.play("prestige", -2, 1.5);
    _float_text(pos, QString::fromStdString(message), 26, C_GEM);
    _pop_event_sprite();
    _show_pieces();
    return true;
}

}  // namespace brassvale

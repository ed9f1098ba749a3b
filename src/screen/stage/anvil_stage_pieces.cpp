// What a frame of the anvil stage shows of its moving pieces, and what it repaints for them:
// where each piece that changed was and now is. Only a change of the glow, which lies over the
// whole stage, paints the whole stage again.
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "screen/stage/anvil_stage.h"
#include "screen/stage/anvil_stage_layout.h"
#include "screen/widgets/layout_units.h"
#include "screen/widgets/palette.h"

namespace brassvale {

using namespace stage;

QRect AnvilStage::_combo_bar_rect() const {
    const QRectF bar(COMBO_X, COMBO_Y + COMBO_TEXT_H + 2, COMBO_BAR_W, COMBO_BAR_H);
    return QRectF(bar.topLeft() * units_.pxf(1), bar.size() * units_.pxf(1))
        .toAlignedRect()
        .adjusted(-1, -1, 1, 1);
}

QRectF AnvilStage::_combo_bar_box() const {
    return QRectF(units_.pxf(COMBO_X), units_.pxf(COMBO_Y + COMBO_TEXT_H + 2),
                  units_.pxf(COMBO_BAR_W), units_.pxf(COMBO_BAR_H));
}

QRectF AnvilStage::_hot_bar_box() const {
    const double left = _stage_units().width() - HOT_MARGIN - hot_panel_size_.width();
    return QRectF(units_.pxf(left), units_.pxf(HOT_Y + HOT_PANEL_H + HOT_BAR_GAP),
                  units_.pxf(hot_panel_size_.width()), units_.pxf(HOT_BAR_H));
}

QRect AnvilStage::_hot_rect() const {
    const double left = _stage_units().width() - HOT_MARGIN - hot_panel_size_.width();
    const QRectF all(left, HOT_Y, hot_panel_size_.width(), HOT_PANEL_H + HOT_BAR_GAP + HOT_BAR_H);
    return QRectF(all.topLeft() * units_.pxf(1), all.size() * units_.pxf(1))
        .toAlignedRect()
        .adjusted(-2, -2, 2, 2);
}

bool AnvilStage::_show_pieces() {
    Shown& s = shown_;
    // Asks for a repaint of r unless the whole stage is painted anyway.
    bool all = paint_all_;
    const auto ask = [&](QRect r) {
        if (!all && !r.isEmpty()) _ask_repaint(r);
    };

    // The glow: a change of the pixel it lays paints everything again. It is shown in steps of
    // a few 255ths of strength, each at most a level or two of any colour away from the exact
    // fade, so that a fade repaints the stage every few frames rather than on every one.
    const double glow =
        std::round(glow_->value() * 255 / GLOW_STEP_255THS) * GLOW_STEP_255THS / 255;
    const QColor color = glow > 0 ? qcolor(with_alpha(GLOW, glow)) : QColor();
    const uint32_t pixel = glow > 0 ? qPremultiply(color.rgba64()).toArgb32() : 0;
    if (pixel != s.glow_pixel) all = true;
    s.glow = color;
    s.glow_pixel = pixel;
    if (all) _ask_repaint();
    paint_all_ = false;

    const QPointF live = anvil_scale_->value();
    const QPointF scale = live == QPointF(1, 1) ? live : squash_step(live);
    const Rgba tint = picture_tint_;
    // A piece not yet placed is placed now, so that its first move repaints where it lay.
    if (s.anvil.rect.isEmpty() || scale != s.anvil_scale || tint.r != s.anvil_tint.r ||
        tint.g != s.anvil_tint.g || tint.b != s.anvil_tint.b) {
        s.anvil_scale = scale;
        s.anvil_tint = tint;
        ask(s.anvil.move_to(_anvil_covers(scale)));
    }
    const int step = hammer_step(hammer_rotation_->value());
    if (s.hammer.rect.isEmpty() || step != s.hammer_step) {
        s.hammer_step = step;
        ask(s.hammer.move_to(_hammer_covers(step)));
    }
    ask(sparks_.freeze(units_, _dpr()));

    // The readouts change only in the frame's own work.
    if (combo_showing_ != s.combo || (combo_showing_ && combo_version_ != s.combo_version)) {
        ask(s.combo_text.move_to(combo_showing_ ? combo_text_rect_ : QRect()));
        s.combo_version = combo_version_;
    }
    // A bar shows its fill in whole device pixels: only a new step repaints it.
    const int combo_step = BarPicture::fill_step(_combo_bar_box(), combo_bar_, _dpr());
    if (combo_showing_ != s.combo || (combo_showing_ && combo_step != s.combo_bar)) {
        ask(s.combo_bar_area.move_to(combo_showing_ ? _combo_bar_rect() : QRect()));
        s.combo_bar = combo_step;
    }
    s.combo = combo_showing_;
    const bool hot = hot_showing_ && !hot_panel_.isNull();
    const int hot_step = hot ? BarPicture::fill_step(_hot_bar_box(), hot_bar_, _dpr()) : -2;
    if (hot != s.hot || (hot && (hot_alpha_ != s.hot_alpha || hot_step != s.hot_bar ||
                                 hot_secs_shown_ != s.hot_secs))) {
        ask(s.hot_area.move_to(hot ? _hot_rect() : QRect()));
        s.hot = hot;
        s.hot_alpha = hot_alpha_;
        s.hot_bar = hot_step;
        s.hot_secs = hot_secs_shown_;
    }

    ask(sprite_->freeze(units_));
    ask(banner_->freeze(units_));
    for (const auto& f : floats_)
        ask(f->freeze(units_));
    return all;
}

}  // namespace brassvale

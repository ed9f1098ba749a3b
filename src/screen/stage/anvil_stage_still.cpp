// The anvil stage's pieces that stand still, laid on the ring's canvas: in a frame where only
// the ring moves, the repaint copies the canvas and draws none of them.
#include <cmath>

#include "screen/stage/anvil_stage.h"

namespace brassvale {

namespace {

QPoint whole_pixels(QPointF p) {
    return QPoint(static_cast<int>(std::lround(p.x())), static_cast<int>(std::lround(p.y())));
}

}  // namespace

bool AnvilStage::_goal_overlapped() const {
    // Drawn after the hammer and before the goal line: the sparks, the readouts, the sprite.
    const QRect goal = _goal_bounds();
    return goal.intersects(sparks_.shown()) || goal.intersects(shown_.combo_text.rect) ||
           goal.intersects(shown_.combo_bar_area.rect) || goal.intersects(shown_.hot_area.rect) ||
           goal.intersects(sprite_->shown());
}

void AnvilStage::_lay_still_pieces() {
    RingCanvas::Covers covers{};
    // Only where a piece's picture lands on whole device pixels, over an opaque backdrop, is
    // it laid on as painting it does; the glow lies between the ring and the pieces.
    const bool can = still_on_canvas_ && _dpr() == 1 && shown_.glow_pixel == 0 &&
                     ring_canvas_.image().format() == QImage::Format_RGB32 &&
                     !anvil_tinted_.isNull() && !anvil_plain_.isNull();
    if (can && shown_.anvil_scale == QPointF(1, 1)) {
        covers[0] = {&anvil_tinted_, whole_pixels(_anvil_place().at)};
        on_canvas_.anvil = true;
        const int rest = hammer_step(HAMMER_REST);
        const TurnedHammer* hammer = shown_.hammer_step == rest ? _turned_hammer(rest) : nullptr;
        if (hammer != nullptr) {
            covers[1] = {&hammer->image, whole_pixels(_hammer_pivot() + hammer->at)};
            on_canvas_.hammer = true;
            if (!_goal_overlapped() && _prepare_goal_image()) {
                covers[2] = {&goal_image_, _goal_bounds().topLeft()};
                on_canvas_.goal = true;
            }
        }
    }
    // The glow's picture follows the canvas where the pieces came on or off it.
    canvas_redone_ |= ring_canvas_.set_cover(covers);
    // A canvas that could not take them leaves them to be drawn.
    if (!ring_canvas_.covered()) on_canvas_ = OnCanvas{};
}

}  // namespace brassvale

#pragma once
// Where a moving piece of the stage was last shown, so that a frame repaints only the pixels
// where the piece was and where it is now.

#include <QRect>

namespace brassvale {

struct ShownArea {
    QRect rect;  // pixels; empty when the piece shows nothing

    // Records that the piece now covers `now` and returns what to repaint for it: both where it
    // was and where it is, or nothing when neither holds a pixel.
    QRect move_to(QRect now) {
        const QRect was = rect;
        rect = now.isEmpty() ? QRect() : now;
        if (was.isEmpty()) return rect;
        if (rect.isEmpty()) return was;
        return was.united(rect);
    }
};

}  // namespace brassvale

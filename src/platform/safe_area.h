#pragma once
// The part of the window that no notch, rounded corner or system bar covers, in the window's
// pixels. Where Qt does not report one (desktops, older Qt) it is the whole window, and the
// screen keeps its minimum margins.

#include <QRect>

class QWidget;

namespace brassvale {

QRect safe_area_px(const QWidget& window);

}  // namespace brassvale

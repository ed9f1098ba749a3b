#pragma once
// A window that paints a background of its own under its children. A child that keeps a picture
// of what lies behind it has the window paint that part straight into the picture: the toolkit's
// rendering of the window would first lay out and resize every hidden widget in it.

#include <QtGlobal>

class QPainter;
class QRegion;

namespace brassvale {

class WindowBackground {
  public:
    // Paints the window's background within area, in the window's own coordinates.
    virtual void paint_background(QPainter& p, const QRegion& area) = 0;
    // Changes whenever what paint_background paints does for the same window size.
    virtual qint64 background_key() const = 0;

  protected:
    ~WindowBackground() = default;
};

}  // namespace brassvale

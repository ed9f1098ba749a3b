#pragma once
// Where the game's window opens. The first time: the game's own size, or smaller with the same
// shape when that does not fit the screen's free area, centred on it. Later: where the player
// left it, as long as that is still on a screen. The place is kept in the user's configuration
// folder, never in the save.

#include <QByteArray>
#include <QMargins>
#include <QRect>
#include <QSize>
#include <QString>

class QWidget;

namespace brassvale {

// Room kept around the window for the desktop's title bar and borders, which are not known
// before the window is first shown.
inline constexpr QMargins WINDOW_FRAME_ROOM{8, 40, 8, 8};

// The first window's rectangle within available: preferred when that fits with its frame,
// otherwise the largest rectangle of the same shape that does; never below minimum. Centred.
QRect first_window_geometry(const QRect& available, QSize preferred, QSize minimum);

class WindowPlacement {
  public:
    // Kept in the ini file at path.
    explicit WindowPlacement(QString path);
    // The file in the user's configuration folder.
    static QString default_path();

    // Puts the window where it was left last time, or where a first window goes on its screen.
    // Returns whether a remembered place was used.
    bool restore(QWidget& window, QSize preferred, QSize minimum) const;
    // Remembers the window's place and size (and whether it is maximised).
    void save(const QWidget& window) const;

  private:
    QString path_;
};

}  // namespace brassvale

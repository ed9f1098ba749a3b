#pragma once
// Whether a widget's window has yet to reach the screen: work for its first frame may then go to
// a helper thread while the rest of the window is built. Once the window shows, a picture wanted
// now is made now.

#include <QWidget>
#include <QWindow>

namespace brassvale {

inline bool before_first_frame(const QWidget& w) {
    const QWindow* window = w.window()->windowHandle();
    return window == nullptr || !window->isExposed();
}

}  // namespace brassvale

#pragma once
// How the desktop knows the game's window: the name of its desktop entry, so that the window
// groups with its menu entry and takes its icon, and the icon itself for window managers that
// look at the window alone.

namespace brassvale {

// Call before the first window is made: Wayland names the window's application when the window
// is created.
void set_desktop_identity();

}  // namespace brassvale

#pragma once
// How the desktop knows the game's window: the name of its desktop entry, so that the window
// groups with its menu entry and takes its icon, and the icon itself for window managers that
// look at the window alone.

namespace brassvale {

// Call before the first window is made: Wayland names the window's application when the window
// is created.
void set_desktop_identity();

// The window icon, in every size the game ships for it. Reading the pictures takes longer than
// building the first frame's header, so the game sets it once that frame is shown; the windows
// already open take it then.
void set_window_icon();

}  // namespace brassvale

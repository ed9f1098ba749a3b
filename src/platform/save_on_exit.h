#pragma once
// A last save for an end the game does not choose. The toolkit ends the process with exit() when
// it loses the display, and exit() runs none of main's destructors. While a SaveOnExit is armed,
// its task runs once, first thing, when the toolkit reports the loss ("The X11 connection
// broke", its warning just before it exits), or else from a handler registered with atexit; in
// either case only on the thread that armed it, since the model lives on that thread alone.

#include <functional>

namespace brassvale {

class SaveOnExit {
  public:
    // Arms the task. Only one may be armed at a time.
    explicit SaveOnExit(std::function<void()> task);
    // Disarms it: an ordinary end saves in its own way.
    ~SaveOnExit();

    SaveOnExit(const SaveOnExit&) = delete;
    SaveOnExit& operator=(const SaveOnExit&) = delete;

    // Runs the armed task now, as the atexit handler does (tests), and disarms it.
    static void run_armed();
};

}  // namespace brassvale

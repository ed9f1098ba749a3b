#pragma once
// The screen's helper threads, which draw with the toolkit's fonts and pictures while the first
// frame is built. The toolkit ends the program through exit() when the display goes; a helper
// still drawing while exit() destroys the font database and the toolkit's other statics would
// crash the program, so every helper is waited for first (the program's saving on the way out
// does, and an exit handler does).

#include <cstdint>
#include <functional>

namespace brassvale::helper_threads {

// Starts work on a thread of its own; 0 when no thread could be had (nothing runs then).
uint64_t start(std::function<void()> work);
// Waits for that thread to end; at once when it has been waited for already.
void join(uint64_t id);
// Waits for every helper started and not yet waited for.
void join_all();

}  // namespace brassvale::helper_threads

#pragma once
// The toolkit lays out text with fontconfig, which reads its configuration (dozens of files,
// several milliseconds) the first time a font is looked up. Started on a thread of its own before
// the toolkit, that reading overlaps the connection to the display.

#include <thread>

namespace brassvale {

// Starts reading fontconfig's configuration; join the thread before the first text is laid out.
// fontconfig comes loaded with the toolkit; where it does not, the thread is empty.
std::thread read_font_configuration();

}  // namespace brassvale

/*
 * Finds FcInit at run time and calls it on a new thread.
 */
#include "platform/font_configuration.h"

#include <dlfcn.h>

namespace brassvale {

std::thread read_font_configuration() {
    using Init = int (*)();
    const auto init = reinterpret_cast<Init>(dlsym(RTLD_DEFAULT, "FcInit"));
    // Calling join() on this empty thread throws; test joinable() first.
    if (init == nullptr) return {};
    return std::thread([init] { init(); });
}

}  // namespace brassvale

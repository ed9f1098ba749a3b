#pragma once

#include <memory>

#include "sfx/voices.h"

namespace brassvale {

// Six sources on the default OpenAL output device. Null when there is no device (a headless
// machine): the game then runs without sound.
std::unique_ptr<Voices> open_openal_voices();

}  // namespace brassvale

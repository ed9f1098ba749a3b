#pragma once
// The forge's sound effects, computed as functions of time: no audio files ship with the game.
// Pure code without an audio device, so the samples can be checked anywhere.

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace brassvale {

// Sample rate of every sound, in samples per second.
inline constexpr int RATE = 22050;

// The six sounds, in the order they are built at start-up.
inline constexpr auto SOUND_NAMES = std::to_array<std::string_view>({
    "clink",
    "crit",
    "buy",
    "coin",
    "nope",
    "prestige",
});

// Index of a sound in SOUND_NAMES, or -1 for a name that is not one of the six.
int sound_index(std::string_view name);

// The 16-bit signed mono samples of the named sound at RATE; empty for an unknown name.
std::vector<int16_t> synthesize(std::string_view name);

}  // namespace brassvale

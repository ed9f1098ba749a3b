#pragma once
// The playback side of the sound player: a fixed pool of voices, each playing one sound at a
// time. The game plays through the audio output (openal_voices.h); tests hand in a recorder.

#include <cstdint>
#include <span>

namespace brassvale {

class Voices {
  public:
    // Sounds heard at once; a seventh sound takes the voice of the earliest one.
    static constexpr int COUNT = 6;

    virtual ~Voices() = default;

    // Keeps a copy of the samples (16-bit mono at RATE) of sound `sound`, its index in
    // SOUND_NAMES. Called once per sound at start-up.
    virtual void load(int sound, std::span<const int16_t> samples) = 0;

    // Plays sound `sound` on voice `voice` (0 to COUNT - 1) from its beginning, cutting off what
    // that voice was playing. gain is linear (1 plays the samples as they are); pitch is the
    // playback-rate factor.
    virtual void play(int voice, int sound, float gain, float pitch) = 0;

    // Silences every voice.
    virtual void stop() = 0;

    // Silences every voice and lets the output go, as the program ends. False when the output
    // did not close in time and was left behind: the program should then end without waiting
    // on anything of the audio layer's.
    virtual bool close() {
        stop();
        return true;
    }
};

}  // namespace brassvale

#pragma once
// The game's sound player: six synthesized effects played on a pool of six voices.

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "sfx/synth.h"
#include "sfx/voices.h"

namespace brassvale {

class Sfx {
  public:
    // Plays on the default audio output. settings are the player's settings (the model's
    // `settings`); "sound" is read before every play and must outlive the player.
    explicit Sfx(const nlohmann::json& settings);
    // Plays through the given voices instead (tests, tools); null plays nothing.
    Sfx(const nlohmann::json& settings, std::unique_ptr<Voices> voices);
    ~Sfx();

    Sfx(const Sfx&) = delete;
    Sfx& operator=(const Sfx&) = delete;

    // Synthesizes the six sounds and opens the voices. Runs once; without an audio device the
    // player stays silent and the game runs on.
    void start();

    // Plays sound `name` at volume_db decibels (0 as synthesized, negative quieter), pitch times
    // faster and higher. Silent for an unknown name or with sound switched off; only a sound
    // that is actually due takes a voice.
    void play(std::string_view name, double volume_db = 0, double pitch = 1);

    // Stops every voice and closes the output. False when the output did not close within a
    // second and was left behind (the program should end without waiting on the audio layer).
    bool shutdown();

    // The voice the next sound takes (0 to 5).
    int next_voice() const { return _next; }

    // True between start and shutdown when there is an output to hear.
    bool audible() const { return _voices != nullptr; }

    // The samples of the named sound; empty before start and for an unknown name.
    std::span<const int16_t> samples(std::string_view name) const;

  private:
    bool _sound_on() const;

    const nlohmann::json& _settings;
    std::array<std::vector<int16_t>, SOUND_NAMES.size()> _sounds;  // by index in SOUND_NAMES
    bool _use_device;
    std::unique_ptr<Voices> _given;   // injected voices, waiting for start
    std::unique_ptr<Voices> _voices;  // live between start and shutdown
    bool _started = false;
    int _next = 0;
};

}  // namespace brassvale

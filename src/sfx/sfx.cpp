#include "sfx/sfx.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <nlohmann/json.hpp>

#include "game/settings.h"
#include "sfx/openal_voices.h"
#include "sfx/synth.h"

namespace brassvale {
namespace {

// Linear gain of a volume in decibels. NaN plays as synthesized; the bounds keep the value a
// finite float (OpenAL caps the gain at 1 anyway).
float gain_of(double volume_db) {
    if (std::isnan(volume_db)) return 1;
    return static_cast<float>(std::clamp(std::pow(10.0, volume_db / 20), 0.0, 1e6));
}

// Playback-rate factor; OpenAL refuses negative and NaN rates, and a rate of 0 would hold its
// voice forever, so those play at the normal rate.
float pitch_of(double pitch) {
    if (!(pitch > 0)) return 1;
    return static_cast<float>(std::clamp(pitch, 1e-6, 1e6));
}

}  // namespace

Sfx::Sfx(const nlohmann::json& settings) : _settings(settings), _use_device(true) {}

Sfx::Sfx(const nlohmann::json& settings, std::unique_ptr<Voices> voices)
    : _settings(settings), _use_device(false), _given(std::move(voices)) {}

Sfx::~Sfx() {
    shutdown();
}

void Sfx::start() {
    if (_started) return;
    _started = true;
    for (size_t k = 0; k < SOUND_NAMES.size(); ++k)
        _sounds[k] = synthesize(SOUND_NAMES[k]);
    _voices = _use_device ? open_openal_voices() : std::move(_given);
    if (_voices == nullptr) return;
    for (size_t k = 0; k < _sounds.size(); ++k)
        _voices->load(static_cast<int>(k), _sounds[k]);
}

void Sfx::play(std::string_view name, double volume_db, double pitch) {
    if (!_sound_on()) return;
    const int sound = sound_index(name);
    if (sound < 0) return;
    // Strictly in turn, whether or not the voice is still sounding.
    const int voice = _next;
    _next = (_next + 1) % Voices::COUNT;
    if (_voices != nullptr) _voices->play(voice, sound, gain_of(volume_db), pitch_of(pitch));
}

bool Sfx::shutdown() {
    if (_voices == nullptr) return true;
    const bool closed = _voices->close();
    _voices.reset();
    return closed;
}

std::span<const int16_t> Sfx::samples(std::string_view name) const {
    const int k = sound_index(name);
    if (k < 0) return {};
    return _sounds[static_cast<size_t>(k)];
}

bool Sfx::_sound_on() const {
    return setting_on(_settings, "sound");
}

}  // namespace brassvale

#include "sfx/openal_voices.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <array>

#include "sfx/synth.h"

namespace brassvale {
namespace {

// One OpenAL source per voice and one buffer per sound, on a context of its own.
class OpenAlVoices final : public Voices {
  public:
    OpenAlVoices(ALCdevice* device, ALCcontext* context) : _device(device), _context(context) {
        _make_current();
        alGenSources(COUNT, _sources.data());
        for (ALuint source : _sources) {
            // Heard straight ahead at full level, wherever the listener is.
            alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
            alSource3f(source, AL_POSITION, 0, 0, 0);
            alSourcef(source, AL_ROLLOFF_FACTOR, 0);
        }
        alGenBuffers(static_cast<ALsizei>(_buffers.size()), _buffers.data());
        _ok = alGetError() == AL_NO_ERROR;
    }

    ~OpenAlVoices() override {
        _make_current();
        alSourceStopv(COUNT, _sources.data());
        alDeleteSources(COUNT, _sources.data());
        alDeleteBuffers(static_cast<ALsizei>(_buffers.size()), _buffers.data());
        if (alcGetCurrentContext() == _context) alcMakeContextCurrent(nullptr);
        alcDestroyContext(_context);
        alcCloseDevice(_device);
    }

    // False when the device could not give us every source and buffer.
    bool ok() const { return _ok; }

    OpenAlVoices(const OpenAlVoices&) = delete;
    OpenAlVoices& operator=(const OpenAlVoices&) = delete;

    void load(int sound, std::span<const int16_t> samples) override {
        if (sound < 0 || sound >= static_cast<int>(_buffers.size())) return;
        _make_current();
        alBufferData(_buffers[static_cast<size_t>(sound)], AL_FORMAT_MONO16, samples.data(),
                     static_cast<ALsizei>(samples.size_bytes()), RATE);
    }

    void play(int voice, int sound, float gain, float pitch) override {
        if (voice < 0 || voice >= COUNT) return;
        if (sound < 0 || sound >= static_cast<int>(_buffers.size())) return;
        _make_current();
        const ALuint source = _sources[static_cast<size_t>(voice)];
        // A playing source cannot change buffers; stopping it first also makes play restart
        // from the beginning.
        alSourceStop(source);
        alSourcei(source, AL_BUFFER, static_cast<ALint>(_buffers[static_cast<size_t>(sound)]));
        alSourcef(source, AL_GAIN, gain);
        alSourcef(source, AL_PITCH, pitch);
        alSourcePlay(source);
    }

    void stop() override {
        _make_current();
        alSourceStopv(COUNT, _sources.data());
    }

  private:
    // OpenAL has one current context per process; another player may have taken it.
    void _make_current() {
        if (alcGetCurrentContext() != _context) alcMakeContextCurrent(_context);
    }

    ALCdevice* _device;
    ALCcontext* _context;
    std::array<ALuint, COUNT> _sources{};
    std::array<ALuint, SOUND_NAMES.size()> _buffers{};
    bool _ok = false;
};

}  // namespace

std::unique_ptr<Voices> open_openal_voices() {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (device == nullptr) return nullptr;
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (context == nullptr || alcMakeContextCurrent(context) != ALC_TRUE) {
        if (context != nullptr) alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    auto voices = std::make_unique<OpenAlVoices>(device, context);
    if (!voices->ok()) return nullptr;
    return voices;
}

}  // namespace brassvale

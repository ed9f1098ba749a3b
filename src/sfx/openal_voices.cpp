#include "sfx/openal_voices.h"

#include <array>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include "sfx/openal_library.h"
#include "sfx/synth.h"

namespace brassvale {
namespace {

// How long the program waits for the audio output to close as it ends.
constexpr std::chrono::seconds CLOSE_LIMIT{1};

// One OpenAL source per voice and one buffer per sound, on a context of its own.
class OpenAlVoices final : public Voices {
  public:
    OpenAlVoices(const OpenAl& al, ALCdevice* device, ALCcontext* context)
        : _al(al), _device(device), _context(context) {
        _make_current();
        _al.alGenSources(COUNT, _sources.data());
        for (ALuint source : _sources) {
            // Heard straight ahead at full level, wherever the listener is.
            _al.alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
            _al.alSource3f(source, AL_POSITION, 0, 0, 0);
            _al.alSourcef(source, AL_ROLLOFF_FACTOR, 0);
        }
        _al.alGenBuffers(static_cast<ALsizei>(_buffers.size()), _buffers.data());
        _ok = _al.alGetError() == AL_NO_ERROR;
    }

    ~OpenAlVoices() override { close(); }

    // The whole teardown runs on a helper thread that the caller waits for a second at most.
    // OpenAL's mixer can fail to stop: the null output, for one, mixes to catch up with a wall
    // clock that jumped forward and never gets round to its stop request, so closing would spin
    // for ever. The output is then left to the process's end.
    bool close() override {
        if (_device == nullptr) return _closed;
        struct Teardown {
            std::mutex mutex;
            std::condition_variable done_changed;
            bool done = false;
        };
        auto teardown = std::make_shared<Teardown>();
        auto work = [teardown, &al = _al, device = _device, context = _context, sources = _sources,
                     buffers = _buffers] {
            al.alcMakeContextCurrent(context);
            al.alSourceStopv(COUNT, sources.data());
            al.alDeleteSources(COUNT, sources.data());
            al.alDeleteBuffers(static_cast<ALsizei>(buffers.size()), buffers.data());
            al.alcMakeContextCurrent(nullptr);
            al.alcDestroyContext(context);
            al.alcCloseDevice(device);
            std::lock_guard lock(teardown->mutex);
            teardown->done = true;
            teardown->done_changed.notify_all();
        };
        _device = nullptr;
        _context = nullptr;
        try {
            std::thread closer(std::move(work));
            std::unique_lock lock(teardown->mutex);
            _closed =
                teardown->done_changed.wait_for(lock, CLOSE_LIMIT, [&] { return teardown->done; });
            lock.unlock();
            if (_closed)
                closer.join();
            else
                closer.detach();
        } catch (const std::system_error&) {
            _closed = false;  // no thread to be had: leave the output rather than risk a hang
        }
        return _closed;
    }

    // False when the device could not give us every source and buffer.
    bool ok() const { return _ok; }

    OpenAlVoices(const OpenAlVoices&) = delete;
    OpenAlVoices& operator=(const OpenAlVoices&) = delete;

    void load(int sound, std::span<const int16_t> samples) override {
        if (sound < 0 || sound >= static_cast<int>(_buffers.size())) return;
        _make_current();
        _al.alBufferData(_buffers[static_cast<size_t>(sound)], AL_FORMAT_MONO16, samples.data(),
                         static_cast<ALsizei>(samples.size_bytes()), RATE);
    }

    void play(int voice, int sound, float gain, float pitch) override {
        if (voice < 0 || voice >= COUNT) return;
        if (sound < 0 || sound >= static_cast<int>(_buffers.size())) return;
        _make_current();
        const ALuint source = _sources[static_cast<size_t>(voice)];
        // A playing source cannot change buffers; stopping it first also makes play restart
        // from the beginning.
        _al.alSourceStop(source);
        _al.alSourcei(source, AL_BUFFER, static_cast<ALint>(_buffers[static_cast<size_t>(sound)]));
        _al.alSourcef(source, AL_GAIN, gain);
        _al.alSourcef(source, AL_PITCH, pitch);
        _al.alSourcePlay(source);
    }

    void stop() override {
        _make_current();
        _al.alSourceStopv(COUNT, _sources.data());
    }

  private:
    // OpenAL has one current context per process; another player may have taken it.
    void _make_current() {
        if (_al.alcGetCurrentContext() != _context) _al.alcMakeContextCurrent(_context);
    }

    const OpenAl& _al;
    ALCdevice* _device;  // null once closed
    ALCcontext* _context;
    std::array<ALuint, COUNT> _sources{};
    std::array<ALuint, SOUND_NAMES.size()> _buffers{};
    bool _ok = false;
    bool _closed = false;
};

}  // namespace

std::unique_ptr<Voices> open_openal_voices() {
    const OpenAl* al = openal_library();
    if (al == nullptr) return nullptr;
    ALCdevice* device = al->alcOpenDevice(nullptr);
    if (device == nullptr) return nullptr;
    ALCcontext* context = al->alcCreateContext(device, nullptr);
    if (context == nullptr || al->alcMakeContextCurrent(context) != ALC_TRUE) {
        if (context != nullptr) al->alcDestroyContext(context);
        al->alcCloseDevice(device);
        return nullptr;
    }
    auto voices = std::make_unique<OpenAlVoices>(*al, device, context);
    if (!voices->ok()) return nullptr;
    return voices;
}

}  // namespace brassvale

#include "sfx/openal_library.h"

#include <dlfcn.h>

#include <mutex>

namespace brassvale {

namespace {

// Where each function goes, by the name the library exports it under.
template <typename F>
bool find(void* library, F& into, const char* name) {
    into = reinterpret_cast<F>(dlsym(library, name));
    return into != nullptr;
}

bool load(void* library, OpenAl& al) {
    return find(library, al.alcOpenDevice, "alcOpenDevice") &&
           find(library, al.alcCloseDevice, "alcCloseDevice") &&
           find(library, al.alcCreateContext, "alcCreateContext") &&
           find(library, al.alcDestroyContext, "alcDestroyContext") &&
           find(library, al.alcMakeContextCurrent, "alcMakeContextCurrent") &&
           find(library, al.alcGetCurrentContext, "alcGetCurrentContext") &&
           find(library, al.alGetError, "alGetError") &&
           find(library, al.alGenSources, "alGenSources") &&
           find(library, al.alDeleteSources, "alDeleteSources") &&
           find(library, al.alGenBuffers, "alGenBuffers") &&
           find(library, al.alDeleteBuffers, "alDeleteBuffers") &&
           find(library, al.alBufferData, "alBufferData") &&
           find(library, al.alSourcei, "alSourcei") && find(library, al.alSourcef, "alSourcef") &&
           find(library, al.alSource3f, "alSource3f") &&
           find(library, al.alSourcePlay, "alSourcePlay") &&
           find(library, al.alSourceStop, "alSourceStop") &&
           find(library, al.alSourceStopv, "alSourceStopv");
}

}  // namespace

const OpenAl* openal_library() {
    static OpenAl al{};
    static const OpenAl* loaded = nullptr;
    static std::once_flag once;
    std::call_once(once, [] {
        // The versioned name: the unversioned one comes only with the development package.
        // Never closed: the audio output's threads run in it until the program ends.
        void* library = dlopen("libopenal.so.1", RTLD_NOW | RTLD_LOCAL);
        if (library != nullptr && load(library, al)) loaded = &al;
    });
    return loaded;
}

}  // namespace brassvale

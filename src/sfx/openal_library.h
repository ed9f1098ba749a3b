#pragma once
// OpenAL's functions, looked up in its library when the sound starts. Linked in, the library and
// the audio back ends it needs would be loaded and bound as the program starts, before the
// window's first frame, though no sound plays until the player touches the game.

#include <AL/al.h>
#include <AL/alc.h>

namespace brassvale {

struct OpenAl {
    LPALCOPENDEVICE alcOpenDevice;
    LPALCCLOSEDEVICE alcCloseDevice;
    LPALCCREATECONTEXT alcCreateContext;
    LPALCDESTROYCONTEXT alcDestroyContext;
    LPALCMAKECONTEXTCURRENT alcMakeContextCurrent;
    LPALCGETCURRENTCONTEXT alcGetCurrentContext;
    LPALGETERROR alGetError;
    LPALGENSOURCES alGenSources;
    LPALDELETESOURCES alDeleteSources;
    LPALGENBUFFERS alGenBuffers;
    LPALDELETEBUFFERS alDeleteBuffers;
    LPALBUFFERDATA alBufferData;
    LPALSOURCEI alSourcei;
    LPALSOURCEF alSourcef;
    LPALSOURCE3F alSource3f;
    LPALSOURCEPLAY alSourcePlay;
    LPALSOURCESTOP alSourceStop;
    LPALSOURCESTOPV alSourceStopv;
};

// The library's functions, loaded on the first call and kept until the program ends; null when
// the library or one of them is missing, and the game runs without sound.
const OpenAl* openal_library();

}  // namespace brassvale

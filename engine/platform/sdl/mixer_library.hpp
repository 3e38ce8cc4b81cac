#pragma once
// SDL2_mixer's calls, from the library loaded when the sound device opens rather than at start:
// the first picture does not wait for it and the codecs it brings (which we never use: we hand it
// PCM), and a machine without a sound device keeps none of them.
#include <SDL_mixer.h>

namespace vk::sdl {

// One call a line (the formatter reflows X-lists differently on every pass).
// clang-format off
#define VK_MIXER_CALLS(X) \
    X(Mix_OpenAudioDevice) \
    X(Mix_OpenAudio) \
    X(Mix_QuerySpec) \
    X(Mix_CloseAudio) \
    X(Mix_AllocateChannels) \
    X(Mix_QuickLoad_RAW) \
    X(Mix_FreeChunk) \
    X(Mix_HaltChannel) \
    X(Mix_Playing) \
    X(Mix_GetChunk) \
    X(Mix_Volume) \
    X(Mix_PlayChannel) \
    X(Mix_MasterVolume) \
    X(Mix_Pause) \
    X(Mix_Resume) \
    X(Mix_SetPostMix)
// clang-format on

struct MixerCalls {
#define VK_MIXER_FIELD(name) decltype(&::name) name = nullptr;
    VK_MIXER_CALLS(VK_MIXER_FIELD)
#undef VK_MIXER_FIELD
};

// Loads the library once; false (SDL's error says why) when it is missing or lacks a call.
bool loadMixer();
// Lets go of the library when no device was opened with it.
void unloadMixer();
// The calls of the loaded library.
const MixerCalls& mixer();

}  // namespace vk::sdl

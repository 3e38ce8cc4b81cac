/*
 * Resolves the mixer calls listed in VK_MIXER_CALLS into one shared table, at run time or, on
 * Emscripten, from the linked symbols. loadMixer fills the table and mixer hands it out, so a load
 * has to succeed before a call is made through it. unloadMixer puts everything back to null, after
 * which loadMixer can start again.
 */
#include "engine/platform/sdl/mixer_library.hpp"

#include <SDL.h>

namespace vk::sdl {

namespace {

MixerCalls gCalls;
void* gLibrary = nullptr;
bool gLoaded = false;

#if defined(__EMSCRIPTEN__)
// The page links the mixer in; there is no library to name.
#elif defined(_WIN32)
constexpr const char* kLibrary = "SDL2_mixer.dll";
#elif defined(__APPLE__)
constexpr const char* kLibrary = "libSDL2_mixer-2.0.0.dylib";
#else
constexpr const char* kLibrary = "libSDL2_mixer-2.0.so.0";
#endif

}  // namespace

bool loadMixer() {
    if (gLoaded) return true;
#if defined(__EMSCRIPTEN__)
        // Linked in: the page has no libraries to load.
#define VK_MIXER_LINKED(name) gCalls.name = &::name;
    VK_MIXER_CALLS(VK_MIXER_LINKED)
#undef VK_MIXER_LINKED
#else
    gLibrary = SDL_LoadObject(kLibrary);
    if (gLibrary == nullptr) return false;
    bool complete = true;
// Each call is looked up by its own name; a single null makes the whole load fail.
#define VK_MIXER_LOAD(name)                                                               \
    gCalls.name = reinterpret_cast<decltype(&::name)>(SDL_LoadFunction(gLibrary, #name)); \
    complete = complete && gCalls.name != nullptr;
    VK_MIXER_CALLS(VK_MIXER_LOAD)
#undef VK_MIXER_LOAD
    if (!complete) {
        unloadMixer();
        return false;
    }
#endif
    gLoaded = true;
    return true;
}

void unloadMixer() {
    if (gLibrary != nullptr) SDL_UnloadObject(gLibrary);
    gLibrary = nullptr;
    gCalls = MixerCalls{};
    gLoaded = false;
}

const MixerCalls& mixer() {
    return gCalls;
}

}  // namespace vk::sdl

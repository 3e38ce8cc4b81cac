#include "game/audio/register_audio.hpp"

namespace varkun {

void registerAudioBehaviours(vk::BehaviourRegistry& registry) {
    registerAudioMusicScripter(registry);
    registerIntroMusicController(registry);
    registerMusicTuto(registry);
    registerRepeatscreept(registry);
    registerSlower15(registry);
    registerSlowsound15(registry);
    registerSoundSlower(registry);
}

}  // namespace varkun

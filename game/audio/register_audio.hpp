#pragma once
// The sound behaviours: the run's music and the small frame-counted players. Each registers its
// name and callable methods at the end of its own file; registerAudioBehaviours() calls them all.

namespace vk {
class BehaviourRegistry;
}

namespace varkun {

void registerAudioBehaviours(vk::BehaviourRegistry& registry);

// The run's music.
void registerAudioMusicScripter(vk::BehaviourRegistry& registry);

// Frame-counted players.
void registerIntroMusicController(vk::BehaviourRegistry& registry);
void registerMusicTuto(vk::BehaviourRegistry& registry);
void registerRepeatscreept(vk::BehaviourRegistry& registry);
void registerSlower15(vk::BehaviourRegistry& registry);
void registerSlowsound15(vk::BehaviourRegistry& registry);
void registerSoundSlower(vk::BehaviourRegistry& registry);

}  // namespace varkun

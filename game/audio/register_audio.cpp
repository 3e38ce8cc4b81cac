/*
 * Passes each behaviour's class to the registry as a template argument, which is why their headers
 * are included here; a new sound behaviour needs both its include and its add line.
 */
#include "game/audio/register_audio.hpp"

#include "engine/core/registry.hpp"
#include "game/audio/audio_music_scripter.hpp"
#include "game/audio/intro_music_controller.hpp"
#include "game/audio/music_tuto.hpp"
#include "game/audio/repeatscreept.hpp"
#include "game/audio/slower15.hpp"
#include "game/audio/slowsound15.hpp"
#include "game/audio/sound_slower.hpp"

namespace varkun {

void registerAudioBehaviours(vk::BehaviourRegistry& registry) {
    registry.add<AudioMusicScripter>();
    registry.add<introMusicController>();
    registry.add<musicTuto>();
    registry.add<repeatscreept>();
    registry.add<slower15>();
    registry.add<slowsound15>();
    registry.add<soundSlower>();
}

}  // namespace varkun

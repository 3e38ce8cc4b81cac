#include "game/menus/press_sound.hpp"

#include "engine/sound/sound_source.hpp"

namespace varkun {

void pressSound::Play() {
    if (vk::SoundSource* s = sound()) s->play();
}

}  // namespace varkun

// Registration: a button names Play beside the method that does the work.
#include "engine/core/registry.hpp"
#include "game/menus/register_menus.hpp"

namespace varkun {

void registerPressSound(vk::BehaviourRegistry& registry) {
    registry.add<pressSound>("pressSound", {{"Play", vk::method<&pressSound::Play>()}});
}

}  // namespace varkun

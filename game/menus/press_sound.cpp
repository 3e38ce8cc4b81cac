/*
 * Play() starts the object's sound from a button call, and does nothing without one.
 */
#include "game/menus/press_sound.hpp"

#include "engine/sound/sound_source.hpp"

namespace varkun {

void pressSound::Play() {
    if (vk::SoundSource* s = sound()) s->play();
}

vk::MethodTable pressSound::methods() {
    return {
        {"Play", vk::method<&pressSound::Play>()},
    };
}

}  // namespace varkun

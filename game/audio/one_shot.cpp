/*
 * Reaches the source through the behaviour's object, testing the pointer before it plays.
 */
#include "game/audio/one_shot.hpp"

#include "engine/core/object.hpp"
#include "engine/sound/sound_source.hpp"

namespace varkun::audio {

void playOwnSound(const vk::Behaviour& self) {
    if (vk::SoundSource* source = self.object().sound.get()) source->play();
}

}  // namespace varkun::audio

/*
 * start() plays and zeroes cont; update() counts up to the interval, replays and zeroes it again,
 * so a missing source skips the sound but not the count.
 */
#include "game/audio/repeatscreept.hpp"

#include "engine/sound/sound_source.hpp"

namespace varkun {

namespace {
constexpr std::int32_t kInterval = 572;
}

void repeatscreept::fields(vk::FieldVisitor& v) {
    v("cont", cont);
}

void repeatscreept::start() {
    if (vk::SoundSource* source = sound()) source->play();
    cont = 0;
}

void repeatscreept::update() {
    ++cont;
    if (cont == kInterval) {
        if (vk::SoundSource* source = sound()) source->play();
        cont = 0;
    }
}

}  // namespace varkun

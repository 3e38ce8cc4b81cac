#include "game/audio/sound_slower.hpp"

#include "game/audio/one_shot.hpp"

namespace varkun {

namespace {
// Compared before its step: the sound comes on frame 36.
constexpr std::int32_t kPlayAt = 35;
}  // namespace

void soundSlower::fields(vk::FieldVisitor& v) {
    v("cont", cont);
}

void soundSlower::update() {
    if (cont == kPlayAt) audio::playOwnSound(*this);
    audio::countOn(cont);
}

}  // namespace varkun

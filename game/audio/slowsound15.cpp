#include "game/audio/slowsound15.hpp"

#include "game/audio/one_shot.hpp"

namespace varkun {

namespace {
// Compared before its step: the sound comes on frame 5.
constexpr std::int32_t kPlayAt = 4;
}  // namespace

void slowsound15::fields(vk::FieldVisitor& v) {
    v("lol", lol);
}

void slowsound15::update() {
    const std::int32_t c = lol;
    audio::countOn(lol);
    if (c == kPlayAt) audio::playOwnSound(*this);
}

}  // namespace varkun

#include "game/audio/slower15.hpp"

#include "game/audio/one_shot.hpp"

namespace varkun {

namespace {
// The counter starts at 1 and is compared before its step: the sound comes on frame 14.
constexpr std::int32_t kPlayAt = 14;
}  // namespace

void slower15::fields(vk::FieldVisitor& v) {
    v("cont", cont);
}

void slower15::start() {
    cont = 1;
}

void slower15::update() {
    const std::int32_t c = cont;
    audio::countOn(cont);
    if (c == kPlayAt) audio::playOwnSound(*this);
}

}  // namespace varkun

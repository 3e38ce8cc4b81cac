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

// Registration: the name scenes use; it has no callable methods.
#include "engine/core/registry.hpp"
#include "game/audio/register_audio.hpp"

namespace varkun {

void registerSlowsound15(vk::BehaviourRegistry& registry) {
    registry.add<slowsound15>("slowsound15");
}

}  // namespace varkun

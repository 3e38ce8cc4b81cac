#pragma once
// What the one-shot delays share: playing their object's sound, and a counter that keeps rising.
#include <cstdint>
#include <limits>

#include "engine/core/behaviour.hpp"

namespace varkun::audio {

// Restarts the object's sound with its current clip; nothing without a source.
void playOwnSound(const vk::Behaviour& self);

// The counters go on rising after they have played; they stop short of overflowing.
inline void countOn(std::int32_t& counter) {
    if (counter < std::numeric_limits<std::int32_t>::max()) ++counter;
}

}  // namespace varkun::audio

#pragma once
#include <cstdint>
#include <string>

#include "engine/base/types.hpp"

namespace vk {

class Object;

// What a behaviour is told when one of its object's contacts begins.
struct Contact {
    Object* other = nullptr;
    std::string otherTag;
    Vec2 otherPosition{};
};

// One contact-begin reported by a physics step, dispatched after the step.
struct ContactEvent {
    ObjectId a = 0;
    ObjectId b = 0;
    bool trigger = false;  // either collider is a trigger
    // Which collider of each object touched, so that one disabled earlier in the same dispatch
    // reports nothing more.
    std::uint32_t colliderA = 0;
    std::uint32_t colliderB = 0;
};

}  // namespace vk

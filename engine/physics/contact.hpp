#pragma once
#include <string>

#include "engine/core/types.hpp"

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
};

}  // namespace vk

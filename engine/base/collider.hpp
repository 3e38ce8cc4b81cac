#pragma once
// A collider's shape and material: plain data that physics builds fixtures from and an animation
// pose may reshape.
#include <cstdint>

#include "engine/base/types.hpp"

namespace vk {

enum class ColliderShape : std::int32_t { Box = 0, Circle = 1 };

struct Collider {
    ColliderShape shape = ColliderShape::Box;
    Vec2 size{1.0f, 1.0f};  // box: full width and height
    float radius = 0.5f;    // circle
    Vec2 offset{};
    bool trigger = false;
    bool enabled = true;  // a disabled collider has no contacts
    float friction = 0.0f;
    float restitution = 0.0f;
};

}  // namespace vk

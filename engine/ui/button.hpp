#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/types.hpp"

namespace vk {

// One (object, method) pair a button calls, with an optional integer argument.
struct ButtonBinding {
    std::string object;
    std::string method;
    std::int32_t arg = 0;
};

// A rectangle in world units centred on its object; a touch that begins and ends inside presses it.
class Button {
public:
    Vec2 size{1.0f, 1.0f};
    std::vector<ButtonBinding> onPress;
    bool interactable = true;

    bool contains(Vec2 objectPosition, Vec2 world) const;
};

}  // namespace vk

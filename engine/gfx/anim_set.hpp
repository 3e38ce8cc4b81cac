#pragma once
// Animation sets from assets/anims/NAME.json: named states of frames.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/types.hpp"

namespace vk {

struct AnimEvent {
    int frame = 0;       // index into the state's frames
    std::string method;  // called by name on the object when that frame is first shown
};

// The body a pose gives its object: the first box collider takes this size and offset while the
// state plays (a slide ducks, a corpse lies flat).
struct AnimCollider {
    Vec2 size{1.0f, 1.0f};
    Vec2 offset{};
    std::optional<float> friction;  // none: the collider's own
};

struct AnimState {
    std::vector<std::string> frames;  // atlas picture names
    float fps = 10.0f;
    bool loop = true;
    std::string next;  // state that follows a non-looping one; empty: hold the last frame
    std::vector<AnimEvent> events;
    std::optional<AnimCollider> collider;  // none: the object's own collider
};

struct AnimSet {
    std::string name;
    std::map<std::string, AnimState> states;
    const AnimState* find(const std::string& state) const {
        auto it = states.find(state);
        return it == states.end() ? nullptr : &it->second;
    }
};

}  // namespace vk

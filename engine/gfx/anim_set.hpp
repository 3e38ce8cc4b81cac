#pragma once
// Animation sets from assets/anims/NAME.json: named states of frames.
#include <map>
#include <string>
#include <vector>

namespace vk {

struct AnimEvent {
    int frame = 0;       // index into the state's frames
    std::string method;  // called by name on the object when that frame is first shown
};

struct AnimState {
    std::vector<std::string> frames;  // atlas picture names
    float fps = 10.0f;
    bool loop = true;
    std::string next;  // state that follows a non-looping one; empty: hold the last frame
    std::vector<AnimEvent> events;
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

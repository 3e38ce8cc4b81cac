#pragma once
// Button presses: a named press from the input, or a touch (or click) that begins and ends
// inside a button. A press calls each bound method on every behaviour of its target.
#include <cstdint>
#include <unordered_map>

#include "engine/base/types.hpp"

namespace vk {

class MethodCalls;
class Object;
class ObjectWorld;
struct InputSnapshot;

class ButtonInput {
public:
    void dispatch(const InputSnapshot& input, const ObjectWorld& world, MethodCalls& calls);

private:
    static void press(Object& button, const ObjectWorld& world, MethodCalls& calls);

    std::unordered_map<std::int32_t, Vec2> touchStarts_;  // world point where each touch began
};

}  // namespace vk

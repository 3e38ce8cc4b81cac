#pragma once
// A blood splash: its animation bursts and empties, the drops flying on by themselves; the splash
// goes on the frame that shows nothing left, so each hit leaves no empty object behind.
#include "engine/core/behaviour.hpp"
#include "engine/core/method.hpp"

namespace varkun {

class bloodController : public vk::Behaviour {
public:
    static constexpr std::string_view kName = "bloodController";
    // Splashed is called by name from the splash animation.
    static vk::MethodTable methods();

    // Called by the splash's animation on its empty last frame.
    void Splashed() { destroy(); }
};

}  // namespace varkun

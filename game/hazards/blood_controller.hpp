#pragma once
// A blood splash: its animation bursts and empties, the drops flying on by themselves; the splash
// goes on the frame that shows nothing left, so each hit leaves no empty object behind.
#include "engine/core/behaviour.hpp"

namespace varkun {

class bloodController : public vk::Behaviour {
public:
    // Called by the splash's animation on its empty last frame.
    void Splashed() { destroy(); }
};

}  // namespace varkun

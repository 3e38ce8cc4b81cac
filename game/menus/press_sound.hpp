#pragma once
// A control's own click: plays its object's sound when the control's button calls Play.
#include "engine/core/behaviour.hpp"

namespace varkun {

class pressSound : public vk::Behaviour {
public:
    void Play();
};

}  // namespace varkun

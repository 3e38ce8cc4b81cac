#pragma once
// A control's own click: plays its object's sound when the control's button calls Play.
#include "engine/core/behaviour.hpp"
#include "engine/core/method.hpp"

namespace varkun {

class pressSound : public vk::Behaviour {
public:
    static constexpr std::string_view kName = "pressSound";
    // A button names Play beside the method that does the work.
    static vk::MethodTable methods();

    void Play();
};

}  // namespace varkun

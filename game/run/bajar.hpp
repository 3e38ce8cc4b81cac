#pragma once
// The death overlay: waits out of view until the HUD brings it down over the scene.
#include "engine/core/behaviour.hpp"
#include "engine/core/method.hpp"

namespace varkun {

class Bajar : public vk::Behaviour {
public:
    static constexpr std::string_view kName = "Bajar";
    // irAbajo is called by the HUD.
    static vk::MethodTable methods();

    void irAbajo();
};

}  // namespace varkun

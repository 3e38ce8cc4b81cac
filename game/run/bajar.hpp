#pragma once
// The death overlay: waits out of view until the HUD brings it down over the scene.
#include "engine/core/behaviour.hpp"

namespace varkun {

class Bajar : public vk::Behaviour {
public:
    void irAbajo();
};

}  // namespace varkun

#include "game/run/bajar.hpp"

namespace varkun {

void Bajar::irAbajo() {
    setPosition(0.0f, 0.0f, 0.0f);
}

}  // namespace varkun

// Registration: irAbajo is called by the HUD.
#include "engine/core/registry.hpp"
#include "game/run/register_run.hpp"

namespace varkun {

void registerBajar(vk::BehaviourRegistry& registry) {
    registry.add<Bajar>("Bajar", {{"irAbajo", vk::method<&Bajar::irAbajo>()}});
}

}  // namespace varkun

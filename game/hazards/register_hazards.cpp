#include "game/hazards/register_hazards.hpp"

namespace varkun {

void registerHazardBehaviours(vk::BehaviourRegistry& registry) {
    // Effects.
    registerGotacontroller(registry);
    registerBodypartController(registry);
    registerPookarooController(registry);
    registerBlink(registry);
}

}  // namespace varkun

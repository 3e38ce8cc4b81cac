#include "game/hazards/register_hazards.hpp"

namespace varkun {

void registerHazardBehaviours(vk::BehaviourRegistry& registry) {
    // Effects.
    registerBlink(registry);
}

}  // namespace varkun

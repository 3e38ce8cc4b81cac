#include "game/hazards/register_hazards.hpp"

namespace varkun {

void registerHazardBehaviours(vk::BehaviourRegistry& registry) {
    (void)registry;
}

}  // namespace varkun

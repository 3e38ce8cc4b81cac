#include "game/hazards/register_hazards.hpp"

namespace varkun {

void registerHazardBehaviours(vk::BehaviourRegistry& registry) {
    // Thrower, grabber and stomper.
    registerDraviacontroller(registry);
    registerFanController(registry);
    registerCadrumController(registry);
    registerGundraController(registry);

    // Their warnings.
    registerIncomingDravia(registry);
    registerIncomingGundra(registry);
}

}  // namespace varkun

#include "game/hazards/register_hazards.hpp"

namespace varkun {

void registerHazardBehaviours(vk::BehaviourRegistry& registry) {
    // Enemy fighters.
    registerBriselController(registry);
    registerWototoController(registry);
    registerWototoSpawner(registry);

    // Warning markers.
    registerIncomingBrisel(registry);
    registerIncomingWototo(registry);
}

}  // namespace varkun

#include "game/hazards/register_hazards.hpp"

namespace varkun {

void registerHazardBehaviours(vk::BehaviourRegistry& registry) {
    // Ground and air enemies.
    registerPelzarController(registry);
    registerQuessaController(registry);
    registerHoltarController(registry);

    // Incoming warnings.
    registerIncomingPelzar(registry);
    registerIncomingQuessa(registry);
    registerIncomingHoltar(registry);
}

}  // namespace varkun

#include "game/hazards/register_hazards.hpp"

namespace varkun {

void registerHazardBehaviours(vk::BehaviourRegistry& registry) {
    // Platforms and bouncers.
    registerPlatformController(registry);
    registerBumperController(registry);
    registerPlataformBigController(registry);
    registerPlataformExtraBigController(registry);

    // The collectible.
    registerMateController(registry);

    // Level design.
    registerHazardParade(registry);

    // Ground and air enemies.
    registerPelzarController(registry);
    registerQuessaController(registry);
    registerHoltarController(registry);

    // Incoming warnings.
    registerIncomingPelzar(registry);
    registerIncomingQuessa(registry);
    registerIncomingHoltar(registry);

    // Enemy fighters.
    registerBriselController(registry);
    registerWototoController(registry);
    registerWototoSpawner(registry);

    // Warning markers.
    registerIncomingBrisel(registry);
    registerIncomingWototo(registry);

    // Thrower, grabber and stomper.
    registerDraviacontroller(registry);
    registerFanController(registry);
    registerCadrumController(registry);
    registerGundraController(registry);

    // Their warnings.
    registerIncomingDravia(registry);
    registerIncomingGundra(registry);

    // Effects.
    registerGotacontroller(registry);
    registerBloodController(registry);
    registerBodypartController(registry);
    registerPookarooController(registry);
    registerBlink(registry);
}

}  // namespace varkun

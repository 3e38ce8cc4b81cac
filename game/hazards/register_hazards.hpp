#pragma once
// What the director places and what those things do on their own: platforms, bouncers, fighters,
// their warning markers, the collectible and the effects. Each behaviour registers its name and
// callable methods at the end of its own file; registerHazardBehaviours() calls them all.

namespace vk {
class BehaviourRegistry;
}

namespace varkun {

void registerHazardBehaviours(vk::BehaviourRegistry& registry);

// Platforms and bouncers.
void registerPlatformController(vk::BehaviourRegistry& registry);
void registerBumperController(vk::BehaviourRegistry& registry);
void registerPlataformBigController(vk::BehaviourRegistry& registry);
void registerPlataformExtraBigController(vk::BehaviourRegistry& registry);

// The collectible.
void registerMateController(vk::BehaviourRegistry& registry);

// Level design: every fighter in turn, in the "hazards" scene.
void registerHazardParade(vk::BehaviourRegistry& registry);

// Ground and air enemies.
void registerPelzarController(vk::BehaviourRegistry& registry);
void registerQuessaController(vk::BehaviourRegistry& registry);
void registerHoltarController(vk::BehaviourRegistry& registry);

// Incoming warnings.
void registerIncomingPelzar(vk::BehaviourRegistry& registry);
void registerIncomingQuessa(vk::BehaviourRegistry& registry);
void registerIncomingHoltar(vk::BehaviourRegistry& registry);

// Enemy fighters.
void registerBriselController(vk::BehaviourRegistry& registry);
void registerWototoController(vk::BehaviourRegistry& registry);
void registerWototoSpawner(vk::BehaviourRegistry& registry);

// Warning markers.
void registerIncomingBrisel(vk::BehaviourRegistry& registry);
void registerIncomingWototo(vk::BehaviourRegistry& registry);

// Thrower, grabber and stomper.
void registerDraviacontroller(vk::BehaviourRegistry& registry);
void registerFanController(vk::BehaviourRegistry& registry);
void registerCadrumController(vk::BehaviourRegistry& registry);
void registerGundraController(vk::BehaviourRegistry& registry);

// Their warnings.
void registerIncomingDravia(vk::BehaviourRegistry& registry);
void registerIncomingGundra(vk::BehaviourRegistry& registry);

// Effects.
void registerGotacontroller(vk::BehaviourRegistry& registry);
void registerBloodController(vk::BehaviourRegistry& registry);
void registerBodypartController(vk::BehaviourRegistry& registry);
void registerPookarooController(vk::BehaviourRegistry& registry);
void registerBlink(vk::BehaviourRegistry& registry);

}  // namespace varkun

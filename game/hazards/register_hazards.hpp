#pragma once
// What the director places and what those things do on their own: platforms, bouncers, fighters,
// their warning markers, the collectible and the effects. Each behaviour registers its name and
// callable methods at the end of its own file; registerHazardBehaviours() calls them all.

namespace vk {
class BehaviourRegistry;
}

namespace varkun {

void registerHazardBehaviours(vk::BehaviourRegistry& registry);

// Ground and air enemies.
void registerPelzarController(vk::BehaviourRegistry& registry);
void registerQuessaController(vk::BehaviourRegistry& registry);
void registerHoltarController(vk::BehaviourRegistry& registry);

// Incoming warnings.
void registerIncomingPelzar(vk::BehaviourRegistry& registry);
void registerIncomingQuessa(vk::BehaviourRegistry& registry);
void registerIncomingHoltar(vk::BehaviourRegistry& registry);

}  // namespace varkun

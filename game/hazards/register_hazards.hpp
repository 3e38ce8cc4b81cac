#pragma once
// What the director places and what those things do on their own: platforms, bouncers, fighters,
// their warning markers, the collectible and the effects. Each behaviour registers its name and
// callable methods at the end of its own file; registerHazardBehaviours() calls them all.

namespace vk {
class BehaviourRegistry;
}

namespace varkun {

void registerHazardBehaviours(vk::BehaviourRegistry& registry);

// Enemy fighters.
void registerBriselController(vk::BehaviourRegistry& registry);
void registerWototoController(vk::BehaviourRegistry& registry);
void registerWototoSpawner(vk::BehaviourRegistry& registry);

// Warning markers.
void registerIncomingBrisel(vk::BehaviourRegistry& registry);
void registerIncomingWototo(vk::BehaviourRegistry& registry);

}  // namespace varkun

#pragma once
// What the director places and what those things do on their own: platforms, bouncers, fighters,
// their warning markers, the collectible and the effects. Each behaviour registers its name and
// callable methods at the end of its own file; registerHazardBehaviours() calls them all.

namespace vk {
class BehaviourRegistry;
}

namespace varkun {

void registerHazardBehaviours(vk::BehaviourRegistry& registry);

// Effects.
void registerGotacontroller(vk::BehaviourRegistry& registry);
void registerBodypartController(vk::BehaviourRegistry& registry);
void registerPookarooController(vk::BehaviourRegistry& registry);
void registerBlink(vk::BehaviourRegistry& registry);

}  // namespace varkun

#pragma once
// What the director places and what those things do on their own: platforms, bouncers, fighters,
// their warning markers, the collectible and the effects. Each is one line of
// registerHazardBehaviours(); its name and callable methods are declared with its class.

namespace vk {
class BehaviourRegistry;
}

namespace varkun {

void registerHazardBehaviours(vk::BehaviourRegistry& registry);

}  // namespace varkun

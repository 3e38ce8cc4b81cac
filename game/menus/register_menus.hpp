#pragma once
// The menu scenes' behaviours. Each is one line of registerMenuBehaviours(); its name and
// callable methods are declared with its class.

namespace vk {
class BehaviourRegistry;
}

namespace varkun {

void registerMenuBehaviours(vk::BehaviourRegistry& registry);

}  // namespace varkun

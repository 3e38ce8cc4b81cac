#pragma once
// The run scene's behaviours. Each is one line of registerRunBehaviours(); its name and callable
// methods are declared with its class.

namespace vk {
class BehaviourRegistry;
}

namespace varkun {

void registerRunBehaviours(vk::BehaviourRegistry& registry);

}  // namespace varkun

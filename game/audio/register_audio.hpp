#pragma once
// The sound behaviours: the run's music and the small frame-counted players. Each is one line of
// registerAudioBehaviours(); its name and callable methods are declared with its class.

namespace vk {
class BehaviourRegistry;
}

namespace varkun {

void registerAudioBehaviours(vk::BehaviourRegistry& registry);

}  // namespace varkun

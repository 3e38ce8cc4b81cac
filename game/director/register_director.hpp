#pragma once
// The director and the pattern table it reads, registered by registerDirectorBehaviours().

namespace vk {
class BehaviourRegistry;
}

namespace varkun {

void registerDirectorBehaviours(vk::BehaviourRegistry& registry);

}  // namespace varkun

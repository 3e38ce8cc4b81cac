#pragma once
// The director and the pattern table it reads. Each registers at the end of its own file;
// registerDirectorBehaviours() calls them all.

namespace vk {
class BehaviourRegistry;
}

namespace varkun {

void registerDirectorBehaviours(vk::BehaviourRegistry& registry);

void registerProblemSpawner(vk::BehaviourRegistry& registry);

}  // namespace varkun

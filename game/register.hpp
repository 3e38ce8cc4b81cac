#pragma once

namespace vk {
class BehaviourRegistry;
}

namespace varkun {
// Registers every behaviour of this game with its callable methods.
void registerGameBehaviours(vk::BehaviourRegistry& registry);
}  // namespace varkun

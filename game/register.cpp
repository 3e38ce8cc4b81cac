#include "game/register.hpp"

#include "engine/core/registry.hpp"

namespace varkun {

void registerGameBehaviours(vk::BehaviourRegistry& registry) { (void)registry; }

}  // namespace varkun

#include "game/director/register_director.hpp"

#include "game/director/pattern_table.hpp"

namespace varkun {

void registerDirectorBehaviours(vk::BehaviourRegistry& registry) {
    registerProblemSpawner(registry);
    registerPatternTable(registry);
}

}  // namespace varkun

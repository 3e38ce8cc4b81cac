/*
 * Adds the spawner to the registry directly and leaves the pattern table to its own registration
 * function.
 */
#include "game/director/register_director.hpp"

#include "engine/core/registry.hpp"
#include "game/director/pattern_table.hpp"
#include "game/director/problem_spawner.hpp"

namespace varkun {

void registerDirectorBehaviours(vk::BehaviourRegistry& registry) {
    registry.add<problemSpawner>();
    registerPatternTable(registry);
}

}  // namespace varkun

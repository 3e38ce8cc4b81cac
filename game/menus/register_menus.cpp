#include "game/menus/register_menus.hpp"

namespace varkun {

void registerMenuBehaviours(vk::BehaviourRegistry& registry) {
    registerResetAll(registry);
}

}  // namespace varkun

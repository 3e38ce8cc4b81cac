#include "game/menus/register_menus.hpp"

namespace varkun {

void registerMenuBehaviours(vk::BehaviourRegistry& registry) {
    registerResetAll(registry);

    registerValuesController(registry);
    registerDestroyIfLock(registry);
    registerDestroyIfUnlock(registry);
    registerSelectedSkinMarker(registry);

    registerEstadisticasController(registry);
    registerConfirmReset(registry);
}

}  // namespace varkun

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

    // The gallery shop.
    registerVorlaController(registry);
    registerPressSound(registry);

    registerSecretButtonController(registry);
    registerActiveSecret(registry);
    registerSecretController(registry);

    registerIntroScript(registry);
    registerIntroShortcut(registry);

    // The title buttons' pressed look.
    registerPressedLook(registry);
}

}  // namespace varkun

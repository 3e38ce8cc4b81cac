/*
 * Makes the menu behaviours known to the registry by type, one add for each class. A new behaviour
 * needs its header included here as well as its own line below.
 */
#include "game/menus/register_menus.hpp"

#include "engine/core/registry.hpp"
#include "game/menus/active_secret.hpp"
#include "game/menus/confirm_reset.hpp"
#include "game/menus/destroy_if_lock.hpp"
#include "game/menus/destroy_if_unlock.hpp"
#include "game/menus/estadisticas_controller.hpp"
#include "game/menus/intro_script.hpp"
#include "game/menus/intro_shortcut.hpp"
#include "game/menus/press_sound.hpp"
#include "game/menus/pressed_look.hpp"
#include "game/menus/reset_all.hpp"
#include "game/menus/secret_button_controller.hpp"
#include "game/menus/secret_controller.hpp"
#include "game/menus/selected_skin_marker.hpp"
#include "game/menus/values_controller.hpp"
#include "game/menus/vorla_controller.hpp"

namespace varkun {

void registerMenuBehaviours(vk::BehaviourRegistry& registry) {
    registry.add<resetAll>();

    registry.add<ValuesController>();
    // Both compare a necesario of their own with the saved record.
    registry.add<destroyIfLock>();
    registry.add<destroyIfUnlock>();
    registry.add<selectedSkinMarker>();

    // The statistics screen and its reset; confirmReset leaves the clearing itself to the resetAll
    // registered above.
    registry.add<estadisticasController>();
    registry.add<confirmReset>();

    // The gallery shop.
    registry.add<vorlaController>();
    registry.add<pressSound>();

    // The code screen: the buttons save their symbols to the store one by one.
    registry.add<secretButtonController>();
    registry.add<activeSecret>();
    registry.add<SecretController>();

    // The story; introShortcut looks for an introScript on the object it is given.
    registry.add<introScript>();
    registry.add<introShortcut>();

    // The title buttons' pressed look.
    registry.add<pressedLook>();
}

}  // namespace varkun

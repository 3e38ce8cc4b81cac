/*
 * Copies the saved skin into the holder on the same object; VarkunController::start() reads it
 * once, so this must run earlier.
 */
#include "game/run/skin_from_store.hpp"

#include "engine/core/object.hpp"
#include "engine/store/store.hpp"
#include "game/menus/progress_keys.hpp"
#include "game/run/global_info_controller.hpp"

namespace varkun {

void skinFromStore::start() {
    if (auto* holder = object().behaviour<GlobalInfoController>())
        holder->skinSelected = store().get(progress::kSkinSaved);
}

}  // namespace varkun

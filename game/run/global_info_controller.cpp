#include "game/run/global_info_controller.hpp"

#include "engine/store/store.hpp"

namespace varkun {

void GlobalInfoController::start() {
    object().persistent = true;
    // Refreshed before anyone reads it, so behaviours starting beside it in the first scene of a
    // launch see the saved skin rather than the scene's.
    update();
}

void GlobalInfoController::update() {
    skinSelected = store().get("skinSaved");
}

// The store only; skinSelected follows at the next update.
void GlobalInfoController::SelectSkin(std::int32_t skin) {
    store().set("skinSaved", skin);
}

void GlobalInfoController::SaveCoins(std::int32_t coins) {
    store().set("coinSaved", coins);
}

}  // namespace varkun

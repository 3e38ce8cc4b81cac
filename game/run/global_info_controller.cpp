#include "game/run/global_info_controller.hpp"

#include "engine/store/store.hpp"
#include "game/menus/progress_keys.hpp"

namespace varkun {

void GlobalInfoController::start() {
    object().persistent = true;
}

void GlobalInfoController::update() {
    skinSelected = store().get(progress::kSkinSaved);
}

// The store only; skinSelected follows at the next update.
void GlobalInfoController::SelectSkin(std::int32_t skin) {
    store().set(progress::kSkinSaved, skin);
}

void GlobalInfoController::SaveCoins(std::int32_t coins) {
    store().set(progress::kCoinSaved, coins);
}

}  // namespace varkun

#include "game/run/global_info_controller.hpp"

#include <limits>

#include "engine/core/object.hpp"
#include "engine/store/store.hpp"
#include "game/menus/progress_keys.hpp"

namespace varkun {

void GlobalInfoController::start() {
    // Until its first update it holds the scene's value: behaviours starting beside it in the
    // scene that first creates it see that, so the game opens on a scene before the run.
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

vk::MethodTable GlobalInfoController::methods() {
    using G = GlobalInfoController;
    return {
        {"SelectSkin", vk::method<&G::SelectSkin>(0, 4)},
        {"SaveCoins", vk::method<&G::SaveCoins>(0, std::numeric_limits<std::int32_t>::max())},
    };
}

}  // namespace varkun

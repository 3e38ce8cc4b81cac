#include "game/run/global_info_controller.hpp"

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

}  // namespace varkun

// Registration: the name scenes use and the methods buttons and messages may call, with the
// arguments they accept.
#include <limits>

#include "engine/core/registry.hpp"
#include "game/run/register_run.hpp"

namespace varkun {

void registerGlobalInfoController(vk::BehaviourRegistry& registry) {
    using G = GlobalInfoController;
    registry.add<G>("GlobalInfoController",
                    {
                        {"SelectSkin", vk::method<&G::SelectSkin>(0, 4)},
                        {"SaveCoins", vk::method<&G::SaveCoins>(0, std::numeric_limits<std::int32_t>::max())},
                    });
}

}  // namespace varkun

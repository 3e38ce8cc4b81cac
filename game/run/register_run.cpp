#include "game/run/register_run.hpp"

namespace varkun {

void registerRunBehaviours(vk::BehaviourRegistry& registry) {
    registerVarkunController(registry);
    registerGlobalInfoController(registry);
    registerChaseY(registry);

    registerGameController(registry);
    registerDestroystart(registry);
    registerHUDController(registry);
    registerBajar(registry);
    registerHuDStartScript(registry);
    registerMatesIconController(registry);

    // A new player's first minute.
    registerSkinFromStore(registry);
    registerTitleProgress(registry);
    registerControlsCoach(registry);
    registerRunSummary(registry);
}

}  // namespace varkun

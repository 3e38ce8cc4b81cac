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
}

}  // namespace varkun

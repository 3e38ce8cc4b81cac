#include "game/run/register_run.hpp"

namespace varkun {

void registerRunBehaviours(vk::BehaviourRegistry& registry) {
    registerVarkunController(registry);
    registerGlobalInfoController(registry);
    registerChaseY(registry);
}

}  // namespace varkun

#include "game/menus/reset_all.hpp"

#include "engine/store/store.hpp"
#include "game/menus/progress_keys.hpp"

namespace varkun {

void resetAll::start() {
    vk::Store& s = store();
    for (const progress::KeyInfo& key : progress::allKeys())
        if (key.clearedByReset) s.set(key.name, 0);
}

}  // namespace varkun

// Registration: the name scenes use; it has no callable methods.
#include "engine/core/registry.hpp"
#include "game/menus/register_menus.hpp"

namespace varkun {

void registerResetAll(vk::BehaviourRegistry& registry) {
    registry.add<resetAll>("resetAll");
}

}  // namespace varkun

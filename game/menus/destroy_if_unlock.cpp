#include "game/menus/destroy_if_unlock.hpp"

#include "engine/store/store.hpp"
#include "game/menus/progress_keys.hpp"

namespace varkun {

void destroyIfUnlock::start() {
    const std::int32_t record = store().get(progress::kRecord);
    if (record >= necesario) destroy();
}

}  // namespace varkun

// Registration: the name scenes use; it has no callable methods.
#include "engine/core/registry.hpp"
#include "game/menus/register_menus.hpp"

namespace varkun {

void registerDestroyIfUnlock(vk::BehaviourRegistry& registry) {
    registry.add<destroyIfUnlock>("destroyIfUnlock");
}

}  // namespace varkun

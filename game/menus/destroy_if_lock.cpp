#include "game/menus/destroy_if_lock.hpp"

#include "engine/store/store.hpp"
#include "game/menus/progress_keys.hpp"

namespace varkun {

void destroyIfLock::start() {
    const std::int32_t record = store().get(progress::kRecord);
    if (necesario >= record) destroy();
}

}  // namespace varkun

// Registration: the name scenes use; it has no callable methods.
#include "engine/core/registry.hpp"
#include "game/menus/register_menus.hpp"

namespace varkun {

void registerDestroyIfLock(vk::BehaviourRegistry& registry) {
    registry.add<destroyIfLock>("destroyIfLock");
}

}  // namespace varkun

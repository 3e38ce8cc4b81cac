/*
 * Compares the saved record with necesario: at necesario 50, a record of 51 keeps the object.
 */
#include "game/menus/destroy_if_lock.hpp"

#include "engine/store/store.hpp"
#include "game/menus/progress_keys.hpp"

namespace varkun {

void destroyIfLock::start() {
    const std::int32_t record = store().get(progress::kRecord);
    if (necesario >= record) destroy();
}

}  // namespace varkun

/*
 * Compares the saved record with necesario: at necesario 50, a record of 49 keeps the object.
 */
#include "game/menus/destroy_if_unlock.hpp"

#include "engine/store/store.hpp"
#include "game/menus/progress_keys.hpp"

namespace varkun {

void destroyIfUnlock::start() {
    const std::int32_t record = store().get(progress::kRecord);
    if (record >= necesario) destroy();
}

}  // namespace varkun

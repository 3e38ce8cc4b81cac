/*
 * Writes 0 to the keys marked clearedByReset, in table order; firstMinuteKeys() is not visited.
 */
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

#include "engine/core/commit_store.hpp"

#include "engine/core/warnings.hpp"
#include "engine/store/store.hpp"

namespace vk {

void commitStore(Store& store, Warnings& warnings) {
    if (!store.hasPendingChanges()) return;
    // A lock another program holds fails every frame until it goes: say so once per spell.
    if (!store.commit() && store.failedCommitsInARow() == 1)
        warnings.warn("could not save progress this frame (" + store.lastError() +
                      "); keeping the changes for the next frames");
}

}  // namespace vk

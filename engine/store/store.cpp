#include "engine/store/store.hpp"

namespace vk {

std::int32_t Store::get(std::string_view key) const {
    auto it = cache_.find(std::string(key));
    return it == cache_.end() ? 0 : it->second;
}

void Store::set(std::string_view key, std::int32_t value) {
    std::string k(key);
    auto it = cache_.find(k);
    // An absent key reads 0, so writing 0 to it changes nothing either.
    const std::int32_t current = it == cache_.end() ? 0 : it->second;
    if (current == value) return;
    cache_[k] = value;
    dirty_[k] = value;
    if (onChange) onChange(k, value);
}

bool Store::commit() {
    if (dirty_.empty()) return true;
    // On failure the changes stay dirty, so the next frame's commit tries them again.
    if (!writeBatch(dirty_)) return false;
    dirty_.clear();
    return true;
}

bool Store::finalCommit(std::string& why) {
    why.clear();
    if (commit()) return true;
    why = "the last changes could not be written";
    return false;
}

}  // namespace vk

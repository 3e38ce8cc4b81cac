#include "engine/store/store.hpp"

namespace vk {

std::int32_t Store::get(std::string_view key) const {
    keyUsed(key);
    auto it = cache_.find(std::string(key));
    return it == cache_.end() ? 0 : it->second;
}

void Store::set(std::string_view key, std::int32_t value) {
    keyUsed(key);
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
    if (!writeBatch(dirty_)) {
        ++failedCommits_;
        if (lastError_.empty()) lastError_ = "the changes could not be written";
        return false;
    }
    dirty_.clear();
    failedCommits_ = 0;
    lastError_.clear();
    return true;
}

bool Store::finalCommit(std::string& why) {
    why.clear();
    if (dirty_.empty()) return true;
    // A frame never waits for a lock; the last commit may, for a moment, rather than lose them.
    setLockWait(std::chrono::milliseconds(2000));
    const bool ok = commit();
    setLockWait(std::chrono::milliseconds(0));
    if (ok) return true;
    why = std::to_string(dirty_.size()) + (dirty_.size() == 1 ? " change" : " changes") +
          " to saved progress could not be written: " + lastError_;
    return false;
}

}  // namespace vk

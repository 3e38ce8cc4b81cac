#include "engine/store/store.hpp"

#include <algorithm>
#include <limits>

namespace vk {

namespace {
// Long enough for another copy of the game to finish its own commit, short enough to be no
// visible hitch; a lock held longer (a backup tool) is retried on later frames without waiting.
constexpr std::chrono::milliseconds kFirstTryWait(15);
}  // namespace

std::int32_t StoreChange::onto(std::int32_t now) const {
    switch (merge) {
        case Merge::Latest:
            return value;
        case Merge::Add: {
            constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
            constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
            const std::int64_t sum = std::int64_t{now} + (std::int64_t{value} - base);
            return static_cast<std::int32_t>(std::clamp(sum, lo, hi));
        }
        case Merge::Max:
            // Only a reset lowers a record: it clears what this game saw, not what came since.
            if (value < base && now == base) return value;
            return std::max(now, value);
    }
    return value;
}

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
    dirty_.insert(k);
    if (onChange) onChange(k, value);
}

bool Store::commit() {
    return commitWaiting(failedCommits_ == 0 ? kFirstTryWait : std::chrono::milliseconds(0));
}

bool Store::commitWaiting(std::chrono::milliseconds wait) {
    if (dirty_.empty()) return true;
    std::vector<StoreChange> changes;
    changes.reserve(dirty_.size());
    for (const auto& key : dirty_) {
        auto value = cache_.find(key);
        auto base = base_.find(key);
        changes.push_back({key, value == cache_.end() ? 0 : value->second,
                           base == base_.end() ? 0 : base->second,
                           mergeRule ? mergeRule(key) : Merge::Latest});
    }
    std::optional<Rows> now;
    if (wait.count() > 0) setLockWait(wait);
    const bool ok = writeBatch(changes, now);
    if (wait.count() > 0) setLockWait(std::chrono::milliseconds(0));
    // On failure the changes stay dirty, so the next frame's commit tries them again.
    if (!ok) {
        ++failedCommits_;
        if (lastError_.empty()) lastError_ = "the changes could not be written";
        return false;
    }
    if (now) {
        // What the file holds now, other writers' changes included, is what the game sees.
        cache_ = *now;
        base_ = std::move(*now);
    } else {
        for (const auto& c : changes) base_[c.key] = c.value;
    }
    committed_ += dirty_.size();
    dirty_.clear();
    failedCommits_ = 0;
    lastError_.clear();
    return true;
}

bool Store::finalCommit(std::string& why) {
    why.clear();
    if (dirty_.empty()) return true;
    // A frame never waits for a lock; the last commit may, for a moment, rather than lose them.
    if (commitWaiting(std::chrono::milliseconds(2000))) return true;
    why = std::to_string(dirty_.size()) + (dirty_.size() == 1 ? " change" : " changes") +
          " to saved progress could not be written: " + lastError_;
    return false;
}

}  // namespace vk

#pragma once
// The persistent integer store: key -> signed 32-bit value; absent keys read 0.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace vk {

class Store {
public:
    virtual ~Store() = default;

    // Reads see the last write at once (write-through cache).
    std::int32_t get(std::string_view key) const;
    // A write that does not change the value touches nothing.
    void set(std::string_view key, std::int32_t value);
    // Writes this frame's changes in one transaction; nothing when nothing changed. Never waits
    // for a lock another program holds. Returns false when the changes could not be written
    // (lastError() says why); they stay pending, merged with later ones, for the next commit.
    bool commit();
    bool hasPendingChanges() const { return !dirty_.empty(); }
    // The last chance before the game closes: writes what is still pending, waiting longer for
    // a lock if need be. False, with the reason, when changes remain unwritten.
    bool finalCommit(std::string& why);

    // Why the last commit failed (empty after a good one).
    const std::string& lastError() const { return lastError_; }
    // Commits that failed since the last one that succeeded: 1 marks the start of a bad spell.
    int failedCommitsInARow() const { return failedCommits_; }

    // Called on every changed write (the trace's "store" event).
    std::function<void(const std::string& key, std::int32_t value)> onChange;

protected:
    virtual bool writeBatch(const std::unordered_map<std::string, std::int32_t>& changes) = 0;
    // How long writeBatch may wait for another program's lock; zero for the frame's commits.
    virtual void setLockWait(std::chrono::milliseconds) {}
    // Sees every key read or written (a test store checks them against the game's table).
    virtual void keyUsed(std::string_view) const {}

    std::unordered_map<std::string, std::int32_t> cache_;
    std::string lastError_;

private:
    std::unordered_map<std::string, std::int32_t> dirty_;
    int failedCommits_ = 0;
};

// For tests and tools: nothing reaches a disk.
class MemoryStore : public Store {
protected:
    bool writeBatch(const std::unordered_map<std::string, std::int32_t>&) override { return true; }
};

// SQLite behind the cache: table progress(key TEXT PRIMARY KEY, value INTEGER NOT NULL), WAL.
class SqliteStore final : public Store {
public:
    // How open() found the file.
    enum class Opened {
        AsItWas,       // a database of ours, or a new one
        MovedAside,    // ours but damaged: kept beside it, progress starts empty
        RowsSetAside,  // rows that are not 32-bit integers under text keys were set aside
        NotOurs,       // not a database of this game: left untouched, nothing opened
        Locked,        // another program kept it locked: left untouched, nothing opened
        CannotOpen,    // no database can be made or read there
    };

    // Opens or creates the database. Only a damaged database of ours is moved aside, as
    // "<file>.corrupt-<UTC timestamp>"; any other file is never written to. `notice` is one line
    // for the player whenever the outcome is not AsItWas. Returns nullptr when nothing was
    // opened (NotOurs, Locked, CannotOpen).
    static std::unique_ptr<SqliteStore> open(const std::string& path, std::string& notice,
                                             Opened* outcome = nullptr);
    ~SqliteStore() override;

    // Marks our databases in the file header (bytes 68 to 71), where it survives damage to the rest.
    static constexpr std::int32_t kApplicationId = 0x564B5052;  // "VKPR"

    // Test hook: called inside a commit's transaction after each row is written, so a test can
    // stop the process half-way through one.
    std::function<void(std::size_t rowsWritten)> afterRowWritten;

protected:
    bool writeBatch(const std::unordered_map<std::string, std::int32_t>& changes) override;
    void setLockWait(std::chrono::milliseconds wait) override;

private:
    SqliteStore() = default;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace vk

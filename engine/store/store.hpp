#pragma once
// The persistent integer store: key -> signed 32-bit value; absent keys read 0.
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
    // Writes this frame's changes in one transaction; nothing when nothing changed.
    // Returns false when the backing file could not be written.
    bool commit();
    bool hasPendingChanges() const { return !dirty_.empty(); }
    // The last chance before the game closes: writes what is still pending, waiting longer for
    // a lock if need be. False, with the reason, when changes remain unwritten.
    bool finalCommit(std::string& why);

    // Called on every changed write (the trace's "store" event).
    std::function<void(const std::string& key, std::int32_t value)> onChange;

protected:
    virtual bool writeBatch(const std::unordered_map<std::string, std::int32_t>& changes) = 0;
    std::unordered_map<std::string, std::int32_t> cache_;

private:
    std::unordered_map<std::string, std::int32_t> dirty_;
};

// For tests and tools: nothing reaches a disk.
class MemoryStore final : public Store {
protected:
    bool writeBatch(const std::unordered_map<std::string, std::int32_t>&) override { return true; }
};

// SQLite behind the cache: table progress(key TEXT PRIMARY KEY, value INTEGER NOT NULL), WAL.
class SqliteStore final : public Store {
public:
    // Opens or creates the database. A file that is not a valid database is moved aside as
    // "<file>.corrupt-<UTC timestamp>" and a new one is started; `notice` then says so.
    // Returns nullptr only when no database can be made at that path (`notice` says why).
    static std::unique_ptr<SqliteStore> open(const std::string& path, std::string& notice);
    ~SqliteStore() override;

    // Why the last commit failed (empty after a good one).
    const std::string& lastError() const { return lastError_; }

    // Test hook: called inside a commit's transaction after each row is written, so a test can
    // stop the process half-way through one.
    std::function<void(std::size_t rowsWritten)> afterRowWritten;

protected:
    bool writeBatch(const std::unordered_map<std::string, std::int32_t>& changes) override;

private:
    SqliteStore() = default;
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string lastError_;
};

}  // namespace vk

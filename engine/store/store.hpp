#pragma once
// The persistent integer store: key -> signed 32-bit value; absent keys read 0.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace vk {

// How this game's change to a key combines with what another game on the same file wrote since
// this one last read it.
enum class Merge {
    Latest,  // ours replaces theirs (a choice, a flag)
    Add,     // our own increments go on top of what the file holds now (a total)
    Max,     // the larger stays (a record); our own lowering (a reset) lands unless theirs is newer
};

// One key of a commit: what this game holds and what the file held when this game last read it.
struct StoreChange {
    std::string key;
    std::int32_t value = 0;
    std::int32_t base = 0;
    Merge merge = Merge::Latest;
    // What the file should hold, given what it holds now (read under the commit's lock).
    std::int32_t onto(std::int32_t now) const;
};

class Store {
public:
    virtual ~Store() = default;

    // Reads see the last write at once (write-through cache).
    std::int32_t get(std::string_view key) const;
    // A write that does not change the value touches nothing.
    void set(std::string_view key, std::int32_t value);
    // Writes this frame's changes in one transaction, each merged by its key's rule onto what the
    // file holds then; nothing when nothing changed. Waits for another program's lock only a few
    // milliseconds, and only on the first try of a spell. Returns false when the changes could
    // not be written (lastError() says why); they stay pending, merged with later ones, for the
    // next commit.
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
    // How each key's changes combine with another writer's; Latest for keys it does not know.
    std::function<Merge(std::string_view key)> mergeRule;
    // Keys whose changes reached the backing store since it opened.
    std::size_t committedChanges() const { return committed_; }

protected:
    using Rows = std::unordered_map<std::string, std::int32_t>;
    // Writes the changes, each merged onto what the backing store holds now, in one transaction.
    // A backend other writers share fills `now` with every row as the transaction leaves them, so
    // this game sees their changes too; the others leave it empty.
    virtual bool writeBatch(const std::vector<StoreChange>& changes, std::optional<Rows>& now) = 0;
    // How long writeBatch may wait for another program's lock; zero for the frame's commits.
    virtual void setLockWait(std::chrono::milliseconds) {}
    // Sees every key read or written (a test store checks them against the game's table).
    virtual void keyUsed(std::string_view) const {}

    // What the game sees, and what the backing store held when last read (both absent: 0).
    Rows cache_, base_;
    std::string lastError_;

private:
    bool commitWaiting(std::chrono::milliseconds wait);

    std::unordered_set<std::string> dirty_;
    int failedCommits_ = 0;
    std::size_t committed_ = 0;
};

// For tests and tools: nothing reaches a disk.
class MemoryStore : public Store {
protected:
    bool writeBatch(const std::vector<StoreChange>&, std::optional<Rows>&) override { return true; }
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

    // Opens or creates the database; a link at the path is followed (a dangling one makes the file
    // it points to). Only a damaged database of ours is moved aside, as
    // "<file>.corrupt-<UTC timestamp>"; any other file is never written to. `notice` is one line
    // for the player whenever the outcome is not AsItWas. Returns nullptr when nothing was
    // opened (NotOurs, Locked, CannotOpen).
    // Whose choice the path is: the game's own default place, where whatever lies there can only be
    // ours, or one given by the player, which may hold anyone's file.
    enum class Place { Given, GamesOwn };
    static std::unique_ptr<SqliteStore> open(const std::string& path, std::string& notice,
                                             Opened* outcome = nullptr, Place place = Place::Given);
    ~SqliteStore() override;

    // Marks our databases in the file header (bytes 68 to 71), where it survives damage to the rest.
    static constexpr std::int32_t kApplicationId = 0x564B5052;  // "VKPR"

    // Test hook: called inside a commit's transaction after each row is written, so a test can
    // stop the process half-way through one.
    std::function<void(std::size_t rowsWritten)> afterRowWritten;

protected:
    bool writeBatch(const std::vector<StoreChange>& changes, std::optional<Rows>& now) override;
    void setLockWait(std::chrono::milliseconds wait) override;

private:
    SqliteStore() = default;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace vk

// Saved progress: the write-through cache, one commit per changed frame, damaged files of ours,
// files that are not ours, bad rows, locks held by another program, and a process killed in the
// middle of a commit.
#include "engine/store/store.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A fresh folder per test, so files left by one case never meet another.
fs::path freshDir() {
    // The folder is named after the running test, so the call works only inside a test body. A
    // parameterized test's name holds '/', which would otherwise be taken as one more folder
    // level.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    for (char& c : name)
        if (c == '/') c = '_';
    // The process id keeps two runs of the test program apart. A second call within one test gives
    // the same path and empties it, which is how the tests that loop over cases start each case
    // from nothing; whatever had files open there must be closed by then.
    const fs::path dir = fs::temp_directory_path() / ("varkun-store-" + std::to_string(getpid())) / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// Binary mode keeps each byte as it is on disk, since the callers compare whole databases. A file
// that cannot be opened reads as an empty string.
std::string readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void writeBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A second connection to the same file, as another process would see it.
class Peer {
public:
    // The create flag lets makeDatabase start from a path with no file. No busy timeout is set, so
    // a statement that meets another connection's lock fails at once instead of waiting.
    explicit Peer(const fs::path& file) {
        sqlite3* raw = nullptr;
        sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        db_.reset(raw);
    }
    // Several statements may be passed, separated by semicolons. The first failure stops the rest
    // but does not undo the ones already done, and a BEGIN without its COMMIT leaves the
    // transaction open on this connection, which the lock tests rely on.
    bool exec(const std::string& sql) {
        return sqlite3_exec(db_.get(), sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    // Changes whenever another connection commits to the file.
    std::int64_t dataVersion() { return *integer("PRAGMA data_version"); }
    // The key is pasted into the SQL between quotes, so it must hold no quote itself. An empty
    // result means no such row, or a query that could not run.
    std::optional<std::int64_t> value(const std::string& key) {
        return integer("SELECT value FROM progress WHERE key = '" + key + "'");
    }
    // The text SQLite hands out lives only until the statement is finalized, so it is copied into
    // the result first. "(error)" marks SQL that would not prepare; no row gives an empty string.
    std::string text(const std::string& sql) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db_.get(), sql.c_str(), -1, &s, nullptr) != SQLITE_OK) return "(error)";
        std::string out;
        if (sqlite3_step(s) == SQLITE_ROW) out = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        sqlite3_finalize(s);
        return out;
    }
    // An empty optional covers both SQL that does not prepare and a query with no row. A stored
    // zero therefore stays distinct from an absent key, which the store's own get() cannot tell
    // apart.
    std::optional<std::int64_t> integer(const std::string& sql) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db_.get(), sql.c_str(), -1, &s, nullptr) != SQLITE_OK) return std::nullopt;
        std::optional<std::int64_t> out;
        if (sqlite3_step(s) == SQLITE_ROW) out = sqlite3_column_int64(s, 0);
        sqlite3_finalize(s);
        return out;
    }

private:
    // Closing matters beyond freeing memory: when the last connection to a write-ahead-log
    // database closes, SQLite copies the log into the main file and deletes it. The helpers that
    // read the raw file afterwards depend on that.
    struct Close {
        void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
    };
    std::unique_ptr<sqlite3, Close> db_;
};

// Counts what reaches the backing store and can be made to fail.
class RecordingStore : public vk::Store {
public:
    // One entry per call of writeBatch, failed calls included, so its size counts attempts and not
    // successes.
    std::vector<std::map<std::string, std::int32_t>> batches;
    bool failWrites = false;

protected:
    // The batch is recorded before the result is decided, so a refused write can still be
    // inspected. The map drops the order of the changes, which lets a test compare a batch without
    // fixing an order.
    bool writeBatch(const std::vector<vk::StoreChange>& changes, std::optional<Rows>&) override {
        auto& batch = batches.emplace_back();
        for (const auto& c : changes) batch[c.key] = c.value;
        return !failWrites;
    }
};

using Changes = std::vector<std::pair<std::string, std::int32_t>>;

}  // namespace

// Values are read back before any commit, so they can only come from the store's memory; the
// recorder's empty batch list shows that nothing went further down.
TEST(Store, ReadsSeeWritesAtOnceAndAbsentKeysReadZero) {
    RecordingStore store;
    EXPECT_EQ(store.get("record"), 0);
    store.set("record", 42);
    store.set("coins", -7);
    EXPECT_EQ(store.get("record"), 42);
    EXPECT_EQ(store.get("coins"), -7);
    EXPECT_TRUE(store.batches.empty()) << "a write reached the backing store before the commit";
    EXPECT_TRUE(store.hasPendingChanges());
}

// A write counts as a change only if it differs from the current value, and an absent key counts
// as zero. An unchanged write must not call onChange, leave anything pending, or cause a batch at
// the next commit.
TEST(Store, WriteOfTheSameValueTouchesNothing) {
    struct Case {
        const char* what;
        std::function<void(vk::Store&)> before;  // committed before the unchanged write
        std::int32_t write;
    };
    const Case cases[] = {
        {"zero to an absent key", [](vk::Store&) {}, 0},
        {"a key's committed value", [](vk::Store& s) { s.set("record", 5); }, 5},
        {"back to zero after a commit of zero",
         [](vk::Store& s) {
             // The key ends at zero after having held 3. The last set is left pending here and is
             // committed by the loop below, so the zero under test is a committed one and not just
             // a missing key.
             s.set("record", 3);
             s.commit();
             s.set("record", 0);
         },
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingStore store;
        c.before(store);
        // Flushes whatever the case left pending. Without it the check for pending changes further
        // down would see the setup's write and not the one under test.
        store.commit();
        // Counted after the setup's commit, because the cases make different numbers of batches:
        // none, one and two.
        const auto batchesBefore = store.batches.size();
        int changes = 0;
        // Attached only now, so the setup's own writes are not counted.
        store.onChange = [&](const std::string&, std::int32_t) { ++changes; };
        store.set("record", c.write);
        EXPECT_EQ(changes, 0);
        EXPECT_FALSE(store.hasPendingChanges());
        EXPECT_TRUE(store.commit());
        EXPECT_EQ(store.batches.size(), batchesBefore);
    }
}

// Listeners hear every change, while the backing store gets only each key's last value. Here
// record goes 1 then 3 with coins set to 2 between: onChange fires three times, but the single
// batch holds two entries, coins 2 and record 3.
TEST(Store, FrameChangesCommitAsOneBatchOfLastValues) {
    RecordingStore store;
    Changes seen;
    store.onChange = [&](const std::string& k, std::int32_t v) { seen.emplace_back(k, v); };
    store.set("record", 1);
    store.set("coins", 2);
    store.set("record", 3);
    EXPECT_EQ(seen, (Changes{{"record", 1}, {"coins", 2}, {"record", 3}}));
    EXPECT_TRUE(store.commit());
    ASSERT_EQ(store.batches.size(), 1u);
    EXPECT_EQ(store.batches[0], (std::map<std::string, std::int32_t>{{"coins", 2}, {"record", 3}}));
    EXPECT_FALSE(store.hasPendingChanges());
    EXPECT_TRUE(store.commit());
    EXPECT_EQ(store.batches.size(), 1u) << "a commit with nothing changed still wrote";
}

// A refused batch stays pending and is merged with later writes. The first batch holds record 9
// alone and fails; the second holds record 9 and coins 4 and succeeds, which also resets the
// failure count and the error text.
TEST(Store, FailedCommitKeepsChangesForTheNextOne) {
    RecordingStore store;
    store.failWrites = true;
    store.set("record", 9);
    EXPECT_FALSE(store.commit());
    EXPECT_TRUE(store.hasPendingChanges());
    EXPECT_EQ(store.get("record"), 9);
    EXPECT_EQ(store.failedCommitsInARow(), 1);
    EXPECT_NE(store.lastError(), "");
    store.failWrites = false;
    store.set("coins", 4);
    EXPECT_TRUE(store.commit());
    // The refused attempt is in the list too, so the successful batch is the second one.
    ASSERT_EQ(store.batches.size(), 2u);
    EXPECT_EQ(store.batches[1], (std::map<std::string, std::int32_t>{{"coins", 4}, {"record", 9}}));
    EXPECT_EQ(store.failedCommitsInARow(), 0);
    EXPECT_EQ(store.lastError(), "");
}

// A peer connection watches the file from outside. Its data_version moves only when some other
// connection commits, so an equal number before and after shows that the store wrote nothing at
// all, not merely that the values look the same.
TEST(SqliteStore, CommitsToTheFileOnlyWhenSomethingChanged) {
    const auto db = freshDir() / "progress.db";
    std::string notice;
    auto store = vk::SqliteStore::open(db.string(), notice);
    ASSERT_NE(store, nullptr) << notice;
    EXPECT_EQ(notice, "");
    store->set("record", 1);
    ASSERT_TRUE(store->commit()) << store->lastError();

    Peer peer(db);
    // Read after the first commit, so this is the baseline for a file that already holds record 1.
    const auto v0 = peer.dataVersion();
    // Neither of these is a change: record is already 1, and a key that was never written already
    // reads as zero.
    store->set("record", 1);
    store->set("absent", 0);
    EXPECT_TRUE(store->commit());
    EXPECT_EQ(peer.dataVersion(), v0) << "an unchanged frame committed";

    store->set("record", 2);
    store->set("coins", 30);
    EXPECT_EQ(peer.value("record"), 1) << "a write reached the file before the frame's commit";
    EXPECT_EQ(peer.value("coins"), std::nullopt);
    EXPECT_TRUE(store->commit()) << store->lastError();
    const auto v1 = peer.dataVersion();
    EXPECT_NE(v1, v0);
    EXPECT_EQ(peer.value("record"), 2);
    EXPECT_EQ(peer.value("coins"), 30);
    // The zero written to this key earlier must not have made a row either.
    EXPECT_EQ(peer.value("absent"), std::nullopt);
    EXPECT_EQ(peer.text("PRAGMA journal_mode"), "wal");

    EXPECT_TRUE(store->commit());
    EXPECT_EQ(peer.dataVersion(), v1);
}

// The two limits show that sign and full 32-bit width survive the trip through the file. The inner
// scope destroys the first store, so the second can only get its values from disk; record must
// come back as 1234, because destroying a store does not commit the pending 99.
TEST(SqliteStore, ReopenReadsEveryValueBack) {
    const auto db = freshDir() / "progress.db";
    const std::map<std::string, std::int32_t> values = {{"record", 1234},
                                                        {"coins", -5},
                                                        {"max", std::numeric_limits<std::int32_t>::max()},
                                                        {"min", std::numeric_limits<std::int32_t>::min()},
                                                        {"with space", 7}};
    {
        std::string notice;
        auto store = vk::SqliteStore::open(db.string(), notice);
        ASSERT_NE(store, nullptr) << notice;
        for (const auto& [k, v] : values) store->set(k, v);
        ASSERT_TRUE(store->commit()) << store->lastError();
        store->set("record", 99);  // never committed: must not come back
    }
    std::string notice;
    auto store = vk::SqliteStore::open(db.string(), notice);
    ASSERT_NE(store, nullptr) << notice;
    EXPECT_EQ(notice, "");
    for (const auto& [k, v] : values) EXPECT_EQ(store->get(k), v) << k;
    EXPECT_FALSE(store->hasPendingChanges());
}

namespace {

// Builds a database file with SQL of our choosing, closed and checkpointed.
void makeDatabase(const fs::path& file, const std::string& sql) {
    // An existing file is added to, not replaced, so this also serves to alter a database that
    // makeOurs has just built. The connection closes on return, before the caller reads the file's
    // bytes.
    Peer peer(file);
    ASSERT_TRUE(peer.exec(sql)) << sql;
}

// A database as the game's earlier versions left it: our table, no mark in the header.
const std::string kOldLayout = "CREATE TABLE progress(key TEXT PRIMARY KEY, value INTEGER NOT NULL);";

// A database the store made itself, with these values committed and closed.
void makeOurs(const fs::path& file, const std::map<std::string, std::int32_t>& values) {
    // The store is destroyed on return, which leaves the file free for the caller to damage or
    // lock. A failed assertion here leaves only this helper; the calling test goes on.
    std::string notice;
    auto store = vk::SqliteStore::open(file.string(), notice);
    ASSERT_NE(store, nullptr) << notice;
    for (const auto& [k, v] : values) store->set(k, v);
    ASSERT_TRUE(store->commit()) << store->lastError();
}

// Replaces the bytes from "from" up to but not including "to", and keeps the file's length. The
// size check comes first because the loop indexes the bytes directly.
void overwrite(const fs::path& file, std::size_t from, std::size_t to, char with) {
    std::string bytes = readBytes(file);
    ASSERT_GE(bytes.size(), to);
    for (std::size_t i = from; i < to; ++i) bytes[i] = with;
    writeBytes(file, bytes);
}

// Reads the four big-endian bytes at offset 68, where the SQLite file format keeps the application
// id; 00 00 04 D2 gives 1234. Going to the raw file instead of asking SQLite means a mark that is
// still only in the write-ahead log is not seen. A file too short to hold the field gives 0, the
// same as an unmarked database.
std::uint32_t applicationIdInHeader(const fs::path& file) {
    const std::string bytes = readBytes(file);
    if (bytes.size() < 72) return 0;
    std::uint32_t id = 0;
    // The cast stops sign extension: where char is signed, a byte such as 0xA5 would become a
    // negative int, and the OR would set all the higher bits of the id.
    for (std::size_t i = 68; i < 72; ++i) id = (id << 8) | static_cast<unsigned char>(bytes[i]);
    return id;
}

// Directory iteration has no fixed order, so the names are sorted to make two listings comparable.
std::vector<std::string> filesIn(const fs::path& dir) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

// A row of the tables below: the text that names the case in a failure, and a function that puts
// the file in place at the given path.
struct FileCase {
    const char* what;
    std::function<void(const fs::path&)> make;
};

// Finds the databases that were set aside, by their name's prefix. Write-ahead-log and
// shared-memory companions carry the same prefix and are skipped, so the count is one per
// database.
std::vector<fs::path> corruptCopies(const fs::path& dir) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        // Asking rfind to search from position 0 makes it a test for the prefix alone.
        if (name.rfind("progress.db.corrupt-", 0) == 0 && name.find("-wal") == std::string::npos &&
            name.find("-shm") == std::string::npos)
            out.push_back(e.path());
    }
    return out;
}

// Makes the folder but not the file; each case decides what, if anything, stands at the path.
fs::path caseFile(const fs::path& dir) {
    fs::create_directories(dir);
    return dir / "progress.db";
}

}  // namespace

// Only a database of ours, damaged, is moved aside: it is ours by the mark in its header (which
// outlives damage to the rest) or by being exactly the table the earlier versions made.
TEST(SqliteStore, DamagedDatabaseOfOursIsKeptAsideAndProgressStartsEmpty) {
    const std::vector<FileCase> cases = {
        {"an old unmarked database with damaged pages",
         [](const fs::path& f) {
             // The page size has to be set before the first table is made to take effect. With
             // 1024-byte pages and 200 rows the table spreads over several pages, so its data can
             // be damaged while page one, with the header and the table's definition, stays whole.
             std::string sql = "PRAGMA page_size=1024;" + kOldLayout;
             for (int i = 0; i < 200; ++i)
                 sql += "INSERT INTO progress VALUES('key" + std::to_string(i) + "', " + std::to_string(i) +
                        ");";
             makeDatabase(f, sql);
             // Guards the case itself: the range overwritten next must lie inside the file. It
             // covers pages two to four, bytes 1024 to 4095.
             ASSERT_GT(readBytes(f).size(), 4096u);
             overwrite(f, 1024, 4096, static_cast<char>(0xA5));
         }},
        {"ours with garbage after the header",
         [](const fs::path& f) {
             makeOurs(f, {{"record", 5}});
             // An SQLite header is 100 bytes long, so the mark at bytes 68 to 71 survives while
             // everything after the header is lost.
             overwrite(f, 100, readBytes(f).size(), 'x');
         }},
        {"ours with its first bytes damaged",
         [](const fs::path& f) {
             makeOurs(f, {{"record", 5}});
             // These 16 bytes are the signature by which SQLite knows its files. Without them
             // SQLite will not read the database, yet the mark further on is untouched.
             overwrite(f, 0, 16, '?');
         }},
        {"ours with its progress table replaced",
         [](const fs::path& f) {
             makeOurs(f, {{"record", 5}});
             // Changing tables leaves the application id alone, so the file still carries the mark
             // but no longer has the layout the store reads.
             makeDatabase(f, "DROP TABLE progress; CREATE TABLE progress(name TEXT, amount INTEGER)");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto dir = freshDir() / "case";
        const auto db = caseFile(dir);
        c.make(db);
        // Taken after the damage, since the copy set aside must match the file as the store found
        // it.
        const std::string original = readBytes(db);

        std::string notice;
        vk::SqliteStore::Opened opened{};
        auto store = vk::SqliteStore::open(db.string(), notice, &opened);
        ASSERT_NE(store, nullptr) << notice;
        EXPECT_EQ(opened, vk::SqliteStore::Opened::MovedAside);
        EXPECT_EQ(store->get("record"), 0);
        const auto copies = corruptCopies(dir);
        ASSERT_EQ(copies.size(), 1u) << notice;
        // The suffix is eight digits, a T, six digits and a Z.
        EXPECT_TRUE(std::regex_match(copies[0].filename().string(),
                                     std::regex(R"(progress\.db\.corrupt-\d{8}T\d{6}Z)")))
            << copies[0];
        // Compared inside EXPECT_TRUE so that a failure does not print two whole binary files.
        EXPECT_TRUE(readBytes(copies[0]) == original) << "the broken file was not kept as it was";
        EXPECT_NE(notice.find("not a valid database"), std::string::npos) << notice;
        EXPECT_NE(notice.find(copies[0].string()), std::string::npos) << notice;
        EXPECT_EQ(notice.find('\n'), std::string::npos) << "the notice is shown as one line";

        // The fresh database is marked and works like any other.
        EXPECT_EQ(applicationIdInHeader(db), static_cast<std::uint32_t>(vk::SqliteStore::kApplicationId));
        store->set("record", 8);
        ASSERT_TRUE(store->commit()) << store->lastError();
        // The old store must be gone before the file is opened again: in a plain assignment,
        // open() would run while the first connection was still there.
        store.reset();
        store = vk::SqliteStore::open(db.string(), notice, &opened);
        ASSERT_NE(store, nullptr) << notice;
        // The string still held the message about the damaged file, so this also shows that open()
        // clears it.
        EXPECT_EQ(notice, "");
        EXPECT_EQ(opened, vk::SqliteStore::Opened::AsItWas);
        EXPECT_EQ(store->get("record"), 8);
    }
}

// Each case lacks some part of what makes a file ours, and the store must refuse it without
// touching it. It checks the file's bytes, the folder's listing and the message, since even
// opening a database can leave companion files beside it.
TEST(SqliteStore, FileThatIsNotOursIsNeverWritten) {
    const std::vector<FileCase> cases = {
        {"a text file",
         [](const fs::path& f) {
             std::string bytes;
             while (bytes.size() < 5000) bytes += "this is not a database, just some notes\n";
             writeBytes(f, bytes);
         }},
        {"a short text file", [](const fs::path& f) { writeBytes(f, "notes"); }},
        {"an empty file", [](const fs::path& f) { writeBytes(f, ""); }},
        {"a progress table of another layout",
         [](const fs::path& f) { makeDatabase(f, "CREATE TABLE progress(name TEXT, amount INTEGER)"); }},
        {"keys that are not unique",
         [](const fs::path& f) {
             // Same column names as ours, but no primary key, so one key could have two rows.
             makeDatabase(
                 f, "CREATE TABLE progress(key TEXT, value INTEGER); INSERT INTO progress VALUES('a',1)");
         }},
        {"our table beside another program's",
         [](const fs::path& f) {
             // The right table is there, but an unmarked file counts as ours only if that table is
             // alone in it.
             makeDatabase(
                 f, kOldLayout + "CREATE TABLE contacts(name TEXT); INSERT INTO contacts VALUES('ana')");
         }},
        {"another program's tables only",
         [](const fs::path& f) {
             makeDatabase(f, "CREATE TABLE notes(body TEXT); INSERT INTO notes VALUES('x')");
         }},
        {"an SQLite database with no tables",
         [](const fs::path& f) { makeDatabase(f, "PRAGMA user_version=3"); }},
        {"our layout marked as another program's",
         [](const fs::path& f) { makeDatabase(f, "PRAGMA application_id=1234;" + kOldLayout); }},
        {"another program's database, damaged",
         [](const fs::path& f) {
             makeDatabase(
                 f, "PRAGMA page_size=1024; CREATE TABLE notes(body TEXT); INSERT INTO notes VALUES('x')");
             // Wipes the rest of page one, where the table list is kept, and spares the header.
             // What is left has neither our mark nor a readable layout, so nothing shows it to be
             // ours and it must not be moved aside as our damaged files are.
             overwrite(f, 100, 1024, static_cast<char>(0xA5));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto dir = freshDir() / "case";
        const auto db = caseFile(dir);
        c.make(db);
        const std::string original = readBytes(db);
        // Compared with the listing after the open, this catches log files and set-aside copies as
        // well as a missing original.
        const auto before = filesIn(dir);

        std::string notice;
        vk::SqliteStore::Opened opened{};
        EXPECT_EQ(vk::SqliteStore::open(db.string(), notice, &opened), nullptr);
        EXPECT_EQ(opened, vk::SqliteStore::Opened::NotOurs) << notice;
        EXPECT_TRUE(readBytes(db) == original) << "a file that is not ours was changed";
        EXPECT_EQ(filesIn(dir), before) << "files appeared or went beside it";
        EXPECT_NE(notice.find(db.string() + " is not a saved-progress file of this game"), std::string::npos)
            << notice;
        EXPECT_NE(notice.find("will not use it"), std::string::npos) << notice;
        EXPECT_EQ(notice.find('\n'), std::string::npos) << notice;
    }
}

// A row the store cannot use costs only that row. It is moved to the table progress_set_aside, the
// other rows load, and the user is told once. SQLite lets such rows exist because column types are
// only preferences: 'lots' and 2.5 stay text and real in an INTEGER column, and a blob stays a
// blob in a TEXT one. The integers lie just outside the range: 4294967296 would be 0 if cut to 32
// bits, and -2147483649 is one below the minimum.
TEST(SqliteStore, BadRowsAreSetAsideAndTheRestIsRead) {
    const struct {
        const char* what;
        const char* rows;  // beside record = 12 and coinSaved = 30
        // How many of the added rows are unusable, and so how many must turn up in the set-aside
        // table.
        std::size_t bad;
        const char* says;
    } cases[] = {
        {"a value beyond 32 bits", "INSERT INTO progress VALUES('muertesTotales', 4294967296);", 1,
         "the value of \"muertesTotales\" is not a 32-bit integer"},
        {"a value below 32 bits", "INSERT INTO progress VALUES('muertesTotales', -2147483649);", 1,
         "the value of \"muertesTotales\""},
        {"a text value", "INSERT INTO progress VALUES('muertesTotales', 'lots');", 1,
         "the value of \"muertesTotales\""},
        {"a real value", "INSERT INTO progress VALUES('muertesTotales', 2.5);", 1,
         "the value of \"muertesTotales\""},
        {"a key that is not text", "INSERT INTO progress VALUES(x'00ff', 3);", 1, "a key is not text"},
        {"several",
         "INSERT INTO progress VALUES('muertesTotales', 'x'); INSERT INTO progress VALUES(x'07', 7);", 2,
         "2 unreadable rows"},
    };
    // Every case runs on a file with our mark and on one in the earlier layout, since both must be
    // treated alike.
    for (const bool marked : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (marked ? ", marked" : ", unmarked"));
            const auto dir = freshDir() / "case";
            const auto db = caseFile(dir);
            if (marked) {
                makeOurs(db, {{"record", 12}, {"coinSaved", 30}});
                // Adds the bad rows through a plain SQLite connection, because the store's own
                // interface takes only text keys and 32-bit values.
                makeDatabase(db, c.rows);
            } else {
                makeDatabase(db, kOldLayout +
                                     "INSERT INTO progress VALUES('record', 12);"
                                     "INSERT INTO progress VALUES('coinSaved', 30);" +
                                     c.rows);
            }
            std::string notice;
            vk::SqliteStore::Opened opened{};
            auto store = vk::SqliteStore::open(db.string(), notice, &opened);
            ASSERT_NE(store, nullptr) << notice;
            EXPECT_EQ(opened, vk::SqliteStore::Opened::RowsSetAside);
            EXPECT_NE(notice.find(c.says), std::string::npos) << notice;
            EXPECT_NE(notice.find("read the rest"), std::string::npos) << notice;
            EXPECT_EQ(notice.find('\n'), std::string::npos) << notice;
            EXPECT_TRUE(corruptCopies(dir).empty()) << "one bad row threw the whole file away";
            EXPECT_EQ(store->get("record"), 12);
            EXPECT_EQ(store->get("coinSaved"), 30);
            // With its row set aside, the key reads as zero, like any key that was never written.
            EXPECT_EQ(store->get("muertesTotales"), 0);

            // A later write to the key lands; the bad value never shadows it.
            store->set("muertesTotales", 4);
            ASSERT_TRUE(store->commit()) << store->lastError();
            store.reset();
            Peer peer(db);
            EXPECT_EQ(peer.integer("SELECT count(*) FROM progress_set_aside"),
                      static_cast<std::int64_t>(c.bad));
            EXPECT_EQ(peer.integer("SELECT count(*) FROM progress_set_aside WHERE set_aside_at GLOB "
                                   "'[0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9]T*Z'"),
                      static_cast<std::int64_t>(c.bad));
            // The rows are record, coinSaved and the new muertesTotales. A bad row merely skipped
            // and left in place would show up here as an extra one or clash with the new key.
            EXPECT_EQ(peer.integer("SELECT count(*) FROM progress"), 3);

            // The second open finds no bad rows left, so it reports the file as unchanged and does
            // not repeat the message.
            store = vk::SqliteStore::open(db.string(), notice, &opened);
            ASSERT_NE(store, nullptr) << notice;
            EXPECT_EQ(opened, vk::SqliteStore::Opened::AsItWas)
                << "said again on the next launch: " << notice;
            EXPECT_EQ(store->get("muertesTotales"), 4);
            EXPECT_EQ(store->get("record"), 12);
        }
    }
}

TEST(SqliteStore, DatabaseOfTheEarlierVersionIsOpenedAndMarked) {
    const auto dir = freshDir();
    const auto db = caseFile(dir);
    makeDatabase(db, kOldLayout + "INSERT INTO progress VALUES('record', 321);");
    EXPECT_EQ(applicationIdInHeader(db), 0u);
    std::string notice;
    vk::SqliteStore::Opened opened{};
    auto store = vk::SqliteStore::open(db.string(), notice, &opened);
    ASSERT_NE(store, nullptr) << notice;
    EXPECT_EQ(opened, vk::SqliteStore::Opened::AsItWas);
    EXPECT_EQ(notice, "");
    EXPECT_EQ(store->get("record"), 321);
    // The store is still open here, so the log has not been folded in by a close; the mark must
    // already be in the main file. That is where recognition of a damaged file has to find it.
    EXPECT_EQ(applicationIdInHeader(db), static_cast<std::uint32_t>(vk::SqliteStore::kApplicationId))
        << "the mark did not reach the file's header";
    Peer peer(db);
    EXPECT_EQ(peer.text("PRAGMA journal_mode"), "wal");
}

// The two files are broken in quick succession, so their time stamps may well be the same second,
// and the second copy must still not replace the first. Different junk bytes make the two contents
// distinct, so a lost or doubled copy shows.
TEST(SqliteStore, EveryBrokenFileKeepsItsOwnCopy) {
    const auto dir = freshDir();
    const auto db = dir / "progress.db";
    std::vector<std::string> originals;
    for (char junk : {'1', '2'}) {
        makeOurs(db, {{"record", 5}});
        overwrite(db, 100, readBytes(db).size(), junk);
        originals.push_back(readBytes(db));
        std::string notice;
        ASSERT_NE(vk::SqliteStore::open(db.string(), notice), nullptr) << notice;
        // Removes the fresh database that open() put in place, so that the next round builds its
        // own from nothing. The store returned above was a temporary and is already closed.
        fs::remove(db);
    }
    auto copies = corruptCopies(dir);
    ASSERT_EQ(copies.size(), 2u);
    std::vector<std::string> contents = {readBytes(copies[0]), readBytes(copies[1])};
    std::sort(contents.begin(), contents.end());
    // Copies are listed in directory order, not in the order they were made, so both lists are
    // sorted before comparing.
    std::sort(originals.begin(), originals.end());
    EXPECT_TRUE(contents == originals);
}

// A write that fails inside the frame's transaction must not leave the transaction open: the
// frame's rows written before the failure are undone, the lock is let go, and the next frame's
// commit writes everything.
TEST(SqliteStore, WriteFailingMidTransactionIsRolledBackAndTheNextCommitLands) {
    const auto db = freshDir() / "progress.db";
    std::string notice;
    auto store = vk::SqliteStore::open(db.string(), notice);
    ASSERT_NE(store, nullptr) << notice;
    store->set("record", 1);
    ASSERT_TRUE(store->commit()) << store->lastError();

    // The third new row of a commit fails, as a full disk would.
    Peer peer(db);
    // The table holds one row, so the counts seen before each insert are 1, 2 and 3: two rows of
    // the frame go in and the third is refused. ABORT undoes only the failing statement and leaves
    // the transaction open, so it is up to the store to roll back the first two.
    ASSERT_TRUE(peer.exec(
        "CREATE TRIGGER full_disk BEFORE INSERT ON progress WHEN (SELECT count(*) FROM progress) >= 3 "
        "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END"));
    std::size_t rowsBeforeFailure = 0;
    // The hook reports how many rows of the frame have been written so far; its last value is the
    // count before the failure.
    store->afterRowWritten = [&](std::size_t rows) { rowsBeforeFailure = rows; };
    for (const char* k : {"a", "b", "c", "d"}) store->set(k, 10);
    const auto version = peer.dataVersion();
    EXPECT_FALSE(store->commit());
    // Without rows already written there would be nothing to roll back, and the checks below would
    // pass without proving anything.
    ASSERT_GE(rowsBeforeFailure, 2u) << "the failure came before any row of the frame was written";
    EXPECT_NE(store->lastError().find("disk is full"), std::string::npos) << store->lastError();
    EXPECT_TRUE(store->hasPendingChanges());

    // Nothing of the failed frame is in the file, and no lock is left behind.
    EXPECT_EQ(peer.dataVersion(), version);
    EXPECT_EQ(peer.integer("SELECT count(*) FROM progress"), 1);
    // BEGIN IMMEDIATE asks for the write lock at once and would fail if the store still held it.
    // Dropping the trigger also clears the way for the next commit.
    ASSERT_TRUE(peer.exec("BEGIN IMMEDIATE; DROP TRIGGER full_disk; COMMIT"))
        << "the failed commit kept its transaction open";

    store->afterRowWritten = nullptr;
    store->set("e", 11);
    ASSERT_TRUE(store->commit()) << store->lastError();
    EXPECT_EQ(store->failedCommitsInARow(), 0);
    // These were set before the failed commit and not again since, so they got here only because
    // the store kept them pending.
    for (const char* k : {"a", "b", "c", "d"}) EXPECT_EQ(peer.value(k), 10) << k;
    EXPECT_EQ(peer.value("e"), 11);
    EXPECT_EQ(peer.value("record"), 1);
}

namespace {

// Holds the write lock from another connection until told to let go, on its own thread.
class LockHolder {
public:
    // Returns only once the SQL has run on the other thread, with the outcome in "locked", so a
    // test can count on the lock being in place. The time allowed starts about then.
    LockHolder(const fs::path& file, const std::string& sql, std::chrono::milliseconds letGoAfter) {
        std::promise<bool> held;
        auto heldFuture = held.get_future();
        // The promise is moved into the thread, and the lambda is mutable because set_value
        // changes it. The thread keeps a pointer to this object, which must therefore stay where
        // it is until the join.
        thread_ = std::thread([this, file, sql, letGoAfter, held = std::move(held)]() mutable {
            // The connection belongs to the thread function and closes right after the COMMIT. In
            // exclusive locking mode that close is needed, as a commit alone does not give up the
            // file lock.
            Peer peer(file);
            held.set_value(peer.exec(sql));
            std::unique_lock<std::mutex> lock(mutex_);
            // Ends when the time is up or when the destructor sets stop_, whichever comes first.
            // The predicate guards against spurious wakeups and against a stop set before the wait
            // began.
            cv_.wait_for(lock, letGoAfter, [this] { return stop_; });
            peer.exec("COMMIT");
        });
        locked = heldFuture.get();
    }
    // Ends the wait early and joins, so once the holder's scope is left the transaction is
    // committed and the lock is gone.
    ~LockHolder() {
        {
            // Setting the flag under the mutex keeps the wakeup from falling between the thread's
            // check of the flag and its going to sleep, where it would be lost.
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        cv_.notify_all();
        thread_.join();
    }
    bool locked = false;

private:
    // Declared first, but started in the constructor's body, when the mutex, the condition
    // variable and the flag below already exist. The join in the destructor's body likewise comes
    // before any of them is destroyed.
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable cv_;
    bool stop_ = false;
};

// Stands for a lock that is not let go during the test. The holder's destructor cuts it short, so
// no test lasts the full minute.
constexpr auto kForever = std::chrono::milliseconds(60000);

}  // namespace

TEST(SqliteStore, FramesDoNotWaitForALockAndKeepTheirChanges) {
    const auto db = freshDir() / "progress.db";
    makeOurs(db, {{"record", 1}});
    std::string notice;
    auto store = vk::SqliteStore::open(db.string(), notice);
    ASSERT_NE(store, nullptr) << notice;
    {
        Peer holder(db);
        // In a write-ahead-log database this keeps other writers out but not readers. The row
        // inserted here lets the end of the test check that the other program's work survives the
        // store's late commit.
        ASSERT_TRUE(holder.exec("BEGIN EXCLUSIVE; INSERT INTO progress VALUES('iden1', 4)"));
        store->set("record", 2);
        EXPECT_FALSE(store->commit());
        EXPECT_NE(store->lastError().find("locked by another program"), std::string::npos)
            << store->lastError();
        EXPECT_EQ(store->failedCommitsInARow(), 1);
        // A second frame during the same lock. Its changes join the first frame's, and record goes
        // from 2 to 5, so the commit that finally succeeds writes record 5 and coinSaved 3.
        store->set("coinSaved", 3);
        store->set("record", 5);
        EXPECT_FALSE(store->commit());
        EXPECT_EQ(store->failedCommitsInARow(), 2);
        EXPECT_TRUE(store->hasPendingChanges());
        EXPECT_EQ(store->get("record"), 5);
        ASSERT_TRUE(holder.exec("COMMIT"));
    }
    ASSERT_TRUE(store->commit()) << store->lastError();
    EXPECT_EQ(store->failedCommitsInARow(), 0);
    Peer peer(db);
    EXPECT_EQ(peer.value("record"), 5);
    EXPECT_EQ(peer.value("coinSaved"), 3);
    EXPECT_EQ(peer.value("iden1"), 4) << "the other program's write was lost";
}

// The last commit has no later frame to fall back on, so unlike commit() it waits for a lock,
// though not without end. It is tried with nothing to write, with a lock that stays and with one
// that goes away.
TEST(SqliteStore, FinalCommitWaitsForALockThatGoesAndSaysWhenItStays) {
    const auto db = freshDir() / "progress.db";
    makeOurs(db, {{"record", 1}});
    std::string notice;
    auto store = vk::SqliteStore::open(db.string(), notice);
    ASSERT_NE(store, nullptr) << notice;
    std::string why;
    EXPECT_TRUE(store->finalCommit(why)) << "nothing pending is nothing to fail";
    EXPECT_EQ(why, "");

    store->set("record", 2);
    store->set("coinSaved", 3);
    {
        // Held until the end of this block, so the wait has to give up. The message must count
        // both pending keys and name the lock as the cause, and the changes must stay pending for
        // the next block.
        LockHolder holder(db, "BEGIN EXCLUSIVE", kForever);
        ASSERT_TRUE(holder.locked);
        EXPECT_FALSE(store->commit());
        EXPECT_FALSE(store->finalCommit(why));
        EXPECT_NE(why.find("2 changes to saved progress could not be written"), std::string::npos) << why;
        EXPECT_NE(why.find("locked by another program"), std::string::npos) << why;
        EXPECT_EQ(why.find('\n'), std::string::npos);
        EXPECT_TRUE(store->hasPendingChanges());
    }
    {
        // A lock let go while the last commit waits costs nothing.
        LockHolder holder(db, "BEGIN EXCLUSIVE", std::chrono::milliseconds(300));
        ASSERT_TRUE(holder.locked);
        // The holder keeps the lock for 300 ms, so a commit that does not wait fails here;
        // finalCommit is then called while the lock is still expected to be held and succeeds once
        // it goes.
        EXPECT_FALSE(store->commit()) << "a frame's commit waited for the lock";
        EXPECT_TRUE(store->finalCommit(why)) << why;
    }
    Peer peer(db);
    EXPECT_EQ(peer.value("record"), 2);
    EXPECT_EQ(peer.value("coinSaved"), 3);
}

// A file locked when the game starts is waited for a moment; if it stays locked nothing is
// opened (the game then refuses to play on values that would overwrite the real ones).
TEST(SqliteStore, DatabaseLockedAtStartIsWaitedForOrLeftAlone) {
    const struct {
        const char* what;
        std::function<void(const fs::path&)> make;
        const char* lock;
    } cases[] = {
        // In rollback-journal mode an exclusive lock keeps even readers out.
        {"rollback journal",
         [](const fs::path& f) { makeDatabase(f, kOldLayout + "INSERT INTO progress VALUES('record', 77)"); },
         "BEGIN EXCLUSIVE; UPDATE progress SET value = 78"},
        {"write-ahead log, exclusive locking",
         [](const fs::path& f) {
             makeOurs(f, {{"record", 77}});
         },
         "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; UPDATE progress SET value = 78"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto dir = freshDir() / "case";
        const auto db = caseFile(dir);
        c.make(db);
        const std::string original = readBytes(db);
        {
            // The whole of the open's patience: no reason to throw progress away.
            Peer holder(db);
            ASSERT_TRUE(holder.exec(c.lock));
            std::string notice;
            vk::SqliteStore::Opened opened{};
            auto store = vk::SqliteStore::open(db.string(), notice, &opened);
            EXPECT_EQ(store, nullptr);
            // A lock has its own outcome, apart from damage and from files that are not ours, so
            // that the file is neither moved aside nor replaced.
            EXPECT_EQ(opened, vk::SqliteStore::Opened::Locked);
            EXPECT_NE(notice.find("locked by another program"), std::string::npos) << notice;
            EXPECT_EQ(notice.find('\n'), std::string::npos);
            EXPECT_TRUE(corruptCopies(dir).empty()) << notice;
            // Undoes the change to 78, so the file must again match the bytes saved at the start,
            // with the value 77.
            holder.exec("ROLLBACK");
        }
        EXPECT_TRUE(readBytes(db) == original) << "a locked file was changed";
        {
            // This time the change is committed after 300 ms. The open has to outlast the lock and
            // then read 78; a 77 would mean that it had read the file before the holder was done.
            LockHolder holder(db, c.lock, std::chrono::milliseconds(300));
            ASSERT_TRUE(holder.locked);
            std::string notice;
            vk::SqliteStore::Opened opened{};
            auto store = vk::SqliteStore::open(db.string(), notice, &opened);
            ASSERT_NE(store, nullptr) << notice;
            EXPECT_EQ(opened, vk::SqliteStore::Opened::AsItWas) << notice;
            // The holder committed its own change before letting go.
            EXPECT_EQ(store->get("record"), 78);
        }
    }
}

TEST(SqliteStore, MissingFolderIsMade) {
    const auto db = freshDir() / "nested" / "deeper" / "progress.db";
    std::string notice;
    auto store = vk::SqliteStore::open(db.string(), notice);
    ASSERT_NE(store, nullptr) << notice;
    store->set("record", 1);
    EXPECT_TRUE(store->commit());
    EXPECT_TRUE(fs::exists(db));
    // The store is still open, so its log and shared-memory files belong in the listing. Anything
    // beyond these three would be a leftover from making the database.
    EXPECT_EQ(filesIn(db.parent_path()),
              (std::vector<std::string>{"progress.db", "progress.db-shm", "progress.db-wal"}))
        << "the file made on the side was left behind";
}

// Two obstacles that no retry can get past: a parent that is a plain file, and a folder standing
// where the database should be. The open must report failure and leave both as they were.
TEST(SqliteStore, NoDatabaseWhereNoneCanBeMade) {
    const auto dir = freshDir();
    writeBytes(dir / "plainfile", "x");
    fs::create_directories(dir / "afolder");
    const struct {
        const char* what;
        fs::path path;
    } cases[] = {
        {"folder is a file", dir / "plainfile" / "progress.db"},
        {"path is a folder", dir / "afolder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string notice;
        vk::SqliteStore::Opened opened{};
        EXPECT_EQ(vk::SqliteStore::open(c.path.string(), notice, &opened), nullptr);
        EXPECT_EQ(opened, vk::SqliteStore::Opened::CannotOpen);
        EXPECT_NE(notice, "");
        EXPECT_EQ(notice.find('\n'), std::string::npos);
    }
    EXPECT_TRUE(fs::is_directory(dir / "afolder")) << "a folder in the way was moved aside";
    EXPECT_EQ(readBytes(dir / "plainfile"), "x");
}

namespace {

const char* const kKeys[] = {"record", "coins", "deaths", "mates", "distance"};

// Makes each value tell which frame and key it came from: frame 25, key 3 gives 25003. Since key
// is below 1000, no two pairs share a value, and every key changes in every frame, so each commit
// has five rows to write.
std::int32_t valueFor(int frame, int key) {
    return frame * 1000 + key;
}

// The child's half of the durability test: commits frames 1..N, then kills itself half-way
// through the rows of frame N+1's commit. It never returns.
[[noreturn]] void commitFramesThenDie(const std::string& db, int frames) {
    // Leaves only by _exit or by the signal, so the child of the fork never returns into the test
    // framework or runs the parent's exit handlers. Each exit code tells which step went wrong: 3
    // the open, 4 a commit, 5 a kill that did not come.
    std::string notice;
    auto store = vk::SqliteStore::open(db, notice);
    if (!store) _exit(3);
    for (int f = 1; f <= frames; ++f) {
        for (int k = 0; k < 5; ++k) store->set(kKeys[k], valueFor(f, k));
        if (!store->commit()) _exit(4);
    }
    // Installed after the whole frames are committed, so it acts only on the last one. SIGKILL
    // cannot be caught, so no rollback or destructor runs: three of the five rows are written and
    // the transaction is simply cut off.
    store->afterRowWritten = [](std::size_t rows) {
        if (rows == 3) kill(getpid(), SIGKILL);
    };
    for (int k = 0; k < 5; ++k) store->set(kKeys[k], valueFor(frames + 1, k));
    store->commit();
    _exit(5);  // the kill never came
}

}  // namespace

// The reopened file must hold frame 25 complete, 25000 to 25004. A value from 26000 upwards would
// mean that part of the interrupted frame had got through, and a lower frame that a finished
// commit was lost.
TEST(StoreDurability, ProcessKilledMidCommitKeepsTheLastWholeFrame) {
    const auto db = freshDir() / "progress.db";
    const int frames = 25;

    // Forked before this test opens a store, since an SQLite connection must not be carried across
    // a fork.
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) commitFramesThenDie(db.string(), frames);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // Death by this signal is the proof that the commit was cut off midway; any ordinary exit
    // means the scene was never set up, and its code is printed.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the child did not die mid-commit; exit code " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);

    std::string notice;
    auto store = vk::SqliteStore::open(db.string(), notice);
    ASSERT_NE(store, nullptr) << notice;
    // An interrupted commit is not damage: SQLite ignores the unfinished transaction in the log
    // when the file is opened again, so there is nothing to tell the user.
    EXPECT_EQ(notice, "");
    for (int k = 0; k < 5; ++k) EXPECT_EQ(store->get(kKeys[k]), valueFor(frames, k)) << kKeys[k];
}

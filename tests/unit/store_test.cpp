// Saved progress: the write-through cache, one commit per changed frame, files that are not
// databases, and a process killed in the middle of a commit.
#include "engine/store/store.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A fresh folder per test, so files left by one case never meet another.
fs::path freshDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    for (char& c : name)
        if (c == '/') c = '_';
    const fs::path dir = fs::temp_directory_path() / ("varkun-store-" + std::to_string(getpid())) / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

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
    explicit Peer(const fs::path& file) {
        sqlite3* raw = nullptr;
        sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        db_.reset(raw);
    }
    bool exec(const std::string& sql) {
        return sqlite3_exec(db_.get(), sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    // Changes whenever another connection commits to the file.
    std::int64_t dataVersion() { return *integer("PRAGMA data_version"); }
    std::optional<std::int64_t> value(const std::string& key) {
        return integer("SELECT value FROM progress WHERE key = '" + key + "'");
    }
    std::string text(const std::string& sql) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db_.get(), sql.c_str(), -1, &s, nullptr) != SQLITE_OK) return "(error)";
        std::string out;
        if (sqlite3_step(s) == SQLITE_ROW) out = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        sqlite3_finalize(s);
        return out;
    }
    std::optional<std::int64_t> integer(const std::string& sql) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db_.get(), sql.c_str(), -1, &s, nullptr) != SQLITE_OK) return std::nullopt;
        std::optional<std::int64_t> out;
        if (sqlite3_step(s) == SQLITE_ROW) out = sqlite3_column_int64(s, 0);
        sqlite3_finalize(s);
        return out;
    }

private:
    struct Close {
        void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
    };
    std::unique_ptr<sqlite3, Close> db_;
};

// Counts what reaches the backing store and can be made to fail.
class RecordingStore : public vk::Store {
public:
    std::vector<std::map<std::string, std::int32_t>> batches;
    bool failWrites = false;

protected:
    bool writeBatch(const std::unordered_map<std::string, std::int32_t>& changes) override {
        batches.emplace_back(changes.begin(), changes.end());
        return !failWrites;
    }
};

using Changes = std::vector<std::pair<std::string, std::int32_t>>;

}  // namespace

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
        store.commit();
        const auto batchesBefore = store.batches.size();
        int changes = 0;
        store.onChange = [&](const std::string&, std::int32_t) { ++changes; };
        store.set("record", c.write);
        EXPECT_EQ(changes, 0);
        EXPECT_FALSE(store.hasPendingChanges());
        EXPECT_TRUE(store.commit());
        EXPECT_EQ(store.batches.size(), batchesBefore);
    }
}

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

TEST(Store, FailedCommitKeepsChangesForTheNextOne) {
    RecordingStore store;
    store.failWrites = true;
    store.set("record", 9);
    EXPECT_FALSE(store.commit());
    EXPECT_TRUE(store.hasPendingChanges());
    EXPECT_EQ(store.get("record"), 9);
    store.failWrites = false;
    store.set("coins", 4);
    EXPECT_TRUE(store.commit());
    ASSERT_EQ(store.batches.size(), 2u);
    EXPECT_EQ(store.batches[1], (std::map<std::string, std::int32_t>{{"coins", 4}, {"record", 9}}));
}

TEST(SqliteStore, CommitsToTheFileOnlyWhenSomethingChanged) {
    const auto db = freshDir() / "progress.db";
    std::string notice;
    auto store = vk::SqliteStore::open(db.string(), notice);
    ASSERT_NE(store, nullptr) << notice;
    EXPECT_EQ(notice, "");
    store->set("record", 1);
    ASSERT_TRUE(store->commit()) << store->lastError();

    Peer peer(db);
    const auto v0 = peer.dataVersion();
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
    EXPECT_EQ(peer.value("absent"), std::nullopt);
    EXPECT_EQ(peer.text("PRAGMA journal_mode"), "wal");

    EXPECT_TRUE(store->commit());
    EXPECT_EQ(peer.dataVersion(), v1);
}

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
    Peer peer(file);
    ASSERT_TRUE(peer.exec(sql)) << sql;
}

struct BrokenFile {
    const char* what;
    std::function<void(const fs::path&)> make;
};

std::vector<BrokenFile> brokenFiles() {
    return {
        {"garbage bytes",
         [](const fs::path& f) {
             std::string bytes;
             while (bytes.size() < 5000) bytes += "this is not a database, just some text\n";
             writeBytes(f, bytes);
         }},
        {"damaged pages",
         [](const fs::path& f) {
             std::string sql =
                 "PRAGMA page_size=1024; CREATE TABLE progress(key TEXT PRIMARY KEY, value INTEGER "
                 "NOT NULL);";
             for (int i = 0; i < 200; ++i)
                 sql += "INSERT INTO progress VALUES('key" + std::to_string(i) + "', " + std::to_string(i) +
                        ");";
             makeDatabase(f, sql);
             std::string bytes = readBytes(f);
             ASSERT_GT(bytes.size(), 4096u);
             for (size_t i = 1024; i < 4096; ++i) bytes[i] = static_cast<char>(0xA5);
             writeBytes(f, bytes);
         }},
        {"a progress table of another layout",
         [](const fs::path& f) { makeDatabase(f, "CREATE TABLE progress(name TEXT, amount INTEGER)"); }},
        {"keys that are not unique",
         [](const fs::path& f) {
             makeDatabase(
                 f, "CREATE TABLE progress(key TEXT, value INTEGER); INSERT INTO progress VALUES('a',1)");
         }},
        {"a value beyond 32 bits",
         [](const fs::path& f) {
             makeDatabase(
                 f,
                 "CREATE TABLE progress(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
                 "INSERT INTO progress VALUES('record', 1); INSERT INTO progress VALUES('big', 4294967296)");
         }},
        {"a value that is not a number",
         [](const fs::path& f) {
             makeDatabase(f,
                          "CREATE TABLE progress(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
                          "INSERT INTO progress VALUES('record', 'lots')");
         }},
        {"a key that is not text",
         [](const fs::path& f) {
             makeDatabase(f,
                          "CREATE TABLE progress(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
                          "INSERT INTO progress VALUES(x'00ff', 3)");
         }},
    };
}

std::vector<fs::path> corruptCopies(const fs::path& dir) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        if (name.rfind("progress.db.corrupt-", 0) == 0 && name.find("-wal") == std::string::npos &&
            name.find("-shm") == std::string::npos)
            out.push_back(e.path());
    }
    return out;
}

}  // namespace

TEST(SqliteStore, FileThatIsNotOurDatabaseIsKeptAsideAndProgressStartsEmpty) {
    for (const auto& c : brokenFiles()) {
        SCOPED_TRACE(c.what);
        const auto dir = freshDir() / "case";
        fs::create_directories(dir);
        const auto db = dir / "progress.db";
        c.make(db);
        const std::string original = readBytes(db);

        std::string notice;
        auto store = vk::SqliteStore::open(db.string(), notice);
        ASSERT_NE(store, nullptr) << notice;
        EXPECT_EQ(store->get("record"), 0);
        const auto copies = corruptCopies(dir);
        ASSERT_EQ(copies.size(), 1u) << notice;
        EXPECT_TRUE(std::regex_match(copies[0].filename().string(),
                                     std::regex(R"(progress\.db\.corrupt-\d{8}T\d{6}Z)")))
            << copies[0];
        EXPECT_TRUE(readBytes(copies[0]) == original) << "the broken file was not kept as it was";
        EXPECT_NE(notice.find("not a valid database"), std::string::npos) << notice;
        EXPECT_NE(notice.find(copies[0].string()), std::string::npos) << notice;
        EXPECT_EQ(notice.find('\n'), std::string::npos) << "the notice is shown as one line";

        // The fresh database works like any other.
        store->set("record", 8);
        ASSERT_TRUE(store->commit()) << store->lastError();
        store.reset();
        store = vk::SqliteStore::open(db.string(), notice);
        ASSERT_NE(store, nullptr) << notice;
        EXPECT_EQ(notice, "");
        EXPECT_EQ(store->get("record"), 8);
    }
}

TEST(SqliteStore, EveryBrokenFileKeepsItsOwnCopy) {
    const auto dir = freshDir();
    const auto db = dir / "progress.db";
    for (const char* bytes :
         {"first broken file, not a database at all......", "second broken file, also junk......"}) {
        writeBytes(db, bytes);
        std::string notice;
        ASSERT_NE(vk::SqliteStore::open(db.string(), notice), nullptr) << notice;
    }
    auto copies = corruptCopies(dir);
    ASSERT_EQ(copies.size(), 2u);
    std::vector<std::string> contents = {readBytes(copies[0]), readBytes(copies[1])};
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents[0], "first broken file, not a database at all......");
    EXPECT_EQ(contents[1], "second broken file, also junk......");
}

TEST(SqliteStore, LockedDatabaseIsLeftAlone) {
    const auto dir = freshDir();
    const auto db = dir / "progress.db";
    {
        std::string notice;
        auto store = vk::SqliteStore::open(db.string(), notice);
        ASSERT_NE(store, nullptr) << notice;
        store->set("record", 77);
        ASSERT_TRUE(store->commit());
    }
    {
        // Another program holds the file exclusively: that is no reason to throw progress away.
        Peer holder(db);
        ASSERT_TRUE(
            holder.exec("PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; UPDATE progress SET value = 78"));
        std::string notice;
        auto store = vk::SqliteStore::open(db.string(), notice);
        EXPECT_EQ(store, nullptr);
        EXPECT_NE(notice, "");
        EXPECT_TRUE(corruptCopies(dir).empty()) << notice;
        holder.exec("ROLLBACK");
    }
    std::string notice;
    auto store = vk::SqliteStore::open(db.string(), notice);
    ASSERT_NE(store, nullptr) << notice;
    EXPECT_EQ(store->get("record"), 77);
}

TEST(SqliteStore, MissingFolderIsMade) {
    const auto db = freshDir() / "nested" / "deeper" / "progress.db";
    std::string notice;
    auto store = vk::SqliteStore::open(db.string(), notice);
    ASSERT_NE(store, nullptr) << notice;
    store->set("record", 1);
    EXPECT_TRUE(store->commit());
    EXPECT_TRUE(fs::exists(db));
}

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
        EXPECT_EQ(vk::SqliteStore::open(c.path.string(), notice), nullptr);
        EXPECT_NE(notice, "");
        EXPECT_EQ(notice.find('\n'), std::string::npos);
    }
    EXPECT_TRUE(fs::is_directory(dir / "afolder")) << "a folder in the way was moved aside";
    EXPECT_EQ(readBytes(dir / "plainfile"), "x");
}

// The child half of the durability test: commits frames 1..N, then kills itself half-way through
// the rows of frame N+1's commit. It runs only when the parent test starts it.
namespace {

const char* const kChildDb = "VARKUN_STORE_CHILD_DB";
const char* const kChildFrames = "VARKUN_STORE_CHILD_FRAMES";
const char* const kKeys[] = {"record", "coins", "deaths", "mates", "distance"};

std::int32_t valueFor(int frame, int key) {
    return frame * 1000 + key;
}

}  // namespace

TEST(StoreChild, CommitsFramesThenDies) {
    const char* db = std::getenv(kChildDb);
    const char* framesText = std::getenv(kChildFrames);
    if (db == nullptr || framesText == nullptr)
        GTEST_SKIP() << "runs only as the child process of StoreDurability";
    const int frames = std::atoi(framesText);
    std::string notice;
    auto store = vk::SqliteStore::open(db, notice);
    if (!store) _exit(3);
    for (int f = 1; f <= frames; ++f) {
        for (int k = 0; k < 5; ++k) store->set(kKeys[k], valueFor(f, k));
        if (!store->commit()) _exit(4);
    }
    store->afterRowWritten = [](std::size_t rows) {
        if (rows == 3) kill(getpid(), SIGKILL);
    };
    for (int k = 0; k < 5; ++k) store->set(kKeys[k], valueFor(frames + 1, k));
    store->commit();
    _exit(5);  // the kill never came
}

TEST(StoreDurability, ProcessKilledMidCommitKeepsTheLastWholeFrame) {
    const auto db = freshDir() / "progress.db";
    const int frames = 25;

    // Everything the child needs is built before fork: only exec-safe calls after it.
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
    env.push_back(std::string(kChildDb) + "=" + db.string());
    env.push_back(std::string(kChildFrames) + "=" + std::to_string(frames));
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string self = "/proc/self/exe", filter = "--gtest_filter=StoreChild.CommitsFramesThenDies";
    char* argv[] = {self.data(), filter.data(), nullptr};

    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The child's own test report would only clutter ours.
        const int devNull = open("/dev/null", O_WRONLY);
        if (devNull >= 0) dup2(devNull, STDOUT_FILENO);
        execve(self.c_str(), argv, envp.data());
        _exit(127);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the child did not die mid-commit; exit code " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);

    std::string notice;
    auto store = vk::SqliteStore::open(db.string(), notice);
    ASSERT_NE(store, nullptr) << notice;
    EXPECT_EQ(notice, "");
    for (int k = 0; k < 5; ++k) EXPECT_EQ(store->get(kKeys[k]), valueFor(frames, k)) << kKeys[k];
}

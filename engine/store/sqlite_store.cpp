#include <sqlite3.h>

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <system_error>
#include <utility>

#include "engine/store/store.hpp"

namespace vk {

namespace {

struct DbClose {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StmtFinalize {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using DbPtr = std::unique_ptr<sqlite3, DbClose>;
using StmtPtr = std::unique_ptr<sqlite3_stmt, StmtFinalize>;

// How an attempt to open the file ended. Only definite evidence of a broken file counts as
// Corrupt: a busy lock or an I/O error must never get the player's progress moved aside.
enum class Outcome { Ok, Corrupt, Failed };

bool isCorruption(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string oneLine(std::string s) {
    for (char& c : s)
        if (c == '\n' || c == '\r') c = ' ';
    return s;
}

std::string utcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
}

}  // namespace

struct SqliteStore::Impl {
    // Statements are declared after the connection so they are finalized before it closes.
    DbPtr db;
    StmtPtr upsert, begin, commit, rollback;

    std::string error() const { return db ? oneLine(sqlite3_errmsg(db.get())) : "out of memory"; }

    int prepare(const char* sql, StmtPtr& out) {
        sqlite3_stmt* raw = nullptr;
        const int rc = sqlite3_prepare_v2(db.get(), sql, -1, &raw, nullptr);
        out.reset(raw);
        return rc;
    }

    // Runs a statement that takes no parameters; the first row's first column lands in `first`.
    int run(const char* sql, std::string* first = nullptr) {
        StmtPtr s;
        int rc = prepare(sql, s);
        if (rc != SQLITE_OK) return rc;
        rc = sqlite3_step(s.get());
        if (rc == SQLITE_ROW) {
            if (first != nullptr) {
                const unsigned char* text = sqlite3_column_text(s.get(), 0);
                *first = text != nullptr ? reinterpret_cast<const char*>(text) : "";
            }
            while (rc == SQLITE_ROW) rc = sqlite3_step(s.get());
        }
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    }

    Outcome fail(int rc, const std::string& what, std::string& why) {
        why = what + ": " + error();
        return isCorruption(rc) ? Outcome::Corrupt : Outcome::Failed;
    }

    int prepareUpsert() {
        return prepare(
            "INSERT INTO progress(key, value) VALUES(?, ?) "
            "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
            upsert);
    }

    // Reads an existing table. One of another layout cannot be fixed without guessing:
    // preparing our own statements against it is the test (a missing column, or a key that is
    // not unique, fails here). Values outside 32 bits were not written by us.
    Outcome readRows(std::unordered_map<std::string, std::int32_t>& rows, std::string& why) {
        StmtPtr select;
        int rc = prepare("SELECT key, value FROM progress", select);
        if (rc == SQLITE_OK) rc = prepareUpsert();
        if (rc != SQLITE_OK) {
            why = "the progress table has the wrong layout: " + error();
            return (rc & 0xff) == SQLITE_ERROR || isCorruption(rc) ? Outcome::Corrupt : Outcome::Failed;
        }
        while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
            if (sqlite3_column_type(select.get(), 0) != SQLITE_TEXT) {
                why = "a key is not text";
                return Outcome::Corrupt;
            }
            const std::string key = reinterpret_cast<const char*>(sqlite3_column_text(select.get(), 0));
            const bool isInteger = sqlite3_column_type(select.get(), 1) == SQLITE_INTEGER;
            const sqlite3_int64 value = sqlite3_column_int64(select.get(), 1);
            if (!isInteger || value < std::numeric_limits<std::int32_t>::min() ||
                value > std::numeric_limits<std::int32_t>::max()) {
                why = "the value of \"" + oneLine(key) + "\" is not a 32-bit integer";
                return Outcome::Corrupt;
            }
            rows[key] = static_cast<std::int32_t>(value);
        }
        if (rc != SQLITE_DONE) return fail(rc, "cannot read it", why);
        return Outcome::Ok;
    }

    Outcome open(const std::string& path, std::unordered_map<std::string, std::int32_t>& rows,
                 std::string& why) {
        sqlite3* raw = nullptr;
        int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        db.reset(raw);
        if (rc != SQLITE_OK) {
            why = error();
            return Outcome::Failed;
        }
        sqlite3_extended_result_codes(db.get(), 1);
        // Another copy of the game may hold the write lock for a moment; never stall a frame long.
        sqlite3_busy_timeout(db.get(), 100);
        if (sqlite3_db_readonly(db.get(), "main") == 1) {
            why = "the file is read-only";
            return Outcome::Failed;
        }

        // Everything that only reads comes first, so a file we end up moving aside is kept
        // exactly as we found it. A file that is not a database shows itself on this first read.
        std::string check;
        if ((rc = run("PRAGMA quick_check", &check)) != SQLITE_OK) return fail(rc, "check failed", why);
        if (check != "ok") {
            why = "check failed: " + oneLine(check);
            return Outcome::Corrupt;
        }

        std::string kind;
        if ((rc = run("SELECT type FROM sqlite_master WHERE name = 'progress'", &kind)) != SQLITE_OK)
            return fail(rc, "cannot read its schema", why);
        if (!kind.empty() && kind != "table") {
            why = "\"progress\" is a " + kind + ", not a table";
            return Outcome::Corrupt;
        }
        if (!kind.empty()) {
            const Outcome read = readRows(rows, why);
            if (read != Outcome::Ok) {
                rows.clear();
                return read;
            }
        }

        if ((rc = run("PRAGMA journal_mode=WAL")) != SQLITE_OK) return fail(rc, "cannot use it", why);
        // In WAL mode a commit is in the operating system's hands once COMMIT returns, so it
        // survives the game being killed at any moment; only a power cut can lose the last few
        // commits, and even then the file stays consistent. FULL would add an fsync to every
        // commit, a visible stall on phone storage, to save at most the last seconds of play.
        if ((rc = run("PRAGMA synchronous=NORMAL")) != SQLITE_OK) return fail(rc, "cannot use it", why);
        if (kind.empty()) {
            rc = run("CREATE TABLE progress(key TEXT PRIMARY KEY, value INTEGER NOT NULL)");
            if (rc != SQLITE_OK) return fail(rc, "cannot create the table", why);
            if ((rc = prepareUpsert()) != SQLITE_OK) return fail(rc, "cannot prepare", why);
        }

        if ((rc = prepare("BEGIN IMMEDIATE", begin)) != SQLITE_OK ||
            (rc = prepare("COMMIT", commit)) != SQLITE_OK ||
            (rc = prepare("ROLLBACK", rollback)) != SQLITE_OK)
            return fail(rc, "cannot prepare", why);
        return Outcome::Ok;
    }
};

namespace {

// Moves the broken file (and its journal companions) to a name nobody uses yet; never deletes.
bool moveAside(const std::string& path, std::string& movedTo, std::string& why) {
    namespace fs = std::filesystem;
    const std::string base = path + ".corrupt-" + utcStamp();
    std::error_code ec;
    std::string target = base;
    for (int n = 1; fs::exists(target, ec) || fs::exists(target + "-wal", ec); ++n) {
        if (n > 1000) {
            why = "no free name beside it";
            return false;
        }
        target = base + "-" + std::to_string(n);
    }
    fs::rename(path, target, ec);
    if (ec) {
        why = "cannot rename it: " + ec.message();
        return false;
    }
    // A stale write-ahead log left beside a new file would be replayed into it.
    for (const char* suffix : {"-wal", "-shm"}) {
        if (!fs::exists(path + suffix, ec)) continue;
        fs::rename(path + suffix, target + suffix, ec);
        if (ec) {
            why = std::string("cannot rename its ") + (suffix + 1) + " file: " + ec.message();
            return false;
        }
    }
    movedTo = target;
    return true;
}

}  // namespace

std::unique_ptr<SqliteStore> SqliteStore::open(const std::string& path, std::string& notice) {
    namespace fs = std::filesystem;
    notice.clear();
    std::error_code ec;
    const fs::path parent = fs::path(path).parent_path();
    if (!parent.empty() && !fs::is_directory(parent, ec)) {
        fs::create_directories(parent, ec);
        if (ec) {
            notice = "cannot create the folder " + parent.string() + " for saved progress: " + ec.message();
            return nullptr;
        }
    }

    std::unique_ptr<SqliteStore> store(new SqliteStore());
    store->impl_ = std::make_unique<Impl>();
    std::string why;
    const Outcome outcome = store->impl_->open(path, store->cache_, why);
    if (outcome == Outcome::Ok) return store;
    if (outcome == Outcome::Failed) {
        notice = "cannot open saved progress at " + path + ": " + why;
        return nullptr;
    }

    // Close our handle on the broken file before moving it.
    store->impl_ = std::make_unique<Impl>();
    store->cache_.clear();
    std::string movedTo, moveWhy;
    if (!moveAside(path, movedTo, moveWhy)) {
        notice = "saved progress at " + path + " is not a valid database (" + why + ") and " + moveWhy;
        return nullptr;
    }
    std::string again;
    if (store->impl_->open(path, store->cache_, again) != Outcome::Ok) {
        notice = "saved progress at " + path + " was not a valid database (" + why + "), kept as " + movedTo +
                 ", and no new one could be made: " + again;
        return nullptr;
    }
    notice = "saved progress at " + path + " was not a valid database (" + why + "); kept it as " + movedTo +
             " and started with empty progress";
    return store;
}

SqliteStore::~SqliteStore() = default;

bool SqliteStore::writeBatch(const std::unordered_map<std::string, std::int32_t>& changes) {
    Impl& d = *impl_;
    auto stepOnce = [](sqlite3_stmt* s) {
        const int rc = sqlite3_step(s);
        sqlite3_reset(s);
        return rc;
    };
    auto failed = [&](const char* what) {
        lastError_ = std::string(what) + ": " + d.error();
        if (sqlite3_get_autocommit(d.db.get()) == 0) stepOnce(d.rollback.get());
        return false;
    };

    if (stepOnce(d.begin.get()) != SQLITE_DONE) return failed("cannot begin");
    std::size_t written = 0;
    for (const auto& [key, value] : changes) {
        sqlite3_bind_text(d.upsert.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(d.upsert.get(), 2, value);
        const int rc = stepOnce(d.upsert.get());
        sqlite3_clear_bindings(d.upsert.get());
        if (rc != SQLITE_DONE) return failed("cannot write");
        ++written;
        if (afterRowWritten) afterRowWritten(written);
    }
    if (stepOnce(d.commit.get()) != SQLITE_DONE) return failed("cannot commit");
    lastError_.clear();
    return true;
}

}  // namespace vk

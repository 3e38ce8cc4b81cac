#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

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

namespace fs = std::filesystem;

constexpr const char* kCreateTable = "CREATE TABLE progress(key TEXT PRIMARY KEY, value INTEGER NOT NULL)";
// Rows that cannot be read as our integers are moved here, never dropped: untyped columns keep
// whatever they held.
constexpr const char* kCreateAsideTable =
    "CREATE TABLE IF NOT EXISTS progress_set_aside(key, value, set_aside_at TEXT NOT NULL)";
constexpr const char* kBadRow =
    "typeof(key) <> 'text' OR typeof(value) <> 'integer' OR value < -2147483648 OR value > 2147483647";

// How long the open keeps trying while another program holds the file, and how long each try
// lets SQLite wait.
constexpr auto kOpenPatience = std::chrono::milliseconds(2000);
constexpr int kOpenTryWaitMs = 200;

// How an attempt to open the file ended. Only definite evidence of a broken file counts as
// Corrupt: a busy lock or an I/O error must never get the player's progress moved aside.
enum class Outcome { Ok, Corrupt, Busy, NotOurs, Failed };

int primary(int rc) {
    return rc & 0xff;
}
bool isCorruption(int rc) {
    return primary(rc) == SQLITE_NOTADB || primary(rc) == SQLITE_CORRUPT;
}
bool isBusy(int rc) {
    return primary(rc) == SQLITE_BUSY || primary(rc) == SQLITE_LOCKED;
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

// What the first bytes of an existing file say about it, before SQLite touches it.
enum class FileKind { Ours, Unmarked, NotSqlite, OtherProgram };

FileKind classifyHeader(const std::string& path) {
    std::array<char, 100> header{};
    std::ifstream in(path, std::ios::binary);
    in.read(header.data(), header.size());
    const auto got = static_cast<std::size_t>(in.gcount());
    // The application id sits at bytes 68 to 71, big-endian, and outlives damage to the rest.
    if (got >= 72) {
        std::uint32_t id = 0;
        for (std::size_t i = 68; i < 72; ++i) id = (id << 8) | static_cast<unsigned char>(header[i]);
        if (id == static_cast<std::uint32_t>(SqliteStore::kApplicationId)) return FileKind::Ours;
        static constexpr char kMagic[] = "SQLite format 3";  // and its terminating zero
        if (std::string(header.data(), 16) != std::string(kMagic, 16)) return FileKind::NotSqlite;
        return id == 0 ? FileKind::Unmarked : FileKind::OtherProgram;
    }
    return FileKind::NotSqlite;
}

// A connection with its own small toolbox; every statement is prepared.
struct Connection {
    DbPtr db;

    std::string error() const { return db ? oneLine(sqlite3_errmsg(db.get())) : "out of memory"; }

    int openFile(const std::string& path, int flags) {
        sqlite3* raw = nullptr;
        const int rc = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
        db.reset(raw);
        if (db) sqlite3_extended_result_codes(db.get(), 1);
        return rc;
    }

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
        if (isCorruption(rc)) return Outcome::Corrupt;
        return isBusy(rc) ? Outcome::Busy : Outcome::Failed;
    }

    // True when "progress" is exactly the table we create: its two columns and its key.
    int progressIsOurs(bool& ours) {
        StmtPtr s;
        ours = false;
        int rc = prepare(
            "SELECT name, type, \"notnull\", dflt_value IS NULL, pk FROM pragma_table_info('progress')", s);
        if (rc != SQLITE_OK) return rc;
        struct Column {
            std::string name, type;
            int notNull, noDefault, pk;
            bool operator==(const Column&) const = default;
        };
        std::vector<Column> columns;
        while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
            auto text = [&](int i) {
                const unsigned char* t = sqlite3_column_text(s.get(), i);
                return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
            };
            columns.push_back({text(0), text(1), sqlite3_column_int(s.get(), 2),
                               sqlite3_column_int(s.get(), 3), sqlite3_column_int(s.get(), 4)});
        }
        if (rc != SQLITE_DONE) return rc;
        ours = columns == std::vector<Column>{{"key", "TEXT", 0, 1, 1}, {"value", "INTEGER", 1, 1, 0}};
        return SQLITE_OK;
    }
};

// Decides, reading only, whether a database that carries no mark is one the game's earlier
// versions made: exactly our progress table and nothing else. Anything else is another program's.
Outcome inspectUnmarked(const std::string& path, std::string& why) {
    Connection c;
    // Read-only, so not even a checkpoint on close can change another program's file.
    int rc = c.openFile(path, SQLITE_OPEN_READONLY);
    if (rc != SQLITE_OK) return c.fail(rc, "cannot read it", why);
    sqlite3_busy_timeout(c.db.get(), kOpenTryWaitMs);

    std::string id;
    if ((rc = c.run("PRAGMA application_id", &id)) != SQLITE_OK) {
        const Outcome o = c.fail(rc, "cannot read it", why);
        if (o != Outcome::Corrupt) return o;
        why = "it is a damaged SQLite database that this game did not make";
        return Outcome::NotOurs;
    }
    if (id == std::to_string(SqliteStore::kApplicationId)) return Outcome::Ok;

    StmtPtr s;
    rc = c.prepare("SELECT type, name FROM sqlite_master ORDER BY name", s);
    std::vector<std::string> objects;
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(s.get())) == SQLITE_ROW)
            objects.push_back(std::string(reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0))) +
                              " " + reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 1)));
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    if (rc != SQLITE_OK) {
        const Outcome o = c.fail(rc, "cannot read its schema", why);
        if (o != Outcome::Corrupt) return o;
        why = "it is a damaged SQLite database that this game did not make";
        return Outcome::NotOurs;
    }
    bool layout = false;
    if (objects == std::vector<std::string>{"table progress", "index sqlite_autoindex_progress_1"}) {
        if ((rc = c.progressIsOurs(layout)) != SQLITE_OK) return c.fail(rc, "cannot read its schema", why);
    }
    if (!layout) {
        std::string list;
        for (const auto& o : objects)
            if (o.rfind("table ", 0) == 0) list += (list.empty() ? "" : ", ") + o.substr(6);
        why = list.empty() ? "it is an SQLite database with no tables, not one of this game"
                           : "it is an SQLite database of another program (tables: " + oneLine(list) + ")";
        return Outcome::NotOurs;
    }
    return Outcome::Ok;
}

// Builds an empty database of ours beside the path and moves it in, so the path only ever holds
// a whole marked database: a launch cut short leaves no half-made file that looks like no one's.
// Two copies of the game starting at once each build their own and the first to move it in
// wins: the other opens that one, never a file replaced under it.
Outcome createNew(const std::string& path, std::string& why) {
    const std::string temp = path + ".new-" + std::to_string(getpid());
    std::error_code ec;
    fs::remove(temp, ec);  // an empty database left by a launch cut short; never anything else
    {
        Connection c;
        int rc = c.openFile(temp, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        if (rc != SQLITE_OK) return c.fail(rc, "cannot create it", why);
        const std::string mark = "PRAGMA application_id = " + std::to_string(SqliteStore::kApplicationId);
        if ((rc = c.run("BEGIN IMMEDIATE")) != SQLITE_OK || (rc = c.run(mark.c_str())) != SQLITE_OK ||
            (rc = c.run(kCreateTable)) != SQLITE_OK || (rc = c.run("COMMIT")) != SQLITE_OK) {
            const Outcome o = c.fail(rc, "cannot create it", why);
            c.db.reset();
            fs::remove(temp, ec);
            return o == Outcome::Corrupt ? Outcome::Failed : o;
        }
    }
    // A hard link never replaces what is there; where the file system has none, a rename after
    // a look is the best there is.
    if (::link(temp.c_str(), path.c_str()) == 0 || errno == EEXIST) {
        fs::remove(temp, ec);
        return Outcome::Ok;
    }
    if (fs::exists(path, ec)) {
        // Another copy of the game made it first: use theirs.
        fs::remove(temp, ec);
        return Outcome::Ok;
    }
    fs::rename(temp, path, ec);
    if (ec) {
        why = "cannot create it: " + ec.message();
        fs::remove(temp, ec);
        return Outcome::Failed;
    }
    return Outcome::Ok;
}

// Moves the broken file (and its journal companions) to a name nobody uses yet; never deletes.
bool moveAside(const std::string& path, std::string& movedTo, std::string& why) {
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
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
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

// Follows a link at `given` to where the progress lives, so the file made, moved aside or written
// is the one it points to, never the link replaced by a file of its own. No folder is made
// through a link: a missing one may be a drive not mounted.
bool followLinks(const std::string& given, std::string& path, std::string& notice) {
    std::error_code ec;
    path = given;
    for (int hops = 0; fs::is_symlink(fs::symlink_status(path, ec)); ++hops) {
        const fs::path target = fs::read_symlink(path, ec);
        if (ec || hops == 40) {
            notice = "cannot open saved progress at " + given + ": its link cannot be followed";
            return false;
        }
        path = (target.is_absolute() ? target : fs::path(path).parent_path() / target)
                   .lexically_normal()
                   .string();
        const fs::path folder = fs::path(path).parent_path();
        if (!folder.empty() && !fs::is_directory(folder, ec)) {
            notice = "cannot open saved progress at " + given + ": it is a link to " + path +
                     ", whose folder is missing";
            return false;
        }
    }
    return true;
}

// Makes the folder the file goes in when there is none yet.
bool makeFolderFor(const std::string& path, std::string& notice) {
    std::error_code ec;
    const fs::path parent = fs::path(path).parent_path();
    if (!parent.empty() && !fs::is_directory(parent, ec)) {
        fs::create_directories(parent, ec);
        if (ec) {
            notice = "cannot create the folder " + parent.string() + " for saved progress: " + ec.message();
            return false;
        }
    }
    return true;
}

}  // namespace

struct SqliteStore::Impl : Connection {
    // Statements are declared after the connection so they are finalized before it closes.
    StmtPtr upsert, select, begin, commit, rollback;
    std::string path;
    std::size_t rowsSetAside = 0;
    std::string firstBadRow;

    int prepareUpsert() {
        return prepare(
            "INSERT INTO progress(key, value) VALUES(?, ?) "
            "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
            upsert);
    }

    // Reads the good rows; counts the others, which only a later step sets aside.
    Outcome readRows(std::unordered_map<std::string, std::int32_t>& rows, std::size_t& bad,
                     std::string& why) {
        rows.clear();
        bad = 0;
        StmtPtr select;
        int rc = prepare("SELECT key, value FROM progress", select);
        if (rc != SQLITE_OK) return fail(rc, "cannot read it", why);
        while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
            const bool textKey = sqlite3_column_type(select.get(), 0) == SQLITE_TEXT;
            const bool isInteger = sqlite3_column_type(select.get(), 1) == SQLITE_INTEGER;
            const sqlite3_int64 value = sqlite3_column_int64(select.get(), 1);
            const std::string key =
                textKey ? reinterpret_cast<const char*>(sqlite3_column_text(select.get(), 0)) : std::string();
            if (!textKey || !isInteger || value < std::numeric_limits<std::int32_t>::min() ||
                value > std::numeric_limits<std::int32_t>::max()) {
                if (bad++ == 0)
                    firstBadRow = textKey ? "the value of \"" + oneLine(key) + "\" is not a 32-bit integer"
                                          : "a key is not text";
                continue;
            }
            rows[key] = static_cast<std::int32_t>(value);
        }
        if (rc != SQLITE_DONE) return fail(rc, "cannot read it", why);
        return Outcome::Ok;
    }

    // Moves the unreadable rows into the side table and marks the file ours, in one transaction.
    Outcome repair(bool mark, std::unordered_map<std::string, std::int32_t>& rows, std::string& why) {
        int rc = run("BEGIN IMMEDIATE");
        if (rc != SQLITE_OK) return fail(rc, "cannot write it", why);
        auto undo = [&](int code, const char* what) {
            const Outcome o = fail(code, what, why);
            if (sqlite3_get_autocommit(db.get()) == 0) run("ROLLBACK");
            return o;
        };
        // Read again under the write lock: another copy may have written since the first look.
        std::size_t bad = 0;
        if (const Outcome o = readRows(rows, bad, why); o != Outcome::Ok) {
            if (sqlite3_get_autocommit(db.get()) == 0) run("ROLLBACK");
            return o;
        }
        if (bad > 0) {
            if ((rc = run(kCreateAsideTable)) != SQLITE_OK) return undo(rc, "cannot set rows aside");
            StmtPtr copy;
            const std::string copySql =
                std::string(
                    "INSERT INTO progress_set_aside(key, value, set_aside_at) SELECT key, value, ? FROM "
                    "progress WHERE ") +
                kBadRow;
            if ((rc = prepare(copySql.c_str(), copy)) != SQLITE_OK) return undo(rc, "cannot set rows aside");
            const std::string stamp = utcStamp();
            sqlite3_bind_text(copy.get(), 1, stamp.data(), static_cast<int>(stamp.size()), SQLITE_TRANSIENT);
            if ((rc = sqlite3_step(copy.get())) != SQLITE_DONE) return undo(rc, "cannot set rows aside");
            const std::string deleteSql = std::string("DELETE FROM progress WHERE ") + kBadRow;
            if ((rc = run(deleteSql.c_str())) != SQLITE_OK) return undo(rc, "cannot set rows aside");
        }
        if (mark) {
            const std::string markSql = "PRAGMA application_id = " + std::to_string(kApplicationId);
            if ((rc = run(markSql.c_str())) != SQLITE_OK) return undo(rc, "cannot mark it");
        }
        if ((rc = run("COMMIT")) != SQLITE_OK) return undo(rc, "cannot write it");
        rowsSetAside = bad;
        return Outcome::Ok;
    }

    // Opens a file already known to be ours (marked, or exactly our old layout).
    Outcome open(const std::string& file, bool marked, std::unordered_map<std::string, std::int32_t>& rows,
                 std::string& why) {
        path = file;
        int rc = openFile(file, SQLITE_OPEN_READWRITE);
        if (rc != SQLITE_OK) return fail(rc, "cannot open it", why);
        sqlite3_busy_timeout(db.get(), kOpenTryWaitMs);
        if (sqlite3_db_readonly(db.get(), "main") == 1) {
            why = "the file is read-only";
            return Outcome::Failed;
        }

        // Everything that only reads comes first, so a file we end up moving aside is kept
        // exactly as we found it.
        std::string check;
        if ((rc = run("PRAGMA quick_check", &check)) != SQLITE_OK) return fail(rc, "check failed", why);
        if (check != "ok") {
            why = "check failed: " + oneLine(check);
            return Outcome::Corrupt;
        }
        bool layout = false;
        if ((rc = progressIsOurs(layout)) != SQLITE_OK) return fail(rc, "cannot read its schema", why);
        if (!layout) {
            why = "its progress table is missing or has another layout";
            return Outcome::Corrupt;
        }
        std::size_t bad = 0;
        if (const Outcome o = readRows(rows, bad, why); o != Outcome::Ok) return o;
        if (bad > 0 || !marked) {
            if (const Outcome o = repair(!marked, rows, why); o != Outcome::Ok) return o;
        }

        if ((rc = run("PRAGMA journal_mode=WAL")) != SQLITE_OK) return fail(rc, "cannot use it", why);
        // In WAL mode a commit is in the operating system's hands once COMMIT returns, so it
        // survives the game being killed at any moment; only a power cut can lose the last few
        // commits, and even then the file stays consistent. FULL would add an fsync to every
        // commit, a visible stall on phone storage, to save at most the last seconds of play.
        if ((rc = run("PRAGMA synchronous=NORMAL")) != SQLITE_OK) return fail(rc, "cannot use it", why);
        // The mark of a file we just adopted goes into the main file, where the header check sees it.
        if (!marked) run("PRAGMA wal_checkpoint(PASSIVE)");

        if ((rc = prepareUpsert()) != SQLITE_OK ||
            (rc = prepare("SELECT value FROM progress WHERE key = ?", select)) != SQLITE_OK ||
            (rc = prepare("BEGIN IMMEDIATE", begin)) != SQLITE_OK ||
            (rc = prepare("COMMIT", commit)) != SQLITE_OK ||
            (rc = prepare("ROLLBACK", rollback)) != SQLITE_OK)
            return fail(rc, "cannot prepare", why);
        // A frame never waits for another program's lock.
        sqlite3_busy_timeout(db.get(), 0);
        return Outcome::Ok;
    }

    // One try at opening: the file's kind, then SQLite. Busy means try again shortly.
    static Outcome tryOpen(const std::string& path, bool placeIsOurs, std::unique_ptr<Impl>& impl,
                           std::unordered_map<std::string, std::int32_t>& rows, std::string& why) {
        std::error_code ec;
        fs::file_status status = fs::status(path, ec);
        if (!fs::exists(status)) {
            if (const Outcome o = createNew(path, why); o != Outcome::Ok) return o;
            status = fs::status(path, ec);
        }
        bool marked = true;
        if (!fs::exists(status)) {
            why = "it vanished as it was made";
            return Outcome::Failed;
        } else if (fs::is_directory(status)) {
            why = "it is a folder";
            return Outcome::Failed;
        } else if (!fs::is_regular_file(status)) {
            why = "it is not a regular file";
            return Outcome::NotOurs;
        } else {
            switch (classifyHeader(path)) {
                case FileKind::Ours:
                    break;
                case FileKind::NotSqlite: {
                    // Even an empty database is longer: in the game's own place this is one of
                    // ours cut short (emptied by a crash), anywhere else it may be anyone's.
                    const auto size = fs::file_size(path, ec);
                    if (placeIsOurs && !ec && size < 72) {
                        why =
                            "it is only " + std::to_string(size) + (size == 1 ? " byte" : " bytes") + " long";
                        return Outcome::Corrupt;
                    }
                    why = "it is not an SQLite database";
                    return Outcome::NotOurs;
                }
                case FileKind::OtherProgram:
                    why = "it is an SQLite database marked as another program's";
                    return Outcome::NotOurs;
                case FileKind::Unmarked:
                    if (const Outcome o = inspectUnmarked(path, why); o != Outcome::Ok) return o;
                    marked = false;
                    break;
            }
        }
        impl = std::make_unique<Impl>();
        return impl->open(path, marked, rows, why);
    }

    // Opens the file, trying again while another program holds it (another copy of the game, a
    // backup tool): better to wait a little than start on values that would later overwrite the
    // real ones.
    static Outcome openPatiently(SqliteStore& store, const std::string& path, bool placeIsOurs,
                                 std::string& why) {
        const auto deadline = std::chrono::steady_clock::now() + kOpenPatience;
        Outcome o = Outcome::Busy;
        while (true) {
            store.impl_.reset();
            store.cache_.clear();
            o = tryOpen(path, placeIsOurs, store.impl_, store.cache_, why);
            if (o != Outcome::Busy || std::chrono::steady_clock::now() >= deadline) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return o;
    }

    // A damaged file of ours (`why` says how): kept aside, and a new one made in its place.
    static std::unique_ptr<SqliteStore> startOver(std::unique_ptr<SqliteStore> store, const std::string& path,
                                                  bool placeIsOurs, const std::string& why, Opened& result,
                                                  std::string& notice) {
        // Close our handle on the broken file before moving it.
        store->impl_.reset();
        store->cache_.clear();
        std::string movedTo, moveWhy;
        if (!moveAside(path, movedTo, moveWhy)) {
            notice = "saved progress at " + path + " is not a valid database (" + why + ") and " + moveWhy;
            return nullptr;
        }
        std::string again;
        if (tryOpen(path, placeIsOurs, store->impl_, store->cache_, again) != Outcome::Ok) {
            store->impl_.reset();
            store->cache_.clear();
            notice = "saved progress at " + path + " was not a valid database (" + why + "), kept as " +
                     movedTo + ", and no new one could be made: " + again;
            return nullptr;
        }
        store->base_ = store->cache_;
        result = Opened::MovedAside;
        notice = "saved progress at " + path + " was not a valid database (" + why + "); kept it as " +
                 movedTo + " and started with empty progress";
        return store;
    }

    // What the player is told when rows were set aside.
    std::string setAsideNotice() const {
        const std::size_t n = rowsSetAside;
        return "saved progress at " + path + " had " + std::to_string(n) +
               (n == 1 ? " unreadable row (" : " unreadable rows (") + firstBadRow + "); kept " +
               (n == 1 ? "it" : "them") + " aside in its table progress_set_aside and read the rest";
    }
};

std::unique_ptr<SqliteStore> SqliteStore::open(const std::string& given, std::string& notice, Opened* outcome,
                                               Place place) {
    notice.clear();
    Opened dummy;
    Opened& result = outcome ? *outcome : dummy;
    result = Opened::CannotOpen;
    std::string path;
    if (!followLinks(given, path, notice) || !makeFolderFor(path, notice)) return nullptr;
    const bool placeIsOurs = place == Place::GamesOwn;

    std::unique_ptr<SqliteStore> store(new SqliteStore());
    std::string why;
    switch (Impl::openPatiently(*store, path, placeIsOurs, why)) {
        case Outcome::Ok:
            store->base_ = store->cache_;
            if (store->impl_->rowsSetAside > 0) {
                result = Opened::RowsSetAside;
                notice = store->impl_->setAsideNotice();
            } else {
                result = Opened::AsItWas;
            }
            return store;
        case Outcome::NotOurs:
            result = Opened::NotOurs;
            notice = path + " is not a saved-progress file of this game (" + why +
                     "); left it untouched and will not use it: give --save another file";
            return nullptr;
        case Outcome::Busy:
            result = Opened::Locked;
            notice = "saved progress at " + path +
                     " stays locked by another program (is the game already running?); left it untouched: "
                     "close the other program and start again";
            return nullptr;
        case Outcome::Failed:
            notice = "cannot open saved progress at " + path + ": " + why;
            return nullptr;
        case Outcome::Corrupt:
            return Impl::startOver(std::move(store), path, placeIsOurs, why, result, notice);
    }
    return nullptr;
}

SqliteStore::~SqliteStore() = default;

void SqliteStore::setLockWait(std::chrono::milliseconds wait) {
    if (impl_ && impl_->db) sqlite3_busy_timeout(impl_->db.get(), static_cast<int>(wait.count()));
}

bool SqliteStore::writeBatch(const std::vector<StoreChange>& changes, std::optional<Rows>& now) {
    Impl& d = *impl_;
    auto stepOnce = [](sqlite3_stmt* s) {
        const int rc = sqlite3_step(s);
        sqlite3_reset(s);
        return rc;
    };
    auto failed = [&](int rc, const char* what) {
        lastError_ = isBusy(rc) ? "saved progress at " + d.path + " is locked by another program"
                                : std::string(what) + " saved progress at " + d.path + ": " + d.error();
        // Whatever failed, the transaction goes: the next frame's commit starts clean.
        if (sqlite3_get_autocommit(d.db.get()) == 0) stepOnce(d.rollback.get());
        now.reset();
        return false;
    };

    // The write lock comes first, so what is read next cannot change before the commit: another
    // copy of the game on the same file merges after this one, never in between.
    int rc = stepOnce(d.begin.get());
    if (rc != SQLITE_DONE) return failed(rc, "cannot begin writing");
    std::size_t written = 0;
    for (const StoreChange& change : changes) {
        sqlite3_bind_text(d.select.get(), 1, change.key.data(), static_cast<int>(change.key.size()),
                          SQLITE_STATIC);
        rc = sqlite3_step(d.select.get());
        const sqlite3_int64 held = rc == SQLITE_ROW ? sqlite3_column_int64(d.select.get(), 0) : 0;
        sqlite3_reset(d.select.get());
        sqlite3_clear_bindings(d.select.get());
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) return failed(rc, "cannot read");
        const auto onFile = static_cast<std::int32_t>(std::clamp<sqlite3_int64>(
            held, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
        sqlite3_bind_text(d.upsert.get(), 1, change.key.data(), static_cast<int>(change.key.size()),
                          SQLITE_STATIC);
        sqlite3_bind_int(d.upsert.get(), 2, change.onto(onFile));
        rc = stepOnce(d.upsert.get());
        sqlite3_clear_bindings(d.upsert.get());
        if (rc != SQLITE_DONE) return failed(rc, "cannot write");
        ++written;
        if (afterRowWritten) afterRowWritten(written);
    }
    // Everything as this transaction leaves it, other writers' keys too.
    now.emplace();
    std::size_t bad = 0;
    std::string why;
    if (d.readRows(*now, bad, why) != Outcome::Ok) {
        lastError_ = "cannot read back saved progress at " + d.path + ": " + why;
        if (sqlite3_get_autocommit(d.db.get()) == 0) stepOnce(d.rollback.get());
        now.reset();
        return false;
    }
    rc = stepOnce(d.commit.get());
    if (rc != SQLITE_DONE) return failed(rc, "cannot commit");
    return true;
}

}  // namespace vk

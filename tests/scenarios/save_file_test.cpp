// The --save file as a player meets it: a file that is not ours is refused before any window,
// a locked file is not played over, and progress that could not be saved makes a non-zero exit.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/run_binary.hpp"
#include "tests/support/temp_assets.hpp"

namespace {

using testing_support::readFile;
using testing_support::runVarkun;
using testing_support::sourcePath;

std::vector<std::string> headless(const std::string& save, int frames = 5) {
    std::vector<std::string> args = {"--headless"};  // first: some tests take it off again
    for (const auto& a : testing_support::testAssetArgs()) args.push_back(a);
    args.insert(args.end(), {"--scene", "components", "--frames", std::to_string(frames), "--save", save});
    return args;
}

std::vector<std::string> filesIn(const std::string& dir) {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

struct Connection {
    explicit Connection(const std::string& file) {
        sqlite3* raw = nullptr;
        sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
        db.reset(raw);
    }
    bool exec(const std::string& sql) {
        return sqlite3_exec(db.get(), sql.c_str(), nullptr, nullptr, nullptr) == 0;
    }
    struct Close {
        void operator()(sqlite3* d) const { sqlite3_close_v2(d); }
    };
    std::unique_ptr<sqlite3, Close> db;
};

TEST(SaveFile, AFileThatIsNotOursIsLeftUntouchedAndTheGameDoesNotStart) {
    testing_support::TempAssets files;
    files.write("saves/notes.txt", "shopping: yerba, bizcochos\n");
    const std::string notes = files.file("saves/notes.txt");
    // Without --headless too: the store is opened before any window would be.
    for (const bool window : {false, true}) {
        SCOPED_TRACE(window ? "window" : "headless");
        auto args = headless(notes);
        if (window) args.erase(args.begin());
        std::string log;
        EXPECT_EQ(runVarkun(args, log), 2) << log;
        EXPECT_NE(
            log.find("varkun: " + notes +
                     " is not a saved-progress file of this game (it is not an SQLite database); left it "
                     "untouched and will not use it: give --save another file"),
            std::string::npos)
            << log;
        EXPECT_EQ(readFile(notes), "shopping: yerba, bizcochos\n");
        EXPECT_EQ(filesIn(files.file("saves")), std::vector<std::string>{"notes.txt"});
    }
}

TEST(SaveFile, ALockedFileIsNotPlayedOver) {
    testing_support::TempAssets files;
    const std::string db = files.file("p.db");
    std::string log;
    ASSERT_EQ(runVarkun(headless(db), log), 0) << log;
    Connection holder(db);
    ASSERT_TRUE(
        holder.exec("PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; "
                    "INSERT INTO progress VALUES('record', 5)"));
    EXPECT_EQ(runVarkun(headless(db), log), 2) << log;
    EXPECT_NE(log.find("varkun: saved progress at " + db + " stays locked by another program"),
              std::string::npos)
        << log;
}

TEST(SaveFile, ProgressThatCouldNotBeSavedEndsTheSessionWithAnError) {
    testing_support::TempAssets files;
    files.write("in.txt", "20 press skinButton\n");
    const std::string db = files.file("p.db");
    std::string log;
    ASSERT_EQ(runVarkun(headless(db), log), 0) << log;

    auto args = headless(db, 40);
    args.insert(args.end(), {"--input", files.file("in.txt")});
    {
        // Readers still get in, so the game starts; every write waits behind the lock.
        Connection holder(db);
        ASSERT_TRUE(holder.exec("BEGIN EXCLUSIVE"));
        EXPECT_EQ(runVarkun(args, log), 1) << log;
        EXPECT_NE(log.find("varkun: could not save progress this frame (saved progress at " + db +
                           " is locked by another program); keeping the changes for the next frames"),
                  std::string::npos)
            << log;
        EXPECT_NE(log.find("varkun: this session's last progress was not saved: 1 change to saved progress "
                           "could not be written: saved progress at " +
                           db + " is locked by another program"),
                  std::string::npos)
            << log;
        holder.exec("ROLLBACK");
    }
    // Without the lock the same session saves and ends well.
    EXPECT_EQ(runVarkun(args, log), 0) << log;
    Connection reader(db);
    sqlite3_stmt* s = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(reader.db.get(), "SELECT value FROM progress WHERE key = 'skinSaved'", -1,
                                 &s, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
    EXPECT_NE(sqlite3_column_int(s, 0), 0);
    sqlite3_finalize(s);
}

namespace fs = std::filesystem;

std::map<std::string, std::int64_t> rowsOf(const std::string& file) {
    Connection c(file);
    std::map<std::string, std::int64_t> rows;
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(c.db.get(), "SELECT key, value FROM progress", -1, &s, nullptr);
    while (sqlite3_step(s) == SQLITE_ROW)
        rows[reinterpret_cast<const char*>(sqlite3_column_text(s, 0))] = sqlite3_column_int64(s, 1);
    sqlite3_finalize(s);
    return rows;
}

// Two games on one progress file at once, each playing its own runs to the end: every death and
// coin of both is kept and the record never goes back. Each seed's runs are first played alone,
// so the shared file's totals are known exactly.
TEST(SaveFile, TwoGamesOnOneFileKeepEveryRunOfBoth) {
    testing_support::TempAssets files;
    // Pattern 4 kills a runner left to itself; after each death the overlay's way out, again.
    constexpr int kRuns = 40, kRunFrames = 600;
    std::string script;
    for (int run = 0; run < kRuns; ++run) {
        const int base = run * kRunFrames;
        if (run) script += std::to_string(base) + " press GoBack\n";
        script += std::to_string(base + 5) + " key up down\n" + std::to_string(base + 6) + " key up up\n";
    }
    files.write("in.txt", script);
    auto args = [&](const std::string& save, int seed) {
        return std::vector<std::string>{"--headless",
                                        "--scene",
                                        "juego",
                                        "--pattern",
                                        "4",
                                        "--frames",
                                        std::to_string(kRuns * kRunFrames),
                                        "--seed",
                                        std::to_string(seed),
                                        "--input",
                                        files.file("in.txt"),
                                        "--save",
                                        save};
    };
    const char* totals[] = {"muertesTotales", "coinSaved", "matesDegustados"};
    std::map<std::string, std::int64_t> expected = {
        {"muertesTotales", 56}, {"coinSaved", 1234}, {"matesDegustados", 1234}, {"record", 100}};
    for (const int seed : {5, 6}) {
        const std::string alone = files.file("alone" + std::to_string(seed) + ".db");
        std::string log;
        ASSERT_EQ(runVarkun(args(alone, seed), log), 0) << log;
        const auto rows = rowsOf(alone);
        ASSERT_GE(rows.at("muertesTotales"), kRuns - 1) << "the pattern no longer kills on time";
        for (const char* key : totals) expected[key] += rows.at(key);
        expected["record"] = std::max(expected["record"], rows.at("record"));
    }
    ASSERT_GT(expected["coinSaved"], 1234) << "no run picked up a coin: the test shows nothing";

    const std::string shared = files.file("shared.db");
    {
        std::string log;
        ASSERT_EQ(runVarkun(args(shared, 1) /* makes the file */, log), 0) << log;
        Connection c(shared);
        ASSERT_TRUE(
            c.exec("DELETE FROM progress; INSERT INTO progress VALUES('muertesTotales', 56), "
                   "('coinSaved', 1234), ('matesDegustados', 1234), ('record', 100)"));
    }
    std::string logs[2];
    int codes[2] = {-1, -1};
    {
        std::thread first([&] { codes[0] = runVarkun(args(shared, 5), logs[0]); });
        std::thread second([&] { codes[1] = runVarkun(args(shared, 6), logs[1]); });
        first.join();
        second.join();
    }
    EXPECT_EQ(codes[0], 0) << logs[0];
    EXPECT_EQ(codes[1], 0) << logs[1];
    const auto rows = rowsOf(shared);
    for (const auto& [key, value] : expected) EXPECT_EQ(rows.count(key) ? rows.at(key) : 0, value) << key;
}

// A file too short to be any database: at the game's own default place it can only be ours, cut
// short (emptied by a crash), and the player cannot name another file, so it is set aside and
// the game starts afresh, saying so. A file given with --save may be anyone's: left untouched.
TEST(SaveFile, AShortFileInTheGamesOwnPlaceIsSetAsideAndTheGameStartsAfresh) {
    const std::string bytes[] = {"", "x", "SQLite format 3", std::string(71, '\0')};
    for (const auto& content : bytes) {
        SCOPED_TRACE(std::to_string(content.size()) + " bytes");
        testing_support::TempAssets files;
        files.write("data/varkun/progress.db", content);
        files.write("given.db", content);
        files.write("in.txt", "20 press skinButton\n");
        const std::string db = files.file("data/varkun/progress.db");
        auto args = headless(files.file("given.db"), 30);
        // As a player launches it: no --save, the data folder from the environment.
        args.erase(args.end() - 2, args.end());
        args.insert(args.end(), {"--input", files.file("in.txt")});
        ::setenv("XDG_DATA_HOME", files.file("data").c_str(), 1);
        std::string log;
        const int code = runVarkun(args, log);
        ::unsetenv("XDG_DATA_HOME");
        EXPECT_EQ(code, 0) << log;
        EXPECT_NE(log.find("varkun: saved progress at " + db + " was not a valid database (it is only " +
                           std::to_string(content.size()) + (content.size() == 1 ? " byte" : " bytes") +
                           " long); kept it as " + db + ".corrupt-"),
                  std::string::npos)
            << log;
        std::vector<std::string> aside;
        for (const auto& name : filesIn(files.file("data/varkun")))
            if (name.find(".corrupt-") != std::string::npos) aside.push_back(name);
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_TRUE(readFile(files.file("data/varkun/" + aside[0])) == content);
        EXPECT_EQ(rowsOf(db)["skinSaved"], 3) << "the fresh file does not keep progress";

        // Given by --save, the same bytes are somebody's: refused and left as they are.
        args = headless(files.file("given.db"));
        EXPECT_EQ(runVarkun(args, log), 2) << log;
        EXPECT_TRUE(readFile(files.file("given.db")) == content);
    }
}

// A link at the save path is followed: the progress lives where it points, and the link stays.
// One that points into a missing folder (a drive not mounted) is not followed into it: the game
// plays without saving and says so, and exit 1 once progress went unsaved.
TEST(SaveFile, ALinkAtTheSavePathIsWrittenThrough) {
    testing_support::TempAssets files;
    files.write("in.txt", "20 press skinButton\n");
    fs::create_directories(files.file("real"));
    const std::string link = files.file("link.db");
    auto args = headless(link, 30);
    args.insert(args.end(), {"--input", files.file("in.txt")});
    for (const bool dangling : {true, false}) {
        SCOPED_TRACE(dangling ? "pointing at no file yet" : "pointing at the file made");
        fs::remove(link);
        fs::create_symlink(fs::path("real") / "p.db", link);
        std::string log;
        EXPECT_EQ(runVarkun(args, log), 0) << log;
        EXPECT_TRUE(fs::is_symlink(link)) << "the link was replaced";
        EXPECT_EQ(rowsOf(files.file("real/p.db"))["skinSaved"], 3);
    }
    fs::remove(link);
    fs::create_symlink(files.file("unmounted/p.db"), link);
    std::string log;
    EXPECT_EQ(runVarkun(args, log), 1) << log;
    EXPECT_NE(log.find("varkun: cannot open saved progress at " + link + ": it is a link to " +
                       files.file("unmounted/p.db") + ", whose folder is missing"),
              std::string::npos)
        << log;
    EXPECT_FALSE(fs::exists(files.file("unmounted"))) << "a folder was made through the link";
    EXPECT_TRUE(fs::is_symlink(link));
}

}  // namespace

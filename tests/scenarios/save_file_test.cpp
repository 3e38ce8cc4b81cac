// The --save file as a player meets it: a file that is not ours is refused before any window,
// a locked file is not played over, and progress that could not be saved makes a non-zero exit.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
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

}  // namespace

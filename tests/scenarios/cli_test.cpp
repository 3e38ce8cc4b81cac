// The command line as tools use it: exit codes, asset checking, scripted input errors, dumps.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/run_binary.hpp"
#include "tests/support/temp_assets.hpp"

namespace {

using testing_support::runVarkun;
using testing_support::sourcePath;

// The test scenes over the game's own assets.
const std::string kGame = testing_support::gameAssets();
const std::string kFixture = testing_support::testLayer();

TEST(CommandLine, ExitCodesOfTheBasicOptions) {
    struct Case {
        std::vector<std::string> args;
        int code;
        const char* says;
    };
    std::vector<Case> cases = {
        {{"--help"}, 0, "usage: varkun"},
        {{"--version"}, 0, "varkun "},
        {{"--no-such-option"}, 2, "unknown option \"--no-such-option\""},
        {{"--frames", "many"}, 2, "--frames needs a whole number"},
        {{"--dump", "0:x.json"}, 2, "--dump needs F:FILE"},
        {{"--headless", "--assets", kGame, "--assets", kFixture, "--scene", "nowhere", "--frames", "1"},
         2,
         "no scene \"nowhere\""},
        {{"--check-assets", "--assets", kGame, "--assets", kFixture}, 0, "assets ok"},
    };
    for (const auto& c : cases) {
        std::string log;
        EXPECT_EQ(runVarkun(c.args, log), c.code) << c.args.front() << ": " << log;
        EXPECT_NE(log.find(c.says), std::string::npos) << c.args.front() << ": " << log;
    }
}

TEST(CommandLine, CheckAssetsReportsEveryBrokenFileWithItsPlace) {
    testing_support::TempAssets files;
    files.write("scenes/a.json", R"({"objects": [{"name": "x", "behaviours": [{"type": "Nope"}]}]})");
    files.write("scenes/b.json", "{\"objects\": [\n}");
    files.write("templates/t.json", R"({"sprite": {"picture": 5}})");
    std::string log;
    EXPECT_EQ(runVarkun({"--check-assets", "--assets", files.path()}, log), 2);
    EXPECT_NE(log.find(files.file("scenes/a.json") + ":/objects/0/behaviours/0/type: unknown behaviour"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find(files.file("scenes/b.json") + ":line 2: malformed JSON"), std::string::npos) << log;
    EXPECT_NE(log.find(files.file("templates/t.json") + ":/sprite/picture: expected a string"),
              std::string::npos)
        << log;
    // A broken folder never starts a game either.
    EXPECT_EQ(runVarkun({"--headless", "--assets", files.path(), "--scene", "a", "--frames", "1"}, log), 2);
}

TEST(CommandLine, AMalformedInputLineNamesTheFileAndLine) {
    testing_support::TempAssets files;
    files.write("in.txt", "# ok\n10 key up down\n12 key sideways down\n");
    std::string log;
    EXPECT_EQ(runVarkun({"--headless", "--assets", kGame, "--assets", kFixture, "--scene", "components",
                         "--frames", "20", "--input", files.file("in.txt"), "--save", files.file("p.db")},
                        log),
              2);
    EXPECT_NE(log.find(files.file("in.txt") + ":3"), std::string::npos) << log;
}

TEST(CommandLine, DumpListsEveryObjectWithItsFields) {
    testing_support::TempAssets files;
    std::string log;
    ASSERT_EQ(
        runVarkun({"--headless", "--assets", kGame, "--assets", kFixture, "--scene", "components", "--frames",
                   "12", "--dump", "10:" + files.file("d.json"), "--save", files.file("p.db")},
                  log),
        0)
        << log;
    auto doc = nlohmann::json::parse(testing_support::readFile(files.file("d.json")));
    EXPECT_EQ(doc["frame"], 10);
    EXPECT_EQ(doc["scene"], "components");
    bool sawHolder = false;
    for (const auto& o : doc["objects"]) {
        for (const char* key : {"id", "name", "tag", "active", "x", "y", "behaviours"})
            EXPECT_TRUE(o.contains(key)) << key;
        if (o["name"] == "GlobalInfo") {
            sawHolder = true;
            EXPECT_EQ(o["behaviours"][0]["type"], "GlobalInfoController");
            EXPECT_EQ(o["behaviours"][0]["fields"]["skinSelected"], 0);
        }
    }
    EXPECT_TRUE(sawHolder);
}

}  // namespace

namespace {

TEST(CommandLine, ABrokenProgressFileIsKeptAsideAndThePlayerIsTold) {
    testing_support::TempAssets files;
    // Our mark where the file header keeps it, and nothing of a database after it.
    files.write("p.db", std::string(68, '#') + "VKPR these bytes are no database");
    std::string log;
    ASSERT_EQ(runVarkun({"--headless", "--assets", kGame, "--assets", kFixture, "--scene", "components",
                         "--frames", "5", "--save", files.file("p.db"), "--trace", files.file("t.jsonl")},
                        log),
              0)
        << log;
    EXPECT_NE(log.find("kept it as " + files.file("p.db") + ".corrupt-"), std::string::npos) << log;
    bool kept = false;
    for (const auto& entry : std::filesystem::directory_iterator(files.path())) {
        if (entry.path().filename().string().rfind("p.db.corrupt-", 0) == 0)
            kept = testing_support::readFile(entry.path().string()) ==
                   std::string(68, '#') + "VKPR these bytes are no database";
    }
    EXPECT_TRUE(kept);
    bool shown = false;
    for (const auto& e : testing_support::readTrace(files.file("t.jsonl")))
        shown = shown || (e["ev"] == "text" && e["obj"] == "progress notice");
    EXPECT_TRUE(shown);
}

}  // namespace

namespace {

TEST(CommandLine, ARecordingReplaysToTheSameTrace) {
    testing_support::TempAssets files;
    files.write("in.txt", "20 press skinButton\n40 touch 3 began 960 488\n42 touch 3 ended 960 488\n");
    auto run = [&](const std::string& input, const std::string& tag, bool record) {
        std::vector<std::string> args = {"--headless",
                                         "--assets",
                                         kGame,
                                         "--assets",
                                         kFixture,
                                         "--scene",
                                         "components",
                                         "--frames",
                                         "60",
                                         "--seed",
                                         "9",
                                         "--save",
                                         files.file(tag + ".db"),
                                         "--input",
                                         input,
                                         "--trace",
                                         files.file(tag + ".jsonl")};
        if (record) args.insert(args.end(), {"--record", files.file("rec.txt")});
        std::string log;
        EXPECT_EQ(runVarkun(args, log), 0) << log;
        return testing_support::readFile(files.file(tag + ".jsonl"));
    };
    std::string first = run(files.file("in.txt"), "a", true);
    std::string again = run(files.file("rec.txt"), "b", false);
    EXPECT_NE(first.find("SelectSkin"), std::string::npos);
    EXPECT_EQ(first, again);
}

}  // namespace

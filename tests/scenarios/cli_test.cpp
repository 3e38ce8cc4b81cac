// The command line as tools use it: exit codes, asset checking, scripted input errors, dumps,
// and outputs that cannot be written.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/run_binary.hpp"
#include "tests/support/temp_assets.hpp"

namespace {

using testing_support::runVarkun;
using testing_support::sourcePath;

// The test scenes over the game's own assets.
const std::string kGame = testing_support::gameAssets();
const std::string kFixture = testing_support::testLayer();

// Exit code 0 goes with help, version, a short run and a passing asset check; 2 goes with options
// the program refuses and with a scene it cannot find. Each row pairs the code with a fragment of
// the log, so a run that fails for some other reason with the same code still shows up.
TEST(CommandLine, ExitCodesOfTheBasicOptions) {
    struct Case {
        std::vector<std::string> args;
        int code;
        const char* says;
    };
    // Gives the one row that plays a scene a progress file of its own, so the test neither reads
    // nor changes progress kept elsewhere.
    testing_support::TempAssets scratch;
    // The --pattern rows sit on both edges of the range 1 to 100: 0 and 101 are refused and 100
    // plays. A bare --pattern at the end of the line has a message of its own, apart from the one
    // for a bad number.
    std::vector<Case> cases = {
        {{"--help"}, 0, "usage: varkun"},
        {{"--version"}, 0, "varkun "},
        {{"--no-such-option"}, 2, "unknown option \"--no-such-option\""},
        {{"--frames", "many"}, 2, "--frames needs a whole number"},
        {{"--dump", "0:x.json"}, 2, "--dump needs F:FILE"},
        {{"--pattern", "0"}, 2, "--pattern needs a whole number from 1 to 100, not \"0\""},
        {{"--pattern", "101"}, 2, "--pattern needs a whole number from 1 to 100, not \"101\""},
        {{"--pattern", "x"}, 2, "--pattern needs a whole number from 1 to 100, not \"x\""},
        {{"--pattern"}, 2, "--pattern needs a value"},
        {{"--headless", "--assets", kGame, "--assets", kFixture, "--scene", "components", "--frames", "1",
          "--save", scratch.file("p.db"), "--pattern", "100"},
         0,
         ""},
        {{"--headless", "--assets", kGame, "--assets", kFixture, "--scene", "nowhere", "--frames", "1"},
         2,
         "no scene \"nowhere\""},
        {{"--check-assets", "--assets", kGame, "--assets", kFixture}, 0, "assets ok"},
    };
    // EXPECT rather than ASSERT, so one wrong option does not hide the results of the rows after
    // it. The first argument labels a failure, which is why the log is printed too: several rows
    // begin with --pattern or --headless.
    for (const auto& c : cases) {
        std::string log;
        EXPECT_EQ(runVarkun(c.args, log), c.code) << c.args.front() << ": " << log;
        EXPECT_NE(log.find(c.says), std::string::npos) << c.args.front() << ": " << log;
    }
}

// Three files are broken in three ways and checked in one run, so a checker that stops at the
// first error fails here. The place is a JSON pointer when the file parses but its content is
// wrong, and a line number when it does not parse at all.
TEST(CommandLine, CheckAssetsReportsEveryBrokenFileWithItsPlace) {
    testing_support::TempAssets files;
    files.write("scenes/a.json", R"({"objects": [{"name": "x", "behaviours": [{"type": "Nope"}]}]})");
    files.write("scenes/b.json", "{\"objects\": [\n}");
    // Valid JSON with a number where a string belongs: this is caught by the check of types, not
    // by the parser.
    files.write("templates/t.json", R"({"sprite": {"picture": 5}})");
    std::string log;
    EXPECT_EQ(runVarkun({"--check-assets", "--assets", files.path()}, log), 2);
    // The pointer counts from zero: /objects/0/behaviours/0/type is the type of the first
    // behaviour of the first object, the \"Nope\" written above.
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
    // The bad line is the third. The comment on the first line counts as well, so a reader that
    // numbers only the actions would say 2 and fail the check for \":3\".
    files.write("in.txt", "# ok\n10 key up down\n12 key sideways down\n");
    std::string log;
    EXPECT_EQ(runVarkun({"--headless", "--assets", kGame, "--assets", kFixture, "--scene", "components",
                         "--frames", "20", "--input", files.file("in.txt"), "--save", files.file("p.db")},
                        log),
              2);
    EXPECT_NE(log.find(files.file("in.txt") + ":3"), std::string::npos) << log;
}

// The dump is asked for at frame 10 of a 12-frame run, so it must show the state in mid-session
// and not the one at the end.
TEST(CommandLine, DumpListsEveryObjectWithItsFields) {
    testing_support::TempAssets files;
    std::string log;
    // ASSERT, since everything below reads the file this run leaves; after a failed run there
    // would be nothing to parse.
    ASSERT_EQ(
        runVarkun({"--headless", "--assets", kGame, "--assets", kFixture, "--scene", "components", "--frames",
                   "12", "--dump", "10:" + files.file("d.json"), "--save", files.file("p.db")},
                  log),
        0)
        << log;
    auto doc = nlohmann::json::parse(testing_support::readFile(files.file("d.json")));
    EXPECT_EQ(doc["frame"], 10);
    EXPECT_EQ(doc["scene"], "components");
    // The checks on GlobalInfo sit inside a condition, so they would pass unnoticed if the object
    // were not in the dump. This flag turns its absence into a failure.
    bool sawHolder = false;
    for (const auto& o : doc["objects"]) {
        for (const char* key : {"id", "name", "tag", "active", "x", "y", "behaviours"})
            EXPECT_TRUE(o.contains(key)) << key;
        if (o["name"] == "GlobalInfo") {
            sawHolder = true;
            EXPECT_EQ(o["behaviours"][0]["type"], "GlobalInfoController");
            // Reads the fields through behaviours[0], so the controller has to stay the first
            // behaviour of that object for this check to hold.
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
    // The expected code is 0: a damaged progress file must not stop the game from playing. The
    // player learns of it in two ways, both checked below: a line in the log and a text on the
    // screen.
    ASSERT_EQ(runVarkun({"--headless", "--assets", kGame, "--assets", kFixture, "--scene", "components",
                         "--frames", "5", "--save", files.file("p.db"), "--trace", files.file("t.jsonl")},
                        log),
              0)
        << log;
    EXPECT_NE(log.find("kept it as " + files.file("p.db") + ".corrupt-"), std::string::npos) << log;
    bool kept = false;
    // What follows \".corrupt-\" in the name is left open, so the file is found by its prefix. Its
    // bytes must equal those written above, which shows that the damaged file was set aside
    // unchanged and not rewritten.
    for (const auto& entry : std::filesystem::directory_iterator(files.path())) {
        if (entry.path().filename().string().rfind("p.db.corrupt-", 0) == 0)
            kept = testing_support::readFile(entry.path().string()) ==
                   std::string(68, '#') + "VKPR these bytes are no database";
    }
    EXPECT_TRUE(kept);
    // Stays true once one trace event matches: a \"text\" event whose object is \"progress
    // notice\". Where in the trace it comes is not checked.
    bool shown = false;
    for (const auto& e : testing_support::readTrace(files.file("t.jsonl")))
        shown = shown || (e["ev"] == "text" && e["obj"] == "progress notice");
    EXPECT_TRUE(shown);
}

}  // namespace

namespace {

// A session played from a script and recorded, then played again from its recording, must trace
// the same bytes: input is applied on the same frames in the same order, and nothing else (time,
// addresses, the order of a hash) reaches the game.
struct ReplayCase {
    // Becomes part of the test's name, where googletest takes only letters, digits and
    // underscores.
    const char* name;
    std::string scene;
    int frames;
    // Added at the end of the command line for both the first run and the replay, because a
    // recording is replayed here under the same options.
    std::vector<std::string> extra;  // more options, such as a fixed pattern
    std::string input;
    std::vector<std::string> traced;  // what the session must have done, as trace fragments
};

// googletest finds this by overload when it prints a parameter. Without it a failure would show
// the raw bytes of the struct.
void PrintTo(const ReplayCase& c, std::ostream* os) {
    *os << c.name;
}

// The run scene, densely played: keys and touches every few frames while the character runs,
// a death to a pattern that kills a runner on the ground, the way out, the title's gallery button,
// touches in the gallery and its way back.
std::string denseRunInput() {
    // Pairs of frame and action, grouped by what they exercise and not yet in final order; the
    // sort below merges in the leaning keys. The frames matter: the Replay case expects scene
    // changes at 600 and 740, exactly where \"press GoBack\" and \"press back\" stand here.
    std::vector<std::pair<int, std::string>> lines = {
        {1, "screen 1280 720"},
        {5, "key up down"},
        {6, "key up up"},
        // a jump by touch on the right half, moved while held, then a second jump by key
        {30, "touch 2 began 1100 300"},
        {31, "touch 2 moved 1110 310"},
        {32, "touch 2 stationary 1110 310"},
        {33, "touch 2 ended 1110 310"},
        {34, "key up down"},
        {35, "key up up"},
        // a slide by touch on the left half, then by key, and a finger canceled
        {90, "touch 3 began 150 500"},
        {92, "touch 3 moved 160 520"},
        {95, "touch 3 stationary 160 520"},
        {99, "touch 3 ended 160 520"},
        {120, "key down down"},
        {123, "key down up"},
        {130, "touch 4 began 640 100"},
        {131, "touch 4 canceled 640 100"},
        // dead: a touch on the overlay, a new screen size, then the way out
        {420, "touch 5 began 640 360"},
        {421, "touch 5 ended 640 360"},
        {450, "screen 960 540"},
        {600, "press GoBack"},
        // the title again: the gallery, a touch and a key there, back, and a new start
        {620, "press button2"},
        {700, "touch 6 began 900 300"},
        {702, "touch 6 ended 900 300"},
        {705, "key right down"},
        {706, "key right up"},
        {740, "press back"},
        {760, "key up down"},
        {761, "key up up"},
        {770, "touch 7 began 800 250"},
        {772, "touch 7 ended 800 250"}};
    // leaning left and right in turn all through the run
    for (int f = 8; f < 160; f += 4) {
        // Alternates with each step of 4 frames: f = 8 gives 2, even, so right; f = 12 gives 3,
        // odd, so left. The last step is f = 156, which leans left.
        const std::string key = (f / 4) % 2 ? "left" : "right";
        lines.push_back({f, "key " + key + " down"});
        // Released two frames after the press and two before the next one, so left and right are
        // never held together by this loop.
        lines.push_back({f + 2, "key " + key + " up"});
    }
    // Must be stable, because actions on the same frame keep the order in which they were added.
    // At frame 32 the \"stationary\" touch comes before \"key right down\"; an unstable sort could
    // swap them and change the script from one library to another.
    std::stable_sort(lines.begin(), lines.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string out;
    // One action per line with its frame in front, such as \"32 touch 2 stationary 1110 310\".
    for (const auto& [frame, action] : lines) out += std::to_string(frame) + " " + action + "\n";
    return out;
}

class Replay : public testing::TestWithParam<ReplayCase> {};

// Plays the script once as \"a\", then plays the recording of \"a\" as \"b\", and compares what
// the two left behind. Both runs are separate processes, so nothing in memory carries over from
// one to the other.
TEST_P(Replay, ARecordingReplaysToTheSameTrace) {
    const ReplayCase& c = GetParam();
    testing_support::TempAssets files;
    files.write("in.txt", c.input);
    // The tag gives each run its own progress, trace and recording. With a shared progress file
    // the second run would start from what the first one saved, such as a death already counted,
    // and the traces would part for that reason alone.
    auto run = [&](const std::string& input, const std::string& tag) {
        // The seed is the same fixed number in both runs, so a difference in the traces cannot
        // come from a different choice of seed.
        std::vector<std::string> args = {"--headless",
                                         "--assets",
                                         kGame,
                                         "--assets",
                                         kFixture,
                                         "--scene",
                                         c.scene,
                                         "--frames",
                                         std::to_string(c.frames),
                                         "--seed",
                                         "9",
                                         "--save",
                                         files.file(tag + ".db"),
                                         "--input",
                                         input,
                                         "--trace",
                                         files.file(tag + ".jsonl"),
                                         "--record",
                                         files.file(tag + ".rec")};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        std::string log;
        // EXPECT, because the ASSERT macros return without a value and cannot be used in a lambda
        // that returns a string.
        EXPECT_EQ(runVarkun(args, log), 0) << log;
        return testing_support::readFile(files.file(tag + ".jsonl"));
    };
    const std::string first = run(files.file("in.txt"), "a");
    const std::string again = run(files.file("a.rec"), "b");
    // Two traces of a session where nothing happened would also be equal. These fragments prove
    // that the first run really did what the case is about.
    for (const auto& fragment : c.traced) EXPECT_NE(first.find(fragment), std::string::npos) << fragment;
    EXPECT_EQ(first.size(), again.size());
    // Compared inside EXPECT_TRUE so that a failure names the first differing byte instead of
    // printing two whole traces. The form of mismatch that takes both ends copes with traces of
    // different lengths.
    EXPECT_TRUE(first == again)
        << "the traces part at byte "
        << std::mismatch(first.begin(), first.end(), again.begin(), again.end()).first - first.begin();
    // The two recordings are compared with each other, not with in.txt, so the recorder may write
    // an action differently from the script as long as it does so the same way again.
    EXPECT_EQ(testing_support::readFile(files.file("a.rec")), testing_support::readFile(files.file("b.rec")))
        << "a replay records its own input again";
}

// The second case runs 800 frames, past the last scripted action at 772, so the whole script is
// played. Its fragments follow the run in order: second jump, slide, death, the saved death count,
// the way out at frame 600, the gallery, and the return at 740.
INSTANTIATE_TEST_SUITE_P(
    Sessions, Replay,
    testing::Values(ReplayCase{"AButtonAndATouch",
                               "components",
                               60,
                               {},
                               "20 press skinButton\n40 touch 3 began 960 488\n42 touch 3 ended 960 488\n",
                               {"SelectSkin"}},
                    ReplayCase{
                        "ARunItsDeathAndTheMenus",
                        "juego",
                        800,
                        {"--pattern", "4"},
                        denseRunInput(),
                        {R"("state":"VarkunJump2")", R"("state":"VarkunSlide")", R"("state":"VarkunDie")",
                         R"("key":"muertesTotales","value":1)", R"({"f":600,"scene":"juego","ev":"scene")",
                         R"("ev":"scene","name":"vorla")", R"({"f":740,"scene":"juego","ev":"scene")"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// --- Bad command lines and outputs that cannot be written: one line each, and the exit code ---

namespace {

namespace fs = std::filesystem;

// Every line the game said about itself ("varkun: ..."), without the prefix.
std::vector<std::string> varkunLines(const std::string& log) {
    // Drops everything else in the log, such as output from libraries, so that tests can compare
    // the whole list of messages. From \"varkun: a\", \"noise\", \"varkun: b\" it gives \"a\" and
    // \"b\"; 8 is the length of the prefix.
    std::vector<std::string> out;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("varkun: ", 0) == 0) out.push_back(line.substr(8));
    return out;
}

// Takes the text by value and returns the changed copy, so the case tables stay as they are.
// Replaces every \"{dir}\", 5 characters long, searching from the start each time; the folder's
// own path must therefore not contain \"{dir}\", or the loop would not end.
std::string withDir(std::string text, const std::string& dir) {
    for (std::size_t at; (at = text.find("{dir}")) != std::string::npos;) text.replace(at, 5, dir);
    return text;
}

struct LaunchCase {
    const char* name;
    // The scratch folder has a new path in each test, so a table built beforehand can only hold
    // the mark; withDir puts the real path in here and in the expected messages.
    std::vector<std::string> args;  // after a headless run of the fixture; "{dir}" is a scratch folder
    int code;
    std::vector<std::string> says;  // every "varkun: " line, in order
    // When null, no in.txt is written, and a case that names {dir}/in.txt as its input needs to
    // set it.
    const char* script = nullptr;   // written to {dir}/in.txt
};

void PrintTo(const LaunchCase& c, std::ostream* os) {
    *os << c.name;
}

class Launch : public testing::TestWithParam<LaunchCase> {};

// Builds one command line from a fixed valid start and the case's own arguments, then compares the
// complete list of \"varkun: \" lines. A message too many fails as surely as a missing or
// misworded one.
TEST_P(Launch, SaysWhatIsWrongInOneLineWithTheExitCode) {
    const LaunchCase& c = GetParam();
    testing_support::TempAssets files;
    // Gives the cases a real folder at {dir}/folder, to be named where a file is expected.
    fs::create_directories(files.file("folder"));
    if (c.script) files.write("in.txt", c.script);
    std::vector<std::string> args = {"--headless", "--assets",   kGame,    "--assets",        kFixture,
                                     "--scene",    "components", "--save", files.file("p.db")};
    // Goes after the fixed arguments, which already hold a --save. The case save_is_a_folder gives
    // a second one and expects the message to be about that later value.
    for (const auto& a : c.args) args.push_back(withDir(a, files.path()));
    std::string log;
    EXPECT_EQ(runVarkun(args, log), c.code) << log;
    std::vector<std::string> expected;
    for (const auto& s : c.says) expected.push_back(withDir(s, files.path()));
    EXPECT_EQ(varkunLines(log), expected) << log;
}

// Every case here ends with 2. Those without --frames rely on the option being refused, since a
// headless game with no frame limit plays on until something stops it. The script cases probe the
// limits: 1e30 is a number but beyond 100000 pixels, \"inf\" is not taken as a number, and a side
// of 9999999 is over 32768.
const LaunchCase kBadCommandLines[] = {
    {"empty_save", {"--save", ""}, 2, {"--save needs a value, not \"\""}},
    {"empty_assets", {"--assets", ""}, 2, {"--assets needs a value, not \"\""}},
    {"empty_trace", {"--trace", ""}, 2, {"--trace needs a value, not \"\""}},
    {"empty_scene", {"--scene", ""}, 2, {"--scene needs a value, not \"\""}},
    {"empty_input", {"--input", ""}, 2, {"--input needs a value, not \"\""}},
    {"empty_record", {"--record", ""}, 2, {"--record needs a value, not \"\""}},
    {"dump_without_a_file", {"--dump", "3:"}, 2, {"--dump needs a file name after \"3:\""}},
    {"screenshot_without_a_file", {"--screenshot", "3:"}, 2, {"--screenshot needs a file name after \"3:\""}},
    {"dump_without_a_frame",
     {"--dump", "x.json"},
     2,
     {"--dump needs F:FILE with F a frame of 1 or more, not \"x.json\""}},
    {"input_is_a_folder",
     {"--frames", "5", "--input", "{dir}/folder"},
     2,
     {"{dir}/folder: cannot read the input script: it is a folder"}},
    {"input_is_missing",
     {"--frames", "5", "--input", "{dir}/none.txt"},
     2,
     {"{dir}/none.txt: cannot read the input script: No such file or directory"}},
    {"trace_is_a_folder",
     {"--frames", "5", "--trace", "{dir}/folder"},
     2,
     {"--trace {dir}/folder is a folder; give a file's path"}},
    {"record_is_a_folder",
     {"--frames", "5", "--record", "{dir}/folder"},
     2,
     {"--record {dir}/folder is a folder; give a file's path"}},
    {"save_is_a_folder",
     {"--frames", "5", "--save", "{dir}/folder"},
     2,
     {"--save {dir}/folder is a folder; give a file's path"}},
    // A read error is not the end of the file: the script would play as empty.
    {"input_cannot_be_read",
     {"--frames", "5", "--input", "/proc/self/mem"},
     2,
     {"/proc/self/mem: cannot read the input script: Input/output error"}},
    {"touch_far_off_any_screen",
     {"--frames", "5", "--input", "{dir}/in.txt"},
     2,
     {"{dir}/in.txt:2: the touch's Y '1e30' is far off any screen (at most 100000 pixels either way)"},
     "1 touch 1 began 10 20\n2 touch 1 moved 10 1e30\n"},
    {"touch_at_infinity",
     {"--frames", "5", "--input", "{dir}/in.txt"},
     2,
     {"{dir}/in.txt:1: the touch's X must be a number, got 'inf'"},
     "1 touch 1 began inf 20\n"},
    {"screen_larger_than_any",
     {"--frames", "5", "--input", "{dir}/in.txt"},
     2,
     {"{dir}/in.txt:1: the screen size '1280' '9999999' is larger than any screen (at most 32768 pixels a "
      "side)"},
     "1 screen 1280 9999999\n"},
};

INSTANTIATE_TEST_SUITE_P(BadCommandLines, Launch, testing::ValuesIn(kBadCommandLines),
                         [](const auto& info) { return std::string(info.param.name); });

// The code tells two kinds of failure apart: a dump, screenshot or trace that could not be written
// gives 1, while a frame after the last one, or a recording that cannot be written, gives 2. Frame
// 6 of a 5-frame run is the nearest frame that must be refused. /dev/full is the Linux device that
// can be opened but fails each write as a full disk would.
const LaunchCase kOutputFailures[] = {
    {"dump_after_the_last_frame",
     {"--frames", "5", "--dump", "9:{dir}/d.json"},
     2,
     {"--dump frame 9 comes after the last frame (--frames 5)"}},
    {"screenshot_after_the_last_frame",
     {"--frames", "5", "--screenshot", "6:{dir}/s.png"},
     2,
     {"--screenshot frame 6 comes after the last frame (--frames 5)"}},
    {"dump_into_a_missing_folder",
     {"--frames", "5", "--dump", "3:{dir}/missing/d.json"},
     1,
     {"the dump could not be written: {dir}/missing/d.json: No such file or directory"}},
    {"screenshot_into_a_missing_folder",
     {"--frames", "5", "--screenshot", "3:{dir}/missing/s.png"},
     1,
     {"the screenshot could not be written: cannot write {dir}/missing/s.png: No such file or directory"}},
    {"trace_on_a_full_disk",
     {"--frames", "5", "--trace", "/dev/full"},
     1,
     {"the trace could not be written: /dev/full: No space left on device"}},
    {"recording_on_a_full_disk",
     {"--frames", "5", "--record", "/dev/full"},
     2,
     {"cannot write the recording /dev/full: No space left on device"}},
    // With no frame limit the run only ends because the trace failed, before the dump's frame.
    {"trace_fails_before_the_dump",
     {"--trace", "/dev/full", "--dump", "50:{dir}/d.json"},
     1,
     {"the dump was not written: the session ended at frame 1, before frame 50",
      "the trace could not be written: /dev/full: No space left on device"}},
};

// Runs the same Launch test over a second table; the different prefix keeps its test names apart
// from those of BadCommandLines.
INSTANTIATE_TEST_SUITE_P(OutputFailures, Launch, testing::ValuesIn(kOutputFailures),
                         [](const auto& info) { return std::string(info.param.name); });

std::vector<std::string> filesIn(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    // A directory iterator gives its entries in no set order, so the names are sorted to let two
    // listings be compared. Only the folder itself is listed, not what lies in its subfolders.
    std::sort(names.begin(), names.end());
    return names;
}

// A folder nobody may write into, even root (through the immutable flag); undone on scope exit.
class ReadOnlyFolder {
public:
    // Tries the plain way first: take away write permission and ask the system whether writing is
    // still allowed. For root it is, since permission bits do not bind root, and only then is the
    // immutable flag tried. That can fail too, on a file system without such flags or without the
    // needed capability, and then ok() stays false.
    explicit ReadOnlyFolder(const std::string& path) : path_(path) {
        fs::permissions(path_, fs::perms::owner_read | fs::perms::owner_exec);
        if (::access(path_.c_str(), W_OK) != 0) {
            ok_ = true;
            return;
        }
        const int fd = ::open(path_.c_str(), O_RDONLY | O_DIRECTORY);
        int flags = 0;
        // The flags are read before they are set because the second call replaces them all; adding
        // one bit to what was read keeps the others.
        if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags |= FS_IMMUTABLE_FL;
            // One result goes to both members: ok_ tells the caller the folder is locked,
            // immutable_ tells the destructor there is a flag to take off.
            immutable_ = ok_ = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        if (fd >= 0) ::close(fd);
    }
    // The flag has to go before the permissions, because the mode of an immutable folder cannot be
    // changed. Afterwards the owner has full rights again, so the folder can be emptied and
    // removed; the mode it had before is not remembered.
    ~ReadOnlyFolder() {
        if (immutable_) {
            const int fd = ::open(path_.c_str(), O_RDONLY | O_DIRECTORY);
            int flags = 0;
            if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
                // Clears only the immutable bit and leaves the folder's other flags as they were
                // read.
                flags &= ~FS_IMMUTABLE_FL;
                ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
            }
            if (fd >= 0) ::close(fd);
        }
        fs::permissions(path_, fs::perms::owner_all);
    }
    // False means the folder may still be writable, so a test that needs it locked has to check
    // this first and skip.
    bool ok() const { return ok_; }

private:
    std::string path_;
    // immutable_ is true only when this object set the flag itself. When taking away the
    // permissions was enough, the destructor leaves the flags alone.
    bool ok_ = false, immutable_ = false;
};

TEST(CommandLine, OutputsReplaceAFileWholeOrLeaveItAsItWas) {
    testing_support::TempAssets files;
    // The outputs go in a subfolder so that it can be locked while p.db, one level up, stays
    // writable. Otherwise the progress would fail as well and add lines of its own to the log.
    files.write("out/shot.png", "an older picture");
    // A name near the file system's limit still leaves room for the temporary file's.
    const std::string dumpName = std::string(240, 'd') + ".json";
    // The name is 240 + 5 = 245 bytes long. With the usual Linux limit of 255 that leaves 10 for
    // whatever a temporary file adds to it.
    files.write("out/" + dumpName, "an older dump");
    const std::string shot = files.file("out/shot.png"), dump = files.file("out/" + dumpName);
    // The same command serves for the locked and the writable folder, so the two results differ
    // only through the lock.
    auto run = [&](std::string& log) {
        return runVarkun(
            {"--headless", "--assets", kGame, "--assets", kFixture, "--scene", "components", "--frames", "3",
             "--save", files.file("p.db"), "--screenshot", "2:" + shot, "--dump", "2:" + dump},
            log);
    };
    std::string log;
    {
        // Lives until the end of this block, which makes the folder writable again for the second
        // run. The destructor also runs when the test is skipped or an ASSERT returns early.
        ReadOnlyFolder readOnly(files.file("out"));
        if (!readOnly.ok()) GTEST_SKIP() << "cannot make a folder read-only here";
        EXPECT_EQ(run(log), 1) << log;
        const auto lines = varkunLines(log);
        // ASSERT, because the next lines index both entries. The dump is reported before the
        // screenshot, although the screenshot comes first on the command line.
        ASSERT_EQ(lines.size(), 2u) << log;
        // Compares only the start of the line. The system's reason after the path is left open, as
        // a folder locked by its permissions and one locked by the flag need not give the same
        // one.
        EXPECT_EQ(lines[0].rfind("the dump could not be written: " + dump + ": ", 0), 0u) << lines[0];
        EXPECT_EQ(lines[1].rfind("the screenshot could not be written: cannot write " + shot + ": ", 0), 0u)
            << lines[1];
        EXPECT_EQ(testing_support::readFile(shot), "an older picture");
        EXPECT_EQ(testing_support::readFile(dump), "an older dump");
        // No third name may appear: a temporary file left behind by the failed attempt would show
        // up here.
        EXPECT_EQ(filesIn(files.file("out")), (std::vector<std::string>{dumpName, "shot.png"}));
    }
    // Writable again: both are replaced whole, and nothing else is left beside them.
    ASSERT_EQ(run(log), 0) << log;
    // A PNG file starts with one byte that is not text, followed by the letters PNG, hence the
    // three characters from position 1.
    EXPECT_EQ(testing_support::readFile(shot).substr(1, 3), "PNG");
    EXPECT_EQ(nlohmann::json::parse(testing_support::readFile(dump))["frame"], 2);
    EXPECT_EQ(filesIn(files.file("out")), (std::vector<std::string>{dumpName, "shot.png"}));
}

// SIGKILL gives the game no chance to flush or close anything, so whatever the file holds
// afterwards had already been handed to the system while the game ran.
TEST(CommandLine, AKilledGameLeavesTheTraceOfEveryFinishedFrame) {
    testing_support::TempAssets files;
    const std::string trace = files.file("t.jsonl");
    // No frame limit: the game runs until it is killed.
    const std::string cmd = "'" + testing_support::varkunBinary() + "' --headless --assets '" + kGame +
                            "' --assets '" + kFixture + "' --scene components --save '" + files.file("p.db") +
                            "' --trace '" + trace + "' >/dev/null 2>&1 & echo $!";
    // The shell starts the game in the background and prints its process id, the only thing to
    // come through this pipe. The game's own output goes to /dev/null; if it kept the pipe open,
    // reading to the end of it would wait for the game.
    FILE* p = ::popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    long pid = 0;
    ASSERT_EQ(std::fscanf(p, "%ld", &pid), 1);
    ::pclose(p);
    // The first frame's lines reach the file while the game still runs.
    std::string text;
    // Waits for the first complete line, at most 600 times 50 ms, or 30 seconds. A slow machine
    // gets its time, and a game that writes nothing until it ends makes the test fail instead of
    // hang.
    for (int i = 0; i < 600 && text.find('\n') == std::string::npos; ++i) {
        ::usleep(50 * 1000);
        text = testing_support::readFile(trace);
    }
    ::kill(static_cast<pid_t>(pid), SIGKILL);
    ::waitpid(static_cast<pid_t>(pid), nullptr, 0);
    // Read again, since the game may have written more between the last look and the kill.
    text = testing_support::readFile(trace);
    // ASSERT, because back() on an empty string is undefined.
    ASSERT_FALSE(text.empty()) << "nothing of the trace reached the file before the kill";
    // The last byte is a line end, so the trace was not cut in the middle of an event.
    EXPECT_EQ(text.back(), '\n');
    const auto events = testing_support::readTrace(trace);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front()["ev"], "scene");
}

// An output pointed at the progress, at the script being played or at another output would
// destroy it: a usage error before anything is written, however the path names the file.
TEST(CommandLine, AnOutputOverTheProgressTheInputOrAnotherOutputIsAUsageError) {
    // In the expected messages the option stands as it was typed, while the file it would destroy
    // is named by its own path: link.db, hard.db and folder/../p.db are all reported as p.db. When
    // two outputs clash, both are shown as typed, since neither came first.
    const struct {
        const char* what;
        std::vector<std::string> args;  // after --save {dir}/p.db; "{dir}" is the scratch folder
        std::string says;
    } cases[] = {
        {"trace over the progress",
         {"--trace", "{dir}/p.db"},
         "--trace {dir}/p.db would write over the saved progress {dir}/p.db; give it another file"},
        {"recording over the progress",
         {"--record", "{dir}/p.db"},
         "--record {dir}/p.db would write over the saved progress {dir}/p.db; give it another file"},
        {"dump over the progress",
         {"--dump", "2:{dir}/p.db"},
         "--dump 2:{dir}/p.db would write over the saved progress {dir}/p.db; give it another file"},
        {"screenshot over the progress",
         {"--screenshot", "2:{dir}/p.db"},
         "--screenshot 2:{dir}/p.db would write over the saved progress {dir}/p.db; give it another file"},
        {"trace over the progress's log",
         {"--trace", "{dir}/p.db-wal"},
         "--trace {dir}/p.db-wal would write over the saved progress {dir}/p.db-wal; give it another file"},
        {"another spelling of the progress",
         {"--dump", "2:{dir}/folder/../p.db"},
         "--dump 2:{dir}/folder/../p.db would write over the saved progress {dir}/p.db; give it another "
         "file"},
        {"a link to the progress",
         {"--trace", "{dir}/link.db"},
         "--trace {dir}/link.db would write over the saved progress {dir}/p.db; give it another file"},
        {"a hard link to the progress",
         {"--screenshot", "3:{dir}/hard.db"},
         "--screenshot 3:{dir}/hard.db would write over the saved progress {dir}/p.db; give it another file"},
        {"a recording over the script it plays",
         {"--input", "{dir}/in.txt", "--record", "{dir}/in.txt"},
         "--record {dir}/in.txt would write over the input script {dir}/in.txt; give it another file"},
        {"a dump and a screenshot in one file",
         {"--dump", "2:{dir}/out", "--screenshot", "3:{dir}/out"},
         "--dump 2:{dir}/out and --screenshot 3:{dir}/out name the same file; give each its own"},
        {"two dumps in one file",
         {"--dump", "2:{dir}/out", "--dump", "3:{dir}/out"},
         "--dump 2:{dir}/out and --dump 3:{dir}/out name the same file; give each its own"},
        {"a trace and a recording through a link to a file not made yet",
         {"--trace", "{dir}/out", "--record", "{dir}/out-link"},
         "--trace {dir}/out and --record {dir}/out-link name the same file; give each its own"},
    };
    // Each case gets a fresh folder, so a file damaged by one cannot make the next one fail.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::TempAssets files;
        fs::create_directories(files.file("folder"));
        files.write("in.txt", "20 press skinButton\n");
        const std::string db = files.file("p.db");
        std::vector<std::string> args = {
            "--headless", "--assets", kGame,      "--assets", kFixture,  "--scene",           "components",
            "--save",     db,         "--frames", "5",        "--input", files.file("in.txt")};
        std::string log;
        // This first run must succeed: it makes the progress file that the links point to and
        // whose bytes are compared later. It also proves the base command line is valid, so the
        // refusal that follows comes from the case's own options.
        ASSERT_EQ(runVarkun(args, log), 0) << log;
        fs::create_symlink(db, files.file("link.db"));
        // A hard link needs an existing file, so this can only come after the run above. It has no
        // target path to follow: the two names can only be matched by the file they share.
        fs::create_hard_link(db, files.file("hard.db"));
        // Points to a file that does not exist yet, so the clash between out and out-link has to
        // be found without there being a file to compare.
        fs::create_symlink(files.file("out"), files.file("out-link"));
        const std::string saved = testing_support::readFile(db);
        // Taken after the links are made, so that any name that appears later comes from the
        // refused run.
        const auto before = filesIn(files.path());

        // Added to the same arguments that were just accepted, so the case's options are the only
        // difference between the two runs.
        for (const auto& a : c.args) args.push_back(withDir(a, files.path()));
        EXPECT_EQ(runVarkun(args, log), 2) << log;
        EXPECT_EQ(varkunLines(log), std::vector<std::string>{withDir(c.says, files.path())}) << log;
        // Compared inside EXPECT_TRUE so that a failure does not print the bytes of a database.
        EXPECT_TRUE(testing_support::readFile(db) == saved) << "the progress was written over";
        EXPECT_EQ(testing_support::readFile(files.file("in.txt")), "20 press skinButton\n");
        // Compares names only; the contents of the progress and of the script are checked just
        // above.
        EXPECT_EQ(filesIn(files.path()), before) << "something was written";
    }
}

// The dumps are given out of frame order, 4, 2, 3, and both screenshots fall on frame 3. A program
// that keeps only the last request, expects them in order, or allows one per frame would lose a
// file.
TEST(CommandLine, EveryDumpAndScreenshotGivenIsWritten) {
    testing_support::TempAssets files;
    std::string log;
    ASSERT_EQ(runVarkun({"--headless",
                         "--assets",
                         kGame,
                         "--assets",
                         kFixture,
                         "--scene",
                         "components",
                         "--frames",
                         "5",
                         "--save",
                         files.file("p.db"),
                         "--dump",
                         "4:" + files.file("b.json"),
                         "--dump",
                         "2:" + files.file("a.json"),
                         "--screenshot",
                         "3:" + files.file("a.png"),
                         "--screenshot",
                         "3:" + files.file("b.png"),
                         "--dump",
                         "3:" + files.file("c.json")},
                        log),
              0)
        << log;
    // Each file has to hold the frame it was asked for, so files written under each other's names
    // fail too.
    for (const auto& [file, frame] : {std::pair{"a.json", 2}, std::pair{"b.json", 4}, std::pair{"c.json", 3}})
        EXPECT_EQ(nlohmann::json::parse(testing_support::readFile(files.file(file)))["frame"], frame) << file;
    for (const char* shot : {"a.png", "b.png"})
        EXPECT_EQ(testing_support::readFile(files.file(shot)).substr(1, 3), "PNG") << shot;
}

// Progress that cannot be kept anywhere: the game plays and says so, and a session that made
// progress it could not keep ends with exit 1, as any other output that could not be written.
TEST(CommandLine, ProgressThatCannotBeKeptAtAllEndsWithExit1) {
    testing_support::TempAssets files;
    files.write("in.txt", "20 press skinButton\n");
    fs::create_directories(files.file("locked"));
    // Declared after files and so destroyed before it: the folder is unlocked while it still
    // exists. It stays locked for all the cases.
    ReadOnlyFolder readOnly(files.file("locked"));
    const struct {
        const char* what;
        std::string save;
        // Set when the folder could not be locked. Only that case is left out; the two in /proc,
        // where no ordinary file can be created even by root, still run.
        bool skip;
    } cases[] = {
        {"a folder of /proc", "/proc/varkun/p.db", false},
        {"in /proc itself", "/proc/p.db", false},
        {"a read-only folder", files.file("locked/p.db"), !readOnly.ok()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.skip) continue;
        // Both runs have the same unusable save path. Without input there is nothing to lose and
        // the code is 0; with the button pressed on frame 20 of 30 there is progress to keep, and
        // the code is 1.
        for (const bool played : {false, true}) {
            SCOPED_TRACE(played ? "progress made" : "nothing to save");
            std::vector<std::string> args = {"--headless", "--assets", kGame, "--assets", kFixture, "--scene",
                                             "components", "--frames", "30",  "--save",   c.save};
            if (played) args.insert(args.end(), {"--input", files.file("in.txt")});
            std::string log;
            EXPECT_EQ(runVarkun(args, log), played ? 1 : 0) << log;
            const auto lines = varkunLines(log);
            // ASSERT, because lines[1] is read next. The first line only has to be there; its
            // wording is not checked.
            ASSERT_GE(lines.size(), 2u) << log;
            EXPECT_EQ(lines[1], "cannot keep progress at " + c.save + "; playing without saving");
            if (played) {
                ASSERT_EQ(lines.size(), 3u) << log;
                // Only the start is compared, up to the opening bracket, so the reason given
                // inside it may differ from case to case.
                EXPECT_EQ(lines[2].rfind("this session's progress was not saved (", 0), 0u) << lines[2];
            } else {
                EXPECT_EQ(lines.size(), 2u) << log;
            }
        }
    }
}

}  // namespace

// Input: touch phases across frames, keys down and held, scripted input and its recording.
#include "engine/input/input.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/script.hpp"

using vk::InputAction;
using vk::InputScript;
using vk::InputSnapshot;
using vk::InputTracker;
using vk::Key;
using vk::Touch;
using vk::TouchPhase;

namespace {

// One-letter phases keep the touch tables below short enough to read a frame per row.
constexpr TouchPhase B = TouchPhase::Began, M = TouchPhase::Moved, S = TouchPhase::Stationary,
                     E = TouchPhase::Ended, C = TouchPhase::Canceled;

// One backend event, as the window layer would feed it.
struct Ev {
    char op;  // 'b'egan, 'm'oved, 'e'nded, 'c'anceled; 'f': a scene load forgets what is held
    std::int32_t id;
    // Both default to zero so that cancel and forget entries can leave them out: {'c', 1} names
    // only the finger, and feed() never reads a position for those two.
    float x = 0, y = 0;
};

// Turns one table entry into the matching tracker call. It only queues input for the current
// frame; nothing can be observed until the caller asks for next().
void feed(InputTracker& t, const Ev& e) {
    switch (e.op) {
        case 'b':
            t.touchBegan(e.id, e.x, e.y);
            break;
        case 'm':
            t.touchMoved(e.id, e.x, e.y);
            break;
        case 'e':
            t.touchEnded(e.id, e.x, e.y);
            break;
        case 'f':
            t.forgetHeld();
            break;
        // Cancel is the fallback, so a mistyped letter in a table cancels the touch with that id
        // instead of failing.
        default:
            t.touchCanceled(e.id);
            break;
    }
}

// Used only for failure messages. Coordinates go through std::to_string, which prints six
// decimals, so 10 shows as 10.000000 and two values that differ by less than that can look the
// same although same() told them apart.
std::string describe(const std::vector<Touch>& touches) {
    std::string s = "[";
    for (const auto& t : touches)
        s += " " + std::to_string(t.id) + ":" + vk::touchPhaseName(t.phase) + "@" + std::to_string(t.x) +
             "," + std::to_string(t.y);
    return s + " ]";
}

// Order counts as well as content, because the tables also pin down the order in which touches are
// listed. Floats are compared exactly, with no tolerance: positions are expected to pass through
// the tracker, and later through a recorded file, unchanged.
bool same(const std::vector<Touch>& a, const std::vector<Touch>& b) {
    // Must come first, since the loop indexes b with a's size.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].id != b[i].id || a[i].phase != b[i].phase || a[i].x != b[i].x || a[i].y != b[i].y)
            return false;
    return true;
}

// One step of a touch case: all events are fed, then a single snapshot is taken and compared with
// the expected touches. Empty events mean a frame in which the backend reported nothing, which
// still moves phases on.
struct Frame {
    std::vector<Ev> events;
    std::vector<Touch> expected;  // the frame's snapshot
};

}  // namespace

// Each case is a small history, and a frame's expected touches depend on the frames before it. In
// the tap case, began at 5,5 and ended at 7,7 arrive together: frame 1 shows only B at 5,5, frame
// 2 shows E at 7,7, and frame 3 is empty. A move in the first frame is different: the phase stays
// B but the position is already the new one, 4,4.
TEST(InputTracker, TouchPhasesAcrossFrames) {
    struct Case {
        const char* what;
        std::vector<Frame> frames;
    };
    const Case cases[] = {
        {"down, held, lifted, gone",
         {{{{'b', 1, 10, 20}}, {{1, 10, 20, B}}},
          {{}, {{1, 10, 20, S}}},
          {{}, {{1, 10, 20, S}}},
          {{{'e', 1, 12, 22}}, {{1, 12, 22, E}}},
          {{}, {}}}},
        {"moved, then still until it moves again",
         {{{{'b', 1, 0, 0}}, {{1, 0, 0, B}}},
          {{{'m', 1, 30, 40}}, {{1, 30, 40, M}}},
          {{}, {{1, 30, 40, S}}},
          {{{'m', 1, 31, 41}, {'m', 1, 35, 45}}, {{1, 35, 45, M}}}}},
        {"canceled keeps its position, reported once",
         {{{{'b', 1, 5, 6}}, {{1, 5, 6, B}}}, {{{'c', 1}}, {{1, 5, 6, C}}}, {{}, {}}}},
        {"a tap inside one frame is seen as began, then ended",
         {{{{'b', 1, 5, 5}, {'e', 1, 7, 7}}, {{1, 5, 5, B}}}, {{}, {{1, 7, 7, E}}}, {{}, {}}}},
        {"moving in its first frame stays began",
         {{{{'b', 1, 0, 0}, {'m', 1, 4, 4}}, {{1, 4, 4, B}}}, {{}, {{1, 4, 4, S}}}}},
        {"two fingers keep the order they went down",
         {{{{'b', 7, 1, 1}}, {{7, 1, 1, B}}},
          {{{'b', 3, 2, 2}}, {{7, 1, 1, S}, {3, 2, 2, B}}},
          {{{'m', 3, 9, 9}, {'e', 7, 1, 1}}, {{7, 1, 1, E}, {3, 9, 9, M}}},
          {{}, {{3, 9, 9, S}}},
          {{{'b', 7, 5, 5}}, {{3, 9, 9, S}, {7, 5, 5, B}}}}},
        {"a live id going down again replaces its touch",
         {{{{'b', 1, 1, 1}, {'b', 2, 2, 2}}, {{1, 1, 1, B}, {2, 2, 2, B}}},
          {{{'b', 1, 50, 50}}, {{2, 2, 2, S}, {1, 50, 50, B}}},
          {{}, {{2, 2, 2, S}, {1, 50, 50, S}}}}},
        {"an id may go down again in the frame it ends",
         {{{{'b', 1, 1, 1}}, {{1, 1, 1, B}}},
          {{{'e', 1, 2, 2}, {'b', 1, 8, 8}}, {{1, 2, 2, E}, {1, 8, 8, B}}},
          {{}, {{1, 8, 8, S}}}}},
        {"an end for a finger never seen is ignored", {{{{'e', 9, 1, 1}, {'c', 8}}, {}}}},
        // A scene load (f) comes after a frame's snapshot, before the next frame's events.
        {"a finger down across a load is never seen again, nor its end",
         {{{{'b', 1, 5, 5}}, {{1, 5, 5, B}}},
          {{{'f', 0}, {'m', 1, 6, 6}}, {}},
          {{{'e', 1, 6, 6}}, {}},
          {{}, {}}}},
        {"a tap whose end is still to report when the load comes is not seen ending",
         {{{{'b', 1, 5, 5}, {'e', 1, 5, 5}}, {{1, 5, 5, B}}}, {{{'f', 0}}, {}}, {{}, {}}}},
        {"a new finger after the load counts, even with its old id",
         {{{{'b', 1, 5, 5}}, {{1, 5, 5, B}}},
          {{{'f', 0}, {'b', 2, 7, 7}}, {{2, 7, 7, B}}},
          {{{'e', 1, 5, 5}, {'b', 1, 9, 9}}, {{2, 7, 7, S}, {1, 9, 9, B}}},
          {{}, {{2, 7, 7, S}, {1, 9, 9, S}}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh tracker per case, because the cases reuse the same ids and a finger left down by
        // one would show up in the next.
        InputTracker tracker;
        for (size_t f = 0; f < c.frames.size(); ++f) {
            for (const auto& e : c.frames[f].events) feed(tracker, e);
            // next() closes the frame, so it runs exactly once per frame, after all of the frame's
            // events. A second call would count as another frame and turn B into S.
            const auto got = tracker.next().touches;
            EXPECT_TRUE(same(got, c.frames[f].expected)) << "frame " << f + 1 << ": got " << describe(got)
                                                         << ", expected " << describe(c.frames[f].expected);
        }
    }
}

// Separates the two key states: down is true only in the snapshot of the press, while held lasts
// until the release. One tracker runs through the whole test, so each block starts from the keys
// the previous one left.
TEST(InputTracker, KeysDownOnceHeldUntilReleased) {
    InputTracker t;
    t.keyEvent(Key::Up, true);
    auto s = t.next();
    EXPECT_TRUE(s.keyDown(Key::Up));
    EXPECT_TRUE(s.keyHeld(Key::Up));
    EXPECT_FALSE(s.keyDown(Key::Down));

    t.keyEvent(Key::Up, true);  // auto-repeat while held
    s = t.next();
    EXPECT_FALSE(s.keyDown(Key::Up)) << "a repeat of a held key counted as a new press";
    EXPECT_TRUE(s.keyHeld(Key::Up));

    t.keyEvent(Key::Up, false);
    s = t.next();
    EXPECT_FALSE(s.keyDown(Key::Up));
    EXPECT_FALSE(s.keyHeld(Key::Up));

    // Pressed and released between two frames: still a press of that frame.
    t.keyEvent(Key::Right, true);
    t.keyEvent(Key::Right, false);
    s = t.next();
    EXPECT_TRUE(s.keyDown(Key::Right));
    EXPECT_FALSE(s.keyHeld(Key::Right));
    // With no further events the press is gone one snapshot later, so a quick tap counts once.
    EXPECT_FALSE(t.next().keyDown(Key::Right));
}

// A key held across a scene load reads as up until it is let go; the next press counts.
TEST(InputTracker, KeysHeldAcrossALoadCountOnceReleased) {
    // The steps share one tracker and build on each other, so their order is part of the test. A
    // key that is physically down when the load comes must not turn into a press through
    // auto-repeat; only the release in step four makes the press in step five count.
    struct Step {
        const char* what;
        char op;          // 'd'own, 'u'p, 'f'orget, '-' nothing
        bool down, held;  // the next snapshot's up key
    };
    const Step steps[] = {
        {"pressed", 'd', true, true},
        {"held when the scene loads", 'f', false, false},
        {"auto-repeat while still held", 'd', false, false},
        {"released", 'u', false, false},
        {"pressed again", 'd', true, true},
        {"held", '-', false, true},
    };
    InputTracker t;
    // A second key goes down and is never released. Its press is used up by the next() below, so
    // when the forget step runs two keys are held and both have to read as up.
    t.keyEvent(Key::Down, true);
    t.next();
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        if (s.op == 'd') t.keyEvent(Key::Up, true);
        if (s.op == 'u') t.keyEvent(Key::Up, false);
        // The '-' step matches none of these three tests and just lets a frame pass, which is how
        // down drops to false while held stays true.
        if (s.op == 'f') t.forgetHeld();
        const InputSnapshot snap = t.next();
        EXPECT_EQ(snap.keyDown(Key::Up), s.down);
        EXPECT_EQ(snap.keyHeld(Key::Up), s.held);
        if (s.op == 'f') {
            EXPECT_FALSE(snap.keyHeld(Key::Down)) << "another key held across the load";
        }
    }
    // A key tapped between two frames after the load is a new press.
    t.keyEvent(Key::Right, true);
    t.keyEvent(Key::Right, false);
    EXPECT_TRUE(t.next().keyDown(Key::Right));
}

// Lookup by name is exact: "Left" with a capital does not match the held left key. An unknown name
// such as "jump" reads as not pressed and is no error.
TEST(InputSnapshot, KeysByName) {
    InputTracker t;
    t.keyEvent(Key::Left, true);
    const auto s = t.next();
    EXPECT_TRUE(s.keyDown("left"));
    EXPECT_TRUE(s.keyHeld("left"));
    EXPECT_FALSE(s.keyDown("right"));
    EXPECT_FALSE(s.keyDown("jump"));
    EXPECT_FALSE(s.keyHeld("Left"));
    // Names must convert back to the value they came from, here and for the phases below. Changing
    // a name in one direction only breaks this round trip.
    for (Key k : {Key::Up, Key::Down, Key::Left, Key::Right}) EXPECT_EQ(vk::keyFromName(vk::keyName(k)), k);
    for (TouchPhase p : {B, M, S, E, C}) EXPECT_EQ(vk::touchPhaseFromName(vk::touchPhaseName(p)), p);
}

// Contrasts input that lasts one frame with state that persists: presses are emptied by the
// following snapshot, while the screen size stays until it is set again.
TEST(InputTracker, PressesLastOneFrameAndScreenSizeStays) {
    InputTracker t;
    t.setScreen(800, 600);
    t.press("button1");
    t.press("back");
    auto s = t.next();
    // The extra parentheses are needed because the preprocessor would otherwise split the macro's
    // arguments at the comma inside the braces. The comparison also fixes the order: presses come
    // out as they went in.
    EXPECT_EQ(s.presses, (std::vector<std::string>{"button1", "back"}));
    EXPECT_EQ(s.screenWidth, 800);
    EXPECT_EQ(s.screenHeight, 600);
    s = t.next();
    EXPECT_TRUE(s.presses.empty());
    EXPECT_EQ(s.screenWidth, 800);
}

namespace {

// Parses text that is meant to be valid; "moves.txt" is only a label for messages, no file is
// read. A failure is reported with EXPECT, since gtest's ASSERT macros cannot be used in a
// function that returns a value, and the empty script lets the caller carry on.
InputScript parseOk(const std::string& text) {
    std::string error;
    auto s = InputScript::parse(text, "moves.txt", error);
    EXPECT_TRUE(s.has_value()) << error;
    return s ? *s : InputScript{};
}

// Runs a script through a tracker, one snapshot per frame from 1 to `frames`.
std::vector<InputSnapshot> play(const InputScript& script, int frames) {
    InputTracker t;
    std::vector<InputSnapshot> out;
    for (int f = 1; f <= frames; ++f) {
        // Actions go in before the snapshot is taken, so those of frame f show up in out[f - 1].
        // Frames must be visited in order, because the tracker carries fingers and keys from one
        // to the next.
        script.apply(f, t);
        out.push_back(t.next());
    }
    return out;
}

}  // namespace

TEST(InputScript, EveryActionKindReachesTheSnapshot) {
    // The text also exercises the layout rules: comment lines, blank lines, a trailing comment,
    // leading spaces and a Windows line ending. In "key up down" the first word is the key and the
    // second its new state, so "key up up" releases the up key.
    const auto script = parseOk(
        "# a short session\n"
        "\n"
        "1 screen 800 600\r\n"
        "1 key up down   # jump\n"
        "   2 key up up\n"
        "2 touch 4 began 10.5 20\n"
        "3 touch 4 moved 11\n"
        "3 press distance bar\n"
        "4 touch 5 began 100\n"
        "5 touch 4 ended\n"
        "6 key left down\n"
        "6 key left up\n"
        "7 key right up\n"
        "7 key right down\n");
    // Indexes are one behind the script's frame numbers: s[0] is frame 1 and s[6] is frame 7.
    const auto s = play(script, 7);
    EXPECT_EQ(s[0].screenWidth, 800);
    EXPECT_EQ(s[0].screenHeight, 600);
    EXPECT_TRUE(s[0].keyDown(Key::Up) && s[0].keyHeld(Key::Up));
    EXPECT_FALSE(s[1].keyHeld(Key::Up));
    EXPECT_TRUE(same(s[1].touches, {{4, 10.5f, 20, B}})) << describe(s[1].touches);
    // Y left out: the touch keeps its own.
    EXPECT_TRUE(same(s[2].touches, {{4, 11, 20, M}})) << describe(s[2].touches);
    // The object's name runs over the space, so two words make one press, not two.
    EXPECT_EQ(s[2].presses, std::vector<std::string>{"distance bar"});
    // A new touch without Y starts at the middle of the screen's height.
    EXPECT_TRUE(same(s[3].touches, {{4, 11, 20, S}, {5, 100, 300, B}})) << describe(s[3].touches);
    // The end on frame 5 gives no position at all, so the touch reports its last one, 11,20 from
    // frame 3.
    EXPECT_TRUE(same(s[4].touches, {{4, 11, 20, E}, {5, 100, 300, S}})) << describe(s[4].touches);
    // A frame's actions run in file order.
    EXPECT_TRUE(s[5].keyDown(Key::Left));
    // Frame 6 goes down then up and ends released; frame 7 has up then down and ends held. Running
    // either frame's actions in the opposite order would flip its result.
    EXPECT_FALSE(s[5].keyHeld(Key::Left));
    EXPECT_TRUE(s[6].keyHeld(Key::Right));
}

TEST(InputScript, MalformedLinesNameFileAndLine) {
    const struct {
        const char* line;
        // Matching a fragment leaves the rest of the wording free to change, but the message still
        // has to point at the offending word or the expected form.
        const char* says;  // part of the message
    } cases[] = {
        {"0 key up down", "from 1"},
        {"-3 key up down", "from 1"},
        {"x key up down", "frame number"},
        {"1.5 key up down", "frame number"},
        {"7", "action"},
        {"7   # just a frame", "action"},
        {"1 jump", "unknown action 'jump'"},
        {"1 key jump down", "unknown key 'jump'"},
        {"1 key up pressed", "'pressed'"},
        {"1 key up", "key NAME down"},
        {"1 key up down now", "key NAME down"},
        {"1 touch 1 began", "X"},
        {"1 touch 1", "touch ID PHASE"},
        {"1 touch one began 3 4", "'one'"},
        {"1 touch 99999999999 began 3 4", "'99999999999'"},
        {"1 touch 1 pressed 3 4", "'pressed'"},
        {"1 touch 1 moved x 4", "'x'"},
        {"1 touch 1 moved 3 y", "'y'"},
        {"1 touch 1 moved nan 4", "'nan'"},
        {"1 touch 1 moved 3 4 5", "'5'"},
        {"1 screen 800", "screen W H"},
        {"1 screen 0 600", "positive"},
        {"1 screen wide 600", "positive"},
        {"1 press", "press OBJECT"},
        {"1 touch 1 moved inf 4", "'inf'"},
        {"1 touch 1 moved 1e39 4", "'1e39'"},
        {"1 touch 1 moved 3 -200000", "far off any screen"},
        {"1 screen 40000 600", "larger than any screen"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        std::string error;
        // The bad line sits third, after a valid line and a comment, so the reported number is
        // right only if comment lines are counted too. The valid lines around it do not rescue the
        // script: one bad line makes the whole parse return nothing.
        const std::string text =
            "1 key up down\n# then the bad line\n" + std::string(c.line) + "\n2 key up up\n";
        EXPECT_FALSE(InputScript::parse(text, "moves.txt", error).has_value());
        // rfind with position 0 can match only at the very start, which makes this a prefix test.
        EXPECT_EQ(error.rfind("moves.txt:3: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

// A file that cannot be opened gives an empty result and a message containing the path, the same
// way of failing as a parse error.
TEST(InputScript, MissingFileIsAnErrorNamingIt) {
    std::string error;
    EXPECT_FALSE(InputScript::load("/nonexistent/varkun/moves.txt", error).has_value());
    EXPECT_NE(error.find("/nonexistent/varkun/moves.txt"), std::string::npos) << error;
}

// Only the fields that belong to an action's kind are set, and the expected text holds nothing
// else. Numbers come out in short form: -2 is written without decimals.
TEST(InputScript, FormatIsTheScriptLanguage) {
    InputAction key;
    key.kind = InputAction::Kind::Key;
    key.key = Key::Left;
    key.down = true;
    InputAction touch;
    touch.kind = InputAction::Kind::Touch;
    touch.touchId = 2;
    touch.phase = M;
    touch.x = 1.5f;
    touch.y = -2;
    // Position is left unset here, and the line then ends after the phase instead of printing
    // zeros.
    InputAction cancel;
    cancel.kind = InputAction::Kind::Touch;
    cancel.touchId = 2;
    cancel.phase = C;
    InputAction screen;
    screen.kind = InputAction::Kind::Screen;
    screen.w = 1920;
    screen.h = 1080;
    InputAction press;
    press.kind = InputAction::Kind::Press;
    press.object = "GoBack";
    EXPECT_EQ(vk::formatAction(12, key), "12 key left down");
    EXPECT_EQ(vk::formatAction(3, touch), "3 touch 2 moved 1.5 -2");
    EXPECT_EQ(vk::formatAction(4, cancel), "4 touch 2 canceled");
    EXPECT_EQ(vk::formatAction(1, screen), "1 screen 1920 1080");
    EXPECT_EQ(vk::formatAction(9, press), "9 press GoBack");
}

// Feeds one session to a tracker and a recorder side by side, then loads the recorded file and
// plays it through a new tracker. Every frame's snapshot must match the live one.
TEST(InputRecorder, RecordingReplaysToTheSameSnapshots) {
    // A session as the window layer reports it: actions per frame, fed to a tracker live.
    auto act = [](InputAction::Kind kind) {
        InputAction a;
        a.kind = kind;
        return a;
    };
    auto keyA = [&](Key k, bool down) {
        auto a = act(InputAction::Kind::Key);
        a.key = k;
        a.down = down;
        return a;
    };
    // Position is optional so that the session can hold touches without one; std::nullopt has to
    // survive the file as "not given", not as 0.
    auto touchA = [&](std::int32_t id, TouchPhase p, std::optional<float> x, std::optional<float> y) {
        auto a = act(InputAction::Kind::Touch);
        a.touchId = id;
        a.phase = p;
        a.x = x;
        a.y = y;
        return a;
    };
    auto screenA = act(InputAction::Kind::Screen);
    screenA.w = 1366;
    screenA.h = 768;
    auto pressA = act(InputAction::Kind::Press);
    pressA.object = "selectVarkun";
    // Entries must be sorted by frame, because the loop below walks them with a single cursor.
    // Frame 4 is left empty on purpose to the playback: it must still produce a snapshot. Values
    // such as 0.1f and 2.0f / 3.0f have no short exact decimal form, so they match only if the
    // recorder writes enough digits to restore the same float.
    const std::vector<std::pair<std::int64_t, InputAction>> session = {
        {1, screenA},
        {1, keyA(Key::Up, true)},
        {2, touchA(3, B, 0.1f, 1234.567f)},
        {2, keyA(Key::Up, false)},
        {3, touchA(3, M, -7.25f, 1e-3f)},
        {3, touchA(8, B, 640.333f, 2.0f / 3.0f)},
        {5, touchA(8, M, 641, std::nullopt)},
        {5, touchA(3, C, std::nullopt, std::nullopt)},
        {6, pressA},
        {6, keyA(Key::Down, true)},
        {6, keyA(Key::Down, false)},
        {7, touchA(8, E, 650.5f, 3.75f)},
    };
    // Two frames beyond the last action, so that the finger lifted in frame 7 is also checked to
    // be gone afterwards.
    const int frames = 9;

    // The process id keeps test processes that run at the same time from writing to the same file.
    const auto file =
        std::filesystem::temp_directory_path() / ("varkun-record-" + std::to_string(getpid()) + ".txt");
    std::vector<InputSnapshot> live;
    {
        // The inner block ends the recorder's life before the file is loaded; there is no separate
        // close call, so the load must stay outside it.
        vk::InputRecorder recorder;
        ASSERT_TRUE(recorder.open(file.string()));
        InputTracker tracker;
        size_t next = 0;
        for (int f = 1; f <= frames; ++f) {
            // The cursor stops at the first action of a later frame. An entry out of order would
            // hold it there, and nothing after that entry would be fed.
            for (; next < session.size() && session[next].first == f; ++next) {
                const auto& a = session[next].second;
                recorder.record(f, a);
                vk::applyAction(a, tracker);
            }
            live.push_back(tracker.next());
        }
    }
    std::string error;
    auto script = InputScript::load(file.string(), error);
    // Removed before the assertion, since a failing ASSERT returns from the test at once and would
    // leave the file behind. The replay below needs only the loaded script.
    std::filesystem::remove(file);
    ASSERT_TRUE(script.has_value()) << error;
    const auto replay = play(*script, frames);
    for (int f = 0; f < frames; ++f) {
        SCOPED_TRACE("frame " + std::to_string(f + 1));
        EXPECT_TRUE(same(replay[f].touches, live[f].touches))
            << describe(replay[f].touches) << " vs " << describe(live[f].touches);
        EXPECT_EQ(replay[f].down, live[f].down);
        EXPECT_EQ(replay[f].held, live[f].held);
        EXPECT_EQ(replay[f].presses, live[f].presses);
        EXPECT_EQ(replay[f].screenWidth, live[f].screenWidth);
        EXPECT_EQ(replay[f].screenHeight, live[f].screenHeight);
    }
}

TEST(InputTracker, FingersThatNeverLiftAreBounded) {
    // Cast to the signed type of touch ids, so that ids can be computed from the limit and
    // compared without mixing signedness.
    constexpr auto kMax = static_cast<std::int32_t>(InputTracker::kMaxTouches);
    InputTracker t;
    // More fingers go down in one frame than a screen reports: the most recent stay, the older
    // ones are never seen.
    for (std::int32_t id = 1; id <= kMax + 8; ++id) t.touchBegan(id, static_cast<float>(id), 0);
    auto s = t.next();
    ASSERT_EQ(s.touches.size(), InputTracker::kMaxTouches);
    // Ids 1 to kMax + 8 went down, which is eight too many, so 1 to 8 were dropped and 9 is the
    // oldest left. The loop below shows that the dropped ones are not reported as canceled either.
    EXPECT_EQ(s.touches.front().id, 9);
    EXPECT_EQ(s.touches.back().id, kMax + 8);
    for (const auto& touch : s.touches) EXPECT_EQ(touch.phase, B) << touch.id;

    // Later fingers push out the oldest, which the game has seen go down: reported canceled once.
    t.touchBegan(100, 1, 1);
    t.touchBegan(101, 2, 2);
    s = t.next();
    // The two canceled touches are listed on top of a full set, so one snapshot may be larger than
    // the limit although the number of live touches is not.
    ASSERT_EQ(s.touches.size(), InputTracker::kMaxTouches + 2);
    EXPECT_TRUE(same({s.touches[0], s.touches[1]}, {{9, 9, 0, C}, {10, 10, 0, C}})) << describe(s.touches);
    // Indexing back from end() picks the last two entries, where the newest fingers belong.
    EXPECT_TRUE(same({s.touches.end()[-2], s.touches.end()[-1]}, {{100, 1, 1, B}, {101, 2, 2, B}}))
        << describe(s.touches);
    EXPECT_EQ(t.liveTouches(), InputTracker::kMaxTouches);
    s = t.next();
    EXPECT_EQ(s.touches.size(), InputTracker::kMaxTouches);
    // Fingers 9 and 10 were reported canceled in the previous frame and are gone now, which leaves
    // 11 as the oldest.
    EXPECT_EQ(s.touches.front().id, 11);

    // Taps that begin and end inside one frame take room too, until they have been seen.
    InputTracker taps;
    for (std::int32_t id = 1; id <= 1000; ++id) {
        taps.touchBegan(id, 0, 0);
        taps.touchEnded(id, 0, 0);
    }
    // The taps that were kept show up as began in the first snapshot and as ended in the second,
    // and the third is empty. An ended tap therefore holds its place until both phases have been
    // reported.
    EXPECT_EQ(taps.next().touches.size(), InputTracker::kMaxTouches);
    EXPECT_EQ(taps.next().touches.size(), InputTracker::kMaxTouches);
    EXPECT_TRUE(taps.next().touches.empty());
}

TEST(InputScript, TwoHundredThousandFingersThatNeverLiftStayBounded) {
    std::string text;
    // Ids are dealt out over ten frames in turn: id 1 goes to frame 1, id 10 to frame 10, id 11 to
    // frame 1 again. Each frame gets 20000 new fingers, and the parser has to accept frame numbers
    // that jump back.
    for (int id = 1; id <= 200000; ++id)
        text += std::to_string(1 + (id - 1) % 10) + " touch " + std::to_string(id) + " began 640 360\n";
    const auto script = parseOk(text);
    InputTracker t;
    std::size_t most = 0;
    for (int f = 1; f <= 10; ++f) {
        script.apply(f, t);
        most = std::max(most, t.next().touches.size());
        EXPECT_LE(t.liveTouches(), InputTracker::kMaxTouches) << "frame " << f;
    }
    // A frame shows at most the fingers down plus those it reports canceled.
    EXPECT_LE(most, 2 * InputTracker::kMaxTouches);
}

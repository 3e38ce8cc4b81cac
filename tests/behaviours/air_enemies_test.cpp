// The fighters from below and from the right (Brisel, the wototo), their warnings, and the
// wototo spawner, on the run scene at the director's fixed positions.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/data/field_json.hpp"
#include "engine/physics/body.hpp"
#include "game/hazards/brisel_controller.hpp"
#include "game/hazards/incoming_brisel.hpp"
#include "game/hazards/incoming_wototo.hpp"
#include "tests/behaviours/run_world.hpp"
#include "tests/support/fields.hpp"

namespace varkun::testing {
namespace {

using testing_support::eventsMatching;
using vk::Key;
using vk::Vec3;

// The director's places for these two: the wototo's six heights at x 18, Brisel under the runner.
constexpr float kWototoX = 18.0f;
constexpr float kWototoHeights[6] = {-9.0f, -6.0f, -3.0f, 0.0f, 3.0f, 6.0f};
constexpr Vec3 kBriselPosition{-12.0f, -11.0f, 0.0f};

using testing_support::fieldsOf;
using testing_support::setFields;

// The run scene, its run started, nothing else moving.
struct AirWorld : RunWorld {
    // The run is started by hand through localStart, since no key or touch is sent, and the
    // director is taken out after two frames. The last call empties the trace, so a test sees only
    // the events that follow.
    AirWorld() : RunWorld("juego", 7, {gameAssets()}) {
        frames(2);
        withoutDirector();
        varkun().localStart = true;
        takeTrace();
    }
    // The game makes and destroys the object; the reference holds only while it lives, so tests
    // that run past its end keep its id or count templates instead.
    vk::Object& place(const std::string& templ, Vec3 at) {
        vk::Object* o = game->instantiate(templ, at, 0.0f);
        if (!o) throw std::runtime_error("no template " + templ);
        return *o;
    }
    // Runs frames, keeping their trace; returns the frame (counted from 1) of the first event
    // matching, or nothing.
    std::optional<int> framesUntil(int n, const nlohmann::json& match,
                                   std::vector<nlohmann::json>* all = nullptr,
                                   const std::vector<std::pair<int, vk::InputSnapshot>>& script = {}) {
        std::optional<int> found;
        // All n frames run even after a match, so on return the world stands at frame n, not at
        // the frame returned. Frames absent from the script get a default snapshot, which makes a
        // scripted key press last one frame.
        for (int i = 1; i <= n; ++i) {
            vk::InputSnapshot in;
            for (const auto& [at, input] : script)
                if (at == i) in = input;
            frame(in);
            auto events = takeTrace();
            if (!found && !eventsMatching(events, match).empty()) found = i;
            if (all) all->insert(all->end(), events.begin(), events.end());
        }
        return found;
    }
};

// ---------------------------------------------------------------------------------------------
// Markers

struct MarkerCase {
    const char* name;
    const char* marker;
    Vec3 at;
    // Written over the template's own delay before the first frame runs.
    std::int32_t timer;
    const char* fighter;
    bool fires;
    float fx, fy;  // where the fighter is made
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name in a failure
// instead of the struct's raw bytes, so it has to sit in the struct's own namespace.
void PrintTo(const MarkerCase& c, std::ostream* os) {
    *os << c.name;
}

class AirMarker : public ::testing::TestWithParam<MarkerCase> {};

// Runs 200 frames, well past the longest timer here, 32. A marker that fires must make one fighter
// on the frame equal to its timer and go in that same frame. One that doesn't must still be there,
// with all 200 frames counted.
TEST_P(AirMarker, FiresExactlyOnItsTimerAtTheDerivedPlace) {
    const MarkerCase& c = GetParam();
    AirWorld w;
    vk::Object& m = w.place(c.marker, c.at);
    // Read before the run, because a marker that fires is destroyed and m can't be used after
    // that.
    const vk::ObjectId id = m.id();
    setFields(*m.behaviours.front(), {{"timer", c.timer}});
    std::vector<nlohmann::json> trace;
    const auto made = w.framesUntil(200, {{"ev", "spawn"}, {"template", c.fighter}}, &trace);
    if (!c.fires) {
        EXPECT_FALSE(made);
        EXPECT_EQ(w.countTemplate(c.marker), 1);
        EXPECT_EQ(fieldsOf(*m.behaviours.front())["cont"], 200);
        return;
    }
    ASSERT_TRUE(made);
    EXPECT_EQ(*made, c.timer);
    const auto spawns = eventsMatching(trace, {{"ev", "spawn"}, {"template", c.fighter}});
    ASSERT_EQ(spawns.size(), 1u);
    EXPECT_FLOAT_EQ(spawns[0]["x"].get<float>(), c.fx);
    EXPECT_FLOAT_EQ(spawns[0]["y"].get<float>(), c.fy);
    // The marker goes at the end of the frame it fires in.
    const auto gone = eventsMatching(trace, {{"ev", "destroy"}, {"id", id}});
    ASSERT_EQ(gone.size(), 1u);
    EXPECT_EQ(gone[0]["f"], spawns[0]["f"]);
    EXPECT_EQ(w.countTemplate(c.marker), 0);
}

// The fighter's place follows from the marker's: the wototo appears 5 to the right at the same
// height (18, -3 gives 23, -3), Brisel 7 below at the same x (3, 2 gives 3, -5). The closing
// lambda makes the case name part of the test name, so names must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Timers, AirMarker,
    ::testing::Values(
        MarkerCase{
            "WototoTimerOneFiresOnItsFirstFrame", "incomingWototo", {18, -3, 0}, 1, "wototo", true, 23, -3},
        MarkerCase{"WototoTimerOfTheTemplate", "incomingWototo", {18, 6, 0}, 30, "wototo", true, 23, 6},
        MarkerCase{"WototoTimerZeroNeverFires", "incomingWototo", {18, -9, 0}, 0, "wototo", false, 0, 0},
        MarkerCase{"WototoNegativeTimerNeverFires", "incomingWototo", {18, 0, 0}, -5, "wototo", false, 0, 0},
        MarkerCase{"BriselTimerOneFiresOnItsFirstFrame", "incomingBrisel", kBriselPosition, 1, "brisel", true,
                   -12, -18},
        MarkerCase{"BriselTimerOfTheTemplate", "incomingBrisel", kBriselPosition, 32, "brisel", true, -12,
                   -18},
        MarkerCase{"BriselKeepsItsOwnX", "incomingBrisel", {3, 2, 0}, 12, "brisel", true, 3, -5},
        MarkerCase{"BriselTimerZeroNeverFires", "incomingBrisel", kBriselPosition, 0, "brisel", false, 0, 0},
        MarkerCase{"BriselNegativeTimerNeverFires", "incomingBrisel", kBriselPosition, -1, "brisel", false, 0,
                   0}),
    [](const auto& info) { return std::string(info.param.name); });

// The timers stay as the templates give them. They must be above 0, since a marker at 0 or less
// never makes its fighter.
TEST(AirMarkers, TemplatesHoldTheirFighterAndAPositiveDelay) {
    AirWorld w;
    auto& wm = w.place("incomingWototo", {18, 0, 0});
    auto& bm = w.place("incomingBrisel", kBriselPosition);
    auto* iw = wm.behaviour<IncomingWototo>();
    auto* ib = bm.behaviour<IncomingBrisel>();
    ASSERT_TRUE(iw && ib);
    EXPECT_EQ(iw->Prefab.name, "wototo");
    EXPECT_EQ(ib->Prefab.name, "brisel");
    EXPECT_GT(iw->timer, 0);
    EXPECT_GT(ib->timer, 0);
    // Blinking, so they read as warnings.
    w.frames(2);
    ASSERT_TRUE(wm.animator && bm.animator);
    EXPECT_FALSE(wm.animator->current().empty());
    EXPECT_FALSE(bm.animator->current().empty());
}

// ---------------------------------------------------------------------------------------------
// Scripted runs: the runner that does nothing dies, the right answer saves it.

enum class Answer { none, jump, doubleJump };

// One scripted run and its outcome. Answer::none ignores both frame numbers, and secondAt counts
// only for doubleJump.
struct RunCase {
    const char* name;
    const char* marker;
    Vec3 at;
    Answer answer;
    int jumpAt;  // frame after the marker is placed; the double jump comes `secondAt` later
    int secondAt;
    bool dies;
};
void PrintTo(const RunCase& c, std::ostream* os) {
    *os << c.name;
}

class AirRun : public ::testing::TestWithParam<RunCase> {};

// Plays 300 frames, by which time the fighter must have appeared, passed and left, then checks the
// whole trace. Contact and death have to agree: a run that dies has one DieAlarm, sent by the
// fighter on a frame after its spawn; one that lives has neither contact nor alarm.
TEST_P(AirRun, MarkerFighterContactAndDeathOrEscape) {
    const RunCase& c = GetParam();
    const std::string fighter = std::string(c.marker) == "incomingWototo" ? "wototo" : "brisel";
    AirWorld w;
    w.place(c.marker, c.at);
    std::vector<std::pair<int, vk::InputSnapshot>> script;
    // Frames count from the marker's placing: a jumpAt of 70 with a secondAt of 30 presses Up on
    // frames 70 and 100.
    if (c.answer != Answer::none) script.push_back({c.jumpAt, keyDown(Key::Up)});
    if (c.answer == Answer::doubleJump) script.push_back({c.jumpAt + c.secondAt, keyDown(Key::Up)});
    std::vector<nlohmann::json> trace;
    const auto made = w.framesUntil(300, {{"ev", "spawn"}, {"template", fighter}}, &trace, script);
    ASSERT_TRUE(made) << "the marker never fired";

    const auto spawns = eventsMatching(trace, {{"ev", "spawn"}, {"template", fighter}});
    const auto contacts = eventsMatching(trace, {{"ev", "contact"}, {"kind", "trigger"}});
    const auto alarms = eventsMatching(trace, {{"ev", "message"}, {"name", "DieAlarm"}, {"to", "varkun"}});
    bool touched = false;
    // Either side of a contact may be listed first, so both orders are accepted.
    for (const auto& e : contacts)
        touched = touched ||
                  ((e["a"] == fighter && e["b"] == "varkun") || (e["a"] == "varkun" && e["b"] == fighter));
    EXPECT_EQ(w.varkun().isDie, c.dies);
    EXPECT_EQ(touched, c.dies);
    if (c.dies) {
        // Exactly one: a fighter that sent the message again while still touching the runner would
        // fail here.
        ASSERT_EQ(alarms.size(), 1u);
        EXPECT_EQ(alarms[0]["from"], fighter);
        EXPECT_GT(alarms[0]["f"].get<int>(), spawns[0]["f"].get<int>());
    } else {
        EXPECT_TRUE(alarms.empty());
    }
    // Either way it went right past the runner and out of the run.
    EXPECT_EQ(w.countTemplate(fighter), 0);
}

// height counts from 1 to 6: wototoAt(1) is at y -9 and wototoAt(6) at y 6.
constexpr Vec3 wototoAt(int height) {
    return {kWototoX, kWototoHeights[height - 1], 0};
}

// No timer is set in these cases, so the press frames depend on the templates' own delays and on
// how the fighters move; a change to either may call for new frames here. The jump on frame 104
// rises into the wototo at -6, while the one on 110 clears the wototo at -9.
INSTANTIATE_TEST_SUITE_P(Answers, AirRun,
                         ::testing::Values(RunCase{"WototoLowKillsTheIdleRunner", "incomingWototo",
                                                   wototoAt(1), Answer::none, 0, 0, true},
                                           RunCase{"WototoLowIsJumped", "incomingWototo", wototoAt(1),
                                                   Answer::jump, 110, 0, false},
                                           RunCase{"WototoLowIsJumpedEarlyWithADoubleJump", "incomingWototo",
                                                   wototoAt(1), Answer::doubleJump, 70, 30, false},
                                           RunCase{"WototoMidLowFliesOverTheIdleRunner", "incomingWototo",
                                                   wototoAt(2), Answer::none, 0, 0, false},
                                           RunCase{"WototoMidLowHitsARunnerThatJumpsIntoIt", "incomingWototo",
                                                   wototoAt(2), Answer::jump, 104, 0, true},
                                           RunCase{"WototoHighSFliesOverTheIdleRunner", "incomingWototo",
                                                   wototoAt(6), Answer::none, 0, 0, false},
                                           RunCase{"BriselKillsTheIdleRunner", "incomingBrisel",
                                                   kBriselPosition, Answer::none, 0, 0, true},
                                           RunCase{"BriselIsJumpedAsItsWarningEnds", "incomingBrisel",
                                                   kBriselPosition, Answer::jump, 28, 0, false},
                                           RunCase{"BriselIsDoubleJumpedAfterAnEarlyJump", "incomingBrisel",
                                                   kBriselPosition, Answer::doubleJump, 5, 30, false},
                                           RunCase{"BriselCatchesARunnerThatJumpsTooLate", "incomingBrisel",
                                                   kBriselPosition, Answer::jump, 60, 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// A held runner: the fighter passes harmlessly and is spent.

struct HeldCase {
    const char* name;
    const char* fighter;
    // Where the fighter itself starts, with no marker: the wototo 6 units to the right of the
    // runner's x of -12, Brisel straight below it.
    Vec3 at;
};
void PrintTo(const HeldCase& c, std::ostream* os) {
    *os << c.name;
}

class AirHeld : public ::testing::TestWithParam<HeldCase> {};

// The 90 frames have to let the fighter reach the runner, yet stay short of the 136th grabbed
// update, on which VarkunController kills the character by itself and would fail the isDie check.
TEST_P(AirHeld, PassesAHeldRunnerAndNeverStrikesAgain) {
    const HeldCase& c = GetParam();
    AirWorld w;
    w.send("GrabbedAlarm");
    vk::Object& f = w.place(c.fighter, c.at);
    std::vector<nlohmann::json> trace;
    const auto touch = w.framesUntil(90, {{"ev", "contact"}, {"kind", "trigger"}, {"b", "varkun"}}, &trace);
    // Covers the same contact with its sides swapped; either order proves the touch.
    const auto touchA = eventsMatching(trace, {{"ev", "contact"}, {"a", "varkun"}, {"b", c.fighter}});
    ASSERT_TRUE(touch || !touchA.empty()) << "it never reached the runner";
    EXPECT_TRUE(eventsMatching(trace, {{"ev", "message"}, {"name", "DieAlarm"}}).empty());
    EXPECT_FALSE(w.varkun().isDie);
    ASSERT_FALSE(f.colliders.empty());
    // The spent fighter's collider is off, and the second pass below checks that it stays so.
    EXPECT_FALSE(f.colliders.front().enabled);

    // Let go (no fighter does, but it shows the box is off for good) and bring it back through.
    w.varkun().grabbed = false;
    // Put 3 units to the right at the runner's height and sent left at 20, so its path crosses a
    // runner that is no longer spared for being grabbed.
    f.setPosition({w.varkunObject().position().x + 3.0f, w.varkunObject().position().y, 0});
    if (f.body) f.body->setVelocity({-20.0f, 0.0f});
    // Emptied so that the check below sees the second pass alone.
    trace.clear();
    w.framesUntil(20, {{"ev", "message"}}, &trace);
    EXPECT_TRUE(eventsMatching(trace, {{"ev", "message"}, {"name", "DieAlarm"}}).empty());
    EXPECT_FALSE(w.varkun().isDie);
}

INSTANTIATE_TEST_SUITE_P(Fighters, AirHeld,
                         ::testing::Values(HeldCase{"Wototo", "wototo", {-6, -9, 0}},
                                           HeldCase{"Brisel", "brisel", {-12, -18, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Removal

struct LimitCase {
    const char* name;
    const char* fighter;
    float x, y;
    bool removed;
};
void PrintTo(const LimitCase& c, std::ostream* os) {
    *os << c.name;
}

class AirRemoval : public ::testing::TestWithParam<LimitCase> {};

// Each fighter has a single limit: x below -50 for the wototo, y below -50 for Brisel. Exactly -50
// stays and -50.01 goes. The far cases on other sides also set them apart from
// run::beyondRemovalLimits(), which would be true there.
TEST_P(AirRemoval, IsStrictAndOnItsOwnSideOnly) {
    const LimitCase& c = GetParam();
    AirWorld w;
    vk::Object& f = w.place(c.fighter, {0, 0, 0});
    w.frame();
    // Held in place, so only the test's position counts.
    f.body->type = vk::BodyType::Static;
    f.setPosition({c.x, c.y, 0});
    w.frames(2);
    EXPECT_EQ(w.countTemplate(c.fighter), c.removed ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    Limits, AirRemoval,
    ::testing::Values(LimitCase{"WototoOnTheLeftLimitStays", "wototo", -50.0f, 0.0f, false},
                      LimitCase{"WototoJustPastTheLeftLimitGoes", "wototo", -50.01f, 0.0f, true},
                      LimitCase{"WototoFarBelowStays", "wototo", 0.0f, -80.0f, false},
                      LimitCase{"WototoFarRightStays", "wototo", 80.0f, 0.0f, false},
                      LimitCase{"BriselOnTheBottomLimitStays", "brisel", -12.0f, -50.0f, false},
                      LimitCase{"BriselJustPastTheBottomGoes", "brisel", -12.0f, -50.01f, true},
                      LimitCase{"BriselFarLeftStays", "brisel", -80.0f, 0.0f, false},
                      LimitCase{"BriselFarRightStays", "brisel", 80.0f, 0.0f, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The runner's death must not stop these two. In 30 frames the wototo has to move more than 1 unit
// left and Brisel more than 6 up. After 270 both must be gone, so from there the test counts
// templates and leaves the references alone.
TEST(AirFighters, KeepGoingAndLeaveWhileTheRunnerIsDead) {
    AirWorld w;
    w.send("DieAlarm");
    vk::Object& wototo = w.place("wototo", {10, 0, 0});
    vk::Object& brisel = w.place("brisel", {0, -18, 0});
    w.frames(30);
    EXPECT_LT(wototo.position().x, 9.0f);
    EXPECT_GT(brisel.position().y, -12.0f);
    w.frames(240);
    EXPECT_EQ(w.countTemplate("wototo"), 0);
    EXPECT_EQ(w.countTemplate("brisel"), 0);
}

// ---------------------------------------------------------------------------------------------
// Sounds and upkeep

TEST(AirFighters, BriselCallsOnceOnItsTenthFrame) {
    AirWorld w;
    vk::Object& b = w.place("brisel", {0, -18, 0});
    auto* ctl = b.behaviour<briselController>();
    ASSERT_TRUE(ctl);
    std::vector<nlohmann::json> trace;
    // Runs on to frame 60 although the call is due on frame 10, so that a second call would show
    // in the trace.
    const auto called = w.framesUntil(60, {{"ev", "sound"}, {"obj", "brisel"}}, &trace);
    ASSERT_TRUE(called);
    EXPECT_EQ(*called, 10);
    const auto sounds = eventsMatching(trace, {{"ev", "sound"}, {"obj", "brisel"}});
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0]["mode"], "play");
    ASSERT_GE(ctl->randomxd, 1);
    ASSERT_LE(ctl->randomxd, 4);
    // The number left in randomxd names the clip, so 3 means "briselCall3". It is read after 60
    // frames, so it must not change once the call is made.
    EXPECT_EQ(sounds[0]["clip"], "briselCall" + std::to_string(ctl->randomxd));
    EXPECT_EQ(fieldsOf(*ctl)["cont"], 60);
}

TEST(AirFighters, WototoStaysUprightAndLevel) {
    AirWorld w;
    vk::Object& f = w.place("wototo", {15, 3, 0});
    w.frame();
    // Tilted by hand, so the 0 checked below shows that the fighter turns itself upright and
    // didn't merely start that way.
    f.setRotation(40.0f);
    w.frames(30);
    EXPECT_FLOAT_EQ(f.rotation(), 0.0f);
    EXPECT_FLOAT_EQ(f.position().y, 3.0f);
    EXPECT_LT(f.position().x, 14.0f);
}

struct SpawnerCase {
    const char* name;
    float timer;
    int made;
};
void PrintTo(const SpawnerCase& c, std::ostream* os) {
    *os << c.name;
}

class WototoSpawner : public ::testing::TestWithParam<SpawnerCase> {};

TEST_P(WototoSpawner, MakesOneOnlyWhenItsTimerHasReachedTwo) {
    const SpawnerCase& c = GetParam();
    RunWorld w("air_spawner");
    w.frames(600);
    EXPECT_EQ(w.countTemplate("wototo"), 0) << "nothing advances its timer";
    vk::Behaviour& s = *w.game->find("spawner")->behaviours.front();
    EXPECT_EQ(fieldsOf(s)["timer"], 0.0f);
    w.takeTrace();
    setFields(s, {{"timer", c.timer}});
    w.frames(60);
    const auto spawns = eventsMatching(w.takeTrace(), {{"ev", "spawn"}, {"template", "wototo"}});
    ASSERT_EQ(static_cast<int>(spawns.size()), c.made);
    if (c.made) {
        // x is checked as a fixed 20, while y only has to lie between -15 and 10.
        EXPECT_EQ(spawns[0]["x"], 20.0f);
        EXPECT_GE(spawns[0]["y"].get<float>(), -15.0f);
        EXPECT_LE(spawns[0]["y"].get<float>(), 10.0f);
        EXPECT_EQ(fieldsOf(s)["timer"], 0.0f);
    } else {
        EXPECT_EQ(fieldsOf(s)["timer"], c.timer);
    }
}

INSTANTIATE_TEST_SUITE_P(Timers, WototoSpawner,
                         ::testing::Values(SpawnerCase{"JustUnderTwoMakesNothing", 1.99f, 0},
                                           SpawnerCase{"TwoMakesOneAndResets", 2.0f, 1},
                                           SpawnerCase{"MoreThanTwoMakesOneAndResets", 7.5f, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace varkun::testing

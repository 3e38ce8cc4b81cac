// Dravia and her fans, Cadrum and Gundra, with their warnings: whole runs from the director's
// positions, and the edges of their rules.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "engine/gfx/animator.hpp"
#include "engine/physics/body.hpp"
#include "game/hazards/incoming_marker.hpp"
#include "game/run/varkun_controller.hpp"
#include "tests/behaviours/run_world.hpp"
#include "tests/support/fields.hpp"

namespace varkun::testing {
namespace {

using testing_support::eventsMatching;
using vk::Key;

// Where the director puts them.
constexpr vk::Vec3 kDraviaPosition{18.0f, 7.5f, 0.0f};
constexpr vk::Vec3 kGundraPosition{18.0f, 3.5f, 0.0f};
constexpr vk::Vec3 kCadrumPosition{22.0f, -9.25f, 0.0f};

// The run scene, started, with the character standing on the ground.
struct StartedRun : RunWorld {
    // The order matters: three frames let the scene come up before the director is taken out, so
    // no attacker of its own joins a test. The two frames after localStart bring the character
    // into play, and the last takeTrace throws away the start-up events, so a test's first trace
    // holds what the test itself caused.
    StartedRun() : RunWorld("juego", 7, fixtureRoot()) {
        frames(3);
        withoutDirector();
        varkun().localStart = true;
        frames(2);
        takeTrace();
    }
    // Puts a template into the world with zero rotation and throws when there is none, so callers
    // can use the reference without a null check. The game owns the object: once it is destroyed
    // the reference must not be used, which is why tests that expect a removal go by countTemplate
    // or a saved id.
    vk::Object& place(const std::string& templ, vk::Vec3 at) {
        vk::Object* o = game->instantiate(templ, at, 0.0f);
        if (!o) throw std::runtime_error("no template " + templ);
        return *o;
    }
    // Runs until the character dies or `limit` frames pass; `answer` may press a key each frame.
    std::vector<nlohmann::json> play(int limit, const std::function<bool()>& answer = {}) {
        std::vector<nlohmann::json> all;
        // Death is tested before a frame runs, so the frame in which the character dies is still
        // played and its events kept. If the character is dead on entry, no frame runs at all.
        for (int i = 0; i < limit && !varkun().isDie; ++i) {
            // An empty `answer` counts as false and gives blank input. The snapshot is built anew
            // for each frame, so the key is down just in the frames where `answer` returns true.
            frame(answer && answer() ? keyDown(Key::Up) : vk::InputSnapshot{});
            for (auto& e : takeTrace()) all.push_back(std::move(e));
        }
        // The loop drains the trace after each frame, so this picks up something only when no
        // frame ran: events still pending from before the call.
        for (auto& e : takeTrace()) all.push_back(std::move(e));
        return all;
    }
    // Finds the first live object of a template, or null. Destroyed objects can still be in the
    // list and are passed over; an empty `pick` accepts whatever matches the template. The pointer
    // is borrowed, so look it up again after a frame instead of keeping it.
    vk::Object* first(const std::string& templ,
                      const std::function<bool(const vk::Object&)>& pick = {}) const {
        for (const auto& o : game->objects())
            if (o->templateName == templ && !o->destroyed() && (!pick || pick(*o))) return o.get();
        return nullptr;
    }
    // Keeps a freshly placed body where it is: no fall, no drift.
    static void pin(vk::Object& o) {
        // Needs an object with a body; callers whose template may lack one test for it first. Zero
        // gravity stops the fall, the huge mass makes a push from a script or a contact next to
        // nothing, and the zero velocity removes motion it already had.
        o.body->gravityScale = 0.0f;
        o.body->mass = 1e6f;
        o.body->setVelocity({0.0f, 0.0f});
    }
};

// Matches messages sent to the character by the named object; the same message from another sender
// does not count.
bool hasMessage(const std::vector<nlohmann::json>& trace, const std::string& from, const std::string& name) {
    return !eventsMatching(trace, {{"ev", "message"}, {"from", from}, {"to", "varkun"}, {"name", name}})
                .empty();
}
bool touched(const std::vector<nlohmann::json>& trace, const std::string& who) {
    // A contact event may name the pair in either order, so both are tried.
    for (const auto& e : eventsMatching(trace, {{"ev", "contact"}}))
        if ((e["a"] == who && e["b"] == "varkun") || (e["a"] == "varkun" && e["b"] == who)) return true;
    return false;
}

// ---------------------------------------------------------------------------------------------
// Whole runs: the character that stands still is hit; the right answer saves it.

struct FighterRun {
    // One whole run. `templ` is what gets placed, here a warning marker, while `killer` is the
    // object that must do the touching, such as the fan thrown by the Dravia that the marker lets
    // in.
    const char* name;
    const char* templ;
    vk::Vec3 at;
    const char* killer;  // the object whose touch sends DieAlarm
    // Given the world, whether to press "up" this frame; null: stand still.
    std::function<bool(StartedRun&)> answer;
    bool dies;
};

// One press as the low fan comes close: it flies at the character's middle.
bool jumpTheLowFan(StartedRun& w) {
    // The height test passes over fans thrown from higher up, which go above the character. A fan
    // moves 0.3 left per frame, so from x -5 it needs about 23 frames to reach the character near
    // x -12, time enough to be in the air. The state test keeps the key from being pressed again
    // in mid-jump.
    return w.first("fan", [](const vk::Object& f) {
        return f.position().y < -7.0f && f.position().x < -5.0f;
    }) && w.varkun().varkunState == VarkunState::running;
}
// One press as Cadrum walks up: it only reaches the character's chest.
bool jumpCadrum(StartedRun& w) {
    // The null test comes first, as there may be no Cadrum in the world yet or any more. At x -6
    // it still has 4.75 units to walk to -10.75, where it grabs a character that stands still.
    const vk::Object* c = w.first("cadrum");
    return c && c->position().x < -6.0f && w.varkun().varkunState == VarkunState::running;
}
// One press as Gundra leaps: the character is up while Gundra comes down past it.
bool jumpAsGundraLeaps(StartedRun& w) {
    // Gundra rides 0.195 left per frame and leaps past x -7, so the first frame below -6.2 comes
    // four or five frames ahead of the leap. Gundra stays below -6.2 afterwards, so the running
    // state is what ends the press.
    const vk::Object* g = w.first("gundra");
    return g && g->position().x < -6.2f && w.varkun().varkunState == VarkunState::running;
}

class AttackerRuns : public ::testing::TestWithParam<FighterRun> {};

// Plays one case to the death or to the frame limit and ties the outcome to the killer: touch,
// DieAlarm and death must all be there or all be absent. A death from another cause fails, and so
// does a touch that does not kill.
TEST_P(AttackerRuns, HitsTheIdleCharacterAndMissesTheRightAnswer) {
    const FighterRun& c = GetParam();
    StartedRun w;
    w.place(c.templ, c.at);
    std::function<bool()> answer;
    // Wraps the case's function, which wants the world, into the argument-free form play() takes.
    // For an idle case `answer` stays empty, since wrapping a null function would throw when
    // called.
    if (c.answer) answer = [&] { return c.answer(w); };
    // An idle run ends early, at the death. A run that survives goes through all 900 frames, so
    // the character must also outlast whatever follows the first attack.
    const auto trace = w.play(900, answer);

    EXPECT_EQ(w.varkun().isDie, c.dies);
    EXPECT_EQ(touched(trace, c.killer), c.dies);
    EXPECT_EQ(hasMessage(trace, c.killer, "DieAlarm"), c.dies);
    // Without this, a run in which the attacker missed by itself would pass as a good answer. The
    // jump animation shows that the key press was made and taken.
    if (c.answer) {
        EXPECT_FALSE(
            eventsMatching(trace, {{"ev", "anim"}, {"obj", "varkun"}, {"state", "VarkunJump2"}}).empty())
            << "the answer was never given";
    }
}

// Idle and jumped cases share template and position, so the key press is the one difference
// between them. The mid-height pair repeats Gundra from y 0, where its fall is shorter. The last
// argument names the cases from `name`, which must be unique and made of characters gtest allows
// in test names.
INSTANTIATE_TEST_SUITE_P(
    Attackers, AttackerRuns,
    ::testing::Values(
        FighterRun{"DraviaIdle", "incomingDravia", kDraviaPosition, "fan", nullptr, true},
        FighterRun{"DraviaJumped", "incomingDravia", kDraviaPosition, "fan", jumpTheLowFan, false},
        FighterRun{"GundraIdle", "incomingGundra", kGundraPosition, "gundra", nullptr, true},
        FighterRun{"GundraJumped", "incomingGundra", kGundraPosition, "gundra", jumpAsGundraLeaps, false},
        FighterRun{"GundraMidHeightIdle", "incomingGundra", {18.0f, 0.0f, 0.0f}, "gundra", nullptr, true},
        FighterRun{"GundraMidHeightJumped",
                   "incomingGundra",
                   {18.0f, 0.0f, 0.0f},
                   "gundra",
                   jumpAsGundraLeaps,
                   false}),
    [](const auto& info) { return std::string(info.param.name); });

// Cadrum does not kill on touch: it grabs, strikes and the character dies of its own count.
TEST(Cadrum, GrabsTheIdleCharacterWhichDiesHeld) {
    StartedRun w;
    w.place("cadrum", kCadrumPosition);
    // play() returns at the death, so the character must be caught and die within these 600
    // frames.
    const auto trace = w.play(600);
    EXPECT_TRUE(w.varkun().isDie);
    EXPECT_TRUE(w.varkun().grabbed);
    EXPECT_TRUE(touched(trace, "cadrum"));
    EXPECT_TRUE(hasMessage(trace, "cadrum", "GrabbedAlarm"));
    // Cadrum sends no DieAlarm, so the death above has to come from the character's own count
    // while held.
    EXPECT_FALSE(hasMessage(trace, "cadrum", "DieAlarm"));
}

TEST(Cadrum, AJumpClearsIt) {
    StartedRun w;
    w.place("cadrum", kCadrumPosition);
    // Long enough for Cadrum to pass under the character, short enough that it has not yet reached
    // x -50, where it would be removed.
    const auto trace = w.play(250, [&] { return jumpCadrum(w); });
    EXPECT_FALSE(w.varkun().grabbed);
    EXPECT_FALSE(w.varkun().isDie);
    EXPECT_FALSE(touched(trace, "cadrum"));
    // Fatal on purpose: the next line dereferences the same lookup.
    ASSERT_NE(w.first("cadrum"), nullptr);
    EXPECT_LT(w.first("cadrum")->position().x, -14.0f) << "it walked on under the jump";
}

// ---------------------------------------------------------------------------------------------
// Cadrum's grab and blows.

TEST(Cadrum, GrabHoldsTheCharacterInItsArmsAndStrikesFourTimes) {
    StartedRun w;
    vk::Object& cadrum = w.place("cadrum", kCadrumPosition);
    // Stays -1 until the grab message arrives, so the checks tied to the grab frame wait for it
    // and the assertion after the loop can tell that no grab took place.
    std::int64_t grabFrame = -1;
    std::vector<std::int64_t> blows, hits;
    std::vector<std::string> order;
    for (int i = 0; i < 500; ++i) {
        w.frame();
        for (const auto& e : w.takeTrace()) {
            // There is no filter on the receiver, so `order` lists whatever Cadrum sends, and an
            // extra message to anybody breaks the comparison below.
            if (e["ev"] != "message" || e["from"] != "cadrum") continue;
            order.push_back(e["name"]);
            if (e["name"] == "GrabbedAlarm") grabFrame = e["f"];
            // Stored as a distance from the grab frame, so the expected numbers do not depend on
            // how long Cadrum took to walk up.
            if (e["name"] == "Deathsound") blows.push_back(e["f"].get<std::int64_t>() - grabFrame);
            if (e["name"] == "PlayHitSounds") hits.push_back(e["f"].get<std::int64_t>() - grabFrame);
        }
        // True once, right after the grab frame has run, so these values are the ones that frame
        // left behind.
        if (grabFrame == w.game->frameNumber()) {
            // Held up in front of it, hanging where it was put.
            EXPECT_FLOAT_EQ(cadrum.position().x, -10.75f);
            EXPECT_FLOAT_EQ(w.varkunObject().body->gravityScale, 0.0f);
            EXPECT_TRUE(w.varkun().grabbed);
            EXPECT_EQ(cadrum.animator->current(), "CadrumGrab");
        }
    }
    // Without a grab the block above is skipped silently; this stops the test before it compares
    // meaningless distances.
    ASSERT_GE(grabFrame, 0);
    // The grab frame's own update is the first counted: blows on the 40th, 65th, 90th, 115th.
    EXPECT_EQ(blows, (std::vector<std::int64_t>{39, 64, 89, 114}));
    // Both messages of a blow go out in the same frame; the next check adds that Deathsound comes
    // first.
    EXPECT_EQ(hits, blows);
    EXPECT_EQ(order, (std::vector<std::string>{"GrabbedAlarm", "Deathsound", "PlayHitSounds", "Deathsound",
                                               "PlayHitSounds", "Deathsound", "PlayHitSounds", "Deathsound",
                                               "PlayHitSounds"}));
    EXPECT_TRUE(w.varkun().isDie) << "the character dies of its own count after the blows";
    // The box goes off with the grab, so the same Cadrum cannot touch and grab a second time.
    EXPECT_FALSE(cadrum.collider(vk::ColliderShape::Box)->enabled);
}

TEST(Cadrum, PlaysItsGrabSoundOnce) {
    StartedRun w;
    w.place("cadrum", kCadrumPosition);
    const auto trace = w.play(600);
    // The trace covers the whole hold up to the death, so a sound started again on a later held
    // frame would raise the count above one.
    EXPECT_EQ(eventsMatching(trace, {{"ev", "sound"}, {"obj", "cadrum"}, {"clip", "cadrumGrab"}}).size(), 1u);
}

// A dead character is not grabbed: Cadrum keeps its box and, the world having stopped, stands still.
TEST(Cadrum, DoesNotGrabADeadCharacter) {
    StartedRun w;
    // Sent before Cadrum is placed, so Cadrum meets a character that is already dead from its
    // first update on.
    w.send("DieAlarm");
    // Already past x -10.75, where a living character is grabbed, so distance is not what prevents
    // the grab.
    vk::Object& cadrum = w.place("cadrum", {-11.5f, -9.25f, 0.0f});
    // play() runs no frame for a dead character, so the updates may come only from the ten frames
    // below. Both traces are searched for that reason.
    const auto trace = w.play(1);
    w.frames(10);
    const auto later = w.takeTrace();
    EXPECT_FALSE(w.varkun().grabbed);
    EXPECT_FALSE(hasMessage(trace, "cadrum", "GrabbedAlarm"));
    EXPECT_FALSE(hasMessage(later, "cadrum", "GrabbedAlarm"));
    // A grab would have switched the box off.
    EXPECT_TRUE(cadrum.collider(vk::ColliderShape::Box)->enabled);
    EXPECT_FLOAT_EQ(cadrum.position().x, -11.5f);
}

// ---------------------------------------------------------------------------------------------
// A held character: only Dravia's own touch kills it.

struct HeldCase {
    const char* name;
    const char* templ;
    bool kills;
};

// How far in x the attacker's box lies from its origin. To bring Gundra's box over x -12, its
// origin has to go to -12 - 3 = -15; the others are placed at -12 itself.
float boxAhead(const std::string& templ) {
    return templ == "gundra" ? 3.0f : 0.0f;
}

class HeldByAttackers : public ::testing::TestWithParam<HeldCase> {};

TEST_P(HeldByAttackers, OnlyDraviaKillsIt) {
    const HeldCase& c = GetParam();
    StartedRun w;
    // The test sends the grab itself, so the character is held with no Cadrum in the world to
    // strike it.
    w.send("GrabbedAlarm");
    // Its box (Gundra's sits ahead of its origin) over the character.
    const float dx = boxAhead(c.templ);
    vk::Object& o = w.place(c.templ, {-12.0f - dx, -9.0f, 0.0f});
    // Pinned so the box stays over the character until the contact is reported; a template without
    // a body has nothing to pin.
    if (o.body) StartedRun::pin(o);
    // Enough frames for a contact and its messages, yet too few for the held character to die of
    // its own count, which would spoil the cases expected to survive.
    w.frames(3);
    const auto trace = w.takeTrace();
    // Shows that the attacker did arrive, so a surviving character was spared and not merely
    // missed.
    EXPECT_TRUE(touched(trace, c.templ));
    EXPECT_EQ(w.varkun().isDie, c.kills);
    EXPECT_EQ(hasMessage(trace, c.templ, "DieAlarm"), c.kills);
    EXPECT_FALSE(o.collider(vk::ColliderShape::Box)->enabled) << "spent on its first touch";
}

INSTANTIATE_TEST_SUITE_P(Attackers, HeldByAttackers,
                         ::testing::Values(HeldCase{"Fan", "fan", false}, HeldCase{"Gundra", "gundra", false},
                                           HeldCase{"Dravia", "dravia", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Dravia's throws: every 23 frames above y -1, none from -1 down to just above -9, one last at -9.

struct ThrowCase {
    const char* name;
    float y;
    int frames;  // updates run at that height
    int fans;    // fans thrown
    bool lastt;
};

class DraviaThrows : public ::testing::TestWithParam<ThrowCase> {};

// Holds Dravia at one height for a number of updates and counts the fans spawned, which isolates
// the height rule from her usual movement.
TEST_P(DraviaThrows, ByHeight) {
    const ThrowCase& c = GetParam();
    StartedRun w;
    vk::Object& d = w.place("dravia", {18.0f, c.y, 0.0f});
    StartedRun::pin(d);
    int thrown = 0;
    for (int i = 0; i < c.frames; ++i) {
        // Held at its height: its push down never moves it off.
        d.setPosition({18.0f, c.y, 0.0f});
        d.body->setVelocity({0.0f, 0.0f});
        w.frame();
        // Reading the trace also empties it, so each fan is counted in its own frame and not again
        // later.
        thrown +=
            static_cast<int>(eventsMatching(w.takeTrace(), {{"ev", "spawn"}, {"template", "fan"}}).size());
    }
    // Confirms that the height was still exact after the last frame, so the count belongs to the
    // height under test.
    EXPECT_FLOAT_EQ(d.position().y, c.y);
    EXPECT_EQ(thrown, c.fans);
    // Private flags are read through the field list, as --dump does.
    EXPECT_EQ(testing_support::fieldsOf(*d.behaviours.front())["lastt"], c.lastt);
}

// 69 frames are three cycles of 23, so a high Dravia throws three times; 22 frames stop one short
// and 23 give exactly one. The limits differ in kind: at -1 itself there is no throw, while -9
// itself does throw. At or below -9 the count stays at one over 69 frames, because the last throw
// sets `lastt`.
INSTANTIATE_TEST_SUITE_P(Attackers, DraviaThrows,
                         ::testing::Values(ThrowCase{"HighEvery23Frames", 5.0f, 69, 3, false},
                                           ThrowCase{"NotBefore23", 5.0f, 22, 0, false},
                                           ThrowCase{"AtMinus1None", -1.0f, 69, 0, false},
                                           ThrowCase{"JustAboveMinus1", -0.99f, 23, 1, false},
                                           ThrowCase{"JustAboveMinus9None", -8.99f, 69, 0, false},
                                           ThrowCase{"AtMinus9OnceAndLast", -9.0f, 69, 1, true},
                                           ThrowCase{"BelowMinus9OnceAndLast", -20.0f, 69, 1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The final throw before the first cycle uses the template's call number, 0: a silent fan.
TEST(Dravia, LowThrowBeforeAnyCycleIsSilent) {
    StartedRun w;
    vk::Object& d = w.place("dravia", {18.0f, -9.5f, 0.0f});
    StartedRun::pin(d);
    w.frames(3);
    const auto trace = w.takeTrace();
    // The fan has to be there, otherwise the missing sound would prove nothing.
    EXPECT_EQ(eventsMatching(trace, {{"ev", "spawn"}, {"template", "fan"}}).size(), 1u);
    EXPECT_TRUE(eventsMatching(trace, {{"ev", "sound"}, {"obj", "dravia"}}).empty());
}

TEST(Dravia, ACycleThrowCallsOneOfItsSeven) {
    StartedRun w;
    vk::Object& d = w.place("dravia", {18.0f, 5.0f, 0.0f});
    StartedRun::pin(d);
    // One frame more than a cycle, so the first throw and its call are in the trace while the
    // second, on update 46, is far off.
    w.frames(24);
    const auto calls = eventsMatching(w.takeTrace(), {{"ev", "sound"}, {"obj", "dravia"}, {"mode", "play"}});
    // Stops here when the count is wrong, because the next line reads the first entry.
    ASSERT_EQ(calls.size(), 1u);
    // rfind with start 0 returns 0 just when the clip name begins with the prefix. Which of the
    // seven was chosen is left open.
    EXPECT_EQ(calls[0]["clip"].get<std::string>().rfind("draviaFan", 0), 0u) << calls[0].dump();
}

// ---------------------------------------------------------------------------------------------
// Leaving the run: strict limits, tested before the world's stop.

struct LimitCase {
    const char* name;
    const char* templ;
    vk::Vec3 at;
    bool removed;
};

class AttackerRemoval : public ::testing::TestWithParam<LimitCase> {};

// Places an object on or just beyond a limit and runs a single frame. The DieAlarm sent first
// stops the world, so a removal here shows that the limit is tested ahead of that stop.
TEST_P(AttackerRemoval, StrictAndEvenWhileTheWorldStandsStill) {
    const LimitCase& c = GetParam();
    StartedRun w;
    w.send("DieAlarm");
    vk::Object& o = w.place(c.templ, c.at);
    // Keeps gravity from carrying the object over a limit it was placed on exactly.
    if (o.body) StartedRun::pin(o);
    w.frame();  // its start and first update
    // Counts by template because a removed object must not be reached through its reference.
    EXPECT_EQ(w.countTemplate(c.templ), c.removed ? 0 : 1);
}

// The limits are strict: exactly 10 or -50 stays, 0.01 beyond goes. The fans on the left start
// short of -50 because a fan flies on while the world stands still: -49.5 becomes -49.8 and stays,
// -49.75 becomes -50.05 and goes.
INSTANTIATE_TEST_SUITE_P(
    Attackers, AttackerRemoval,
    ::testing::Values(LimitCase{"FanAtTop", "fan", {0.0f, 10.0f, 0.0f}, false},
                      LimitCase{"FanAboveTop", "fan", {0.0f, 10.01f, 0.0f}, true},
                      LimitCase{"FanNearLeft", "fan", {-49.5f, 0.0f, 0.0f}, false},
                      LimitCase{"FanPastLeft", "fan", {-49.75f, 0.0f, 0.0f}, true},
                      LimitCase{"CadrumAtLeft", "cadrum", {-50.0f, -9.25f, 0.0f}, false},
                      LimitCase{"CadrumPastLeft", "cadrum", {-50.01f, -9.25f, 0.0f}, true},
                      LimitCase{"GundraAtBottom", "gundra", {0.0f, -50.0f, 0.0f}, false},
                      LimitCase{"GundraPastBottom", "gundra", {0.0f, -50.01f, 0.0f}, true},
                      LimitCase{"DraviaAtBottom", "dravia", {18.0f, -50.0f, 0.0f}, false},
                      LimitCase{"DraviaPastBottom", "dravia", {18.0f, -50.01f, 0.0f}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A fan thrown from above the top is gone in its first frame and never reaches anybody.
TEST(Fan, ThrownFromHighIsGoneAtOnce) {
    StartedRun w;
    w.place("fan", {18.0f, 11.0f, 0.0f});
    w.frames(2);
    EXPECT_EQ(w.countTemplate("fan"), 0);
}

TEST(Fan, FliesLeftWhateverTheCharacterDoes) {
    StartedRun w;
    // With the character dead the world stands still for Cadrum and Gundra, but the fan must go on
    // flying.
    w.send("DieAlarm");
    vk::Object& f = w.place("fan", {10.0f, 2.0f, 0.0f});
    w.frames(10);  // its start and first update share a frame
    // Ten updates of 0.3 take it from 10 to 7. The tolerance absorbs the rounding that repeated
    // small steps build up.
    EXPECT_NEAR(f.position().x, 7.0f, 1e-4);
    EXPECT_FLOAT_EQ(f.position().y, 2.0f);
    EXPECT_FLOAT_EQ(f.rotation(), 0.0f);
}

// ---------------------------------------------------------------------------------------------
// Cadrum and Gundra stand still with the world; Gundra past its leap point still leaps.

struct StillCase {
    const char* name;
    const char* templ;
    const char* message;
};

class AttackerStandsStill : public ::testing::TestWithParam<StillCase> {};

TEST_P(AttackerStandsStill, WhileTheCharacterIsOutOfPlay) {
    const StillCase& c = GetParam();
    StartedRun w;
    w.send(c.message);
    // x 5 is well clear of the character and short of Gundra's leap point at -7, so Gundra is
    // tested while it would still be riding.
    vk::Object& o = w.place(c.templ, {5.0f, 2.0f, 0.0f});
    w.frames(11);
    // Just x is checked: the object is not pinned, so its height is left out of the rule.
    EXPECT_FLOAT_EQ(o.position().x, 5.0f);
}

INSTANTIATE_TEST_SUITE_P(Attackers, AttackerStandsStill,
                         ::testing::Values(StillCase{"CadrumDead", "cadrum", "DieAlarm"},
                                           StillCase{"CadrumHeld", "cadrum", "GrabbedAlarm"},
                                           StillCase{"GundraDead", "gundra", "DieAlarm"},
                                           StillCase{"GundraHeld", "gundra", "GrabbedAlarm"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Starts Gundra at x -8, already beyond -7. The stopped world holds back its ride, so x must not
// change, yet the leap still switches gravity to 7 and brings it down from 5 to below 4 within 20
// frames.
TEST(Gundra, PastItsLeapPointLeapsEvenWhileTheWorldStandsStill) {
    StartedRun w;
    w.send("DieAlarm");
    vk::Object& g = w.place("gundra", {-8.0f, 5.0f, 0.0f});
    w.frames(20);
    const auto trace = w.takeTrace();
    EXPECT_FLOAT_EQ(g.position().x, -8.0f);
    EXPECT_FLOAT_EQ(g.body->gravityScale, 7.0f);
    EXPECT_LT(g.position().y, 4.0f);
    EXPECT_EQ(g.animator->current(), "gundraanimjump");
    // One cry, though the leap steps repeat every frame.
    EXPECT_EQ(eventsMatching(trace, {{"ev", "sound"}, {"obj", "gundra"}}).size(), 1u);
}

TEST(Gundra, RidesAtItsHeightUntilItsLeapPoint) {
    StartedRun w;
    vk::Object& g = w.place("gundra", {-5.0f, 3.5f, 0.0f});
    // Ten steps of 0.195 give -5 - 1.95 = -6.95, the last position before the leap point, so
    // gravity must still be off.
    w.frames(10);
    EXPECT_NEAR(g.position().x, -5.0f - 10 * 0.195f, 1e-4);
    EXPECT_FLOAT_EQ(g.position().y, 3.5f);
    EXPECT_FLOAT_EQ(g.body->gravityScale, 0.0f);
    // The eleventh step reaches -7.145. The second frame gives Gundra an update that starts beyond
    // the point, whether it tests before or after moving.
    w.frames(2);  // now past -7
    EXPECT_FLOAT_EQ(g.body->gravityScale, 7.0f);
}

// ---------------------------------------------------------------------------------------------
// The warnings.

TEST(AttackerWarnings, GundraMarkerLetsInOneGundraThenItsThreeGroundPieces) {
    StartedRun w;
    vk::Object& m = w.place("incomingGundra", kGundraPosition);
    // Drops the marker's own spawn event, which the loop below would otherwise take for the
    // firing.
    w.takeTrace();
    // Copied while the marker is alive, because `m` must not be used once the marker has destroyed
    // itself.
    const vk::ObjectId marker = m.id();
    std::vector<nlohmann::json> spawns;
    std::int64_t fired = -1;
    // Ends after the frame with the first spawn, and that frame's trace is read to its end, so
    // pieces spawned later would be missing from the count of four.
    for (int i = 0; i < 200 && fired < 0; ++i) {
        w.frame();
        for (const auto& e : w.takeTrace()) {
            if (e["ev"] == "spawn") {
                spawns.push_back(e);
                fired = e["f"];
            }
            if (e["ev"] == "destroy" && e["id"] == marker) {
                // Relies on the destroy event following the spawns in the trace, since `fired` is
                // still -1 before the first of them.
                EXPECT_EQ(e["f"], fired) << "gone in its firing frame";
            }
        }
    }
    ASSERT_EQ(spawns.size(), 4u);
    // From the marker at (18, 3.5), Gundra enters 6 further right at the same height. The ground
    // pieces lie 0.5 lower, one at Gundra's x and the others 1.2 to either side: 24 - 1.2 = 22.8
    // and 24 + 1.2 = 25.2. The order of spawning is part of the check.
    const std::vector<std::tuple<std::string, float, float>> want = {{"gundra", 24.0f, 3.5f},
                                                                     {"gundraGround", 24.0f, 3.0f},
                                                                     {"gundraGround", 22.8f, 3.0f},
                                                                     {"gundraGround", 25.2f, 3.0f}};
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(spawns[i]["template"], std::get<0>(want[i])) << i;
        EXPECT_NEAR(spawns[i]["x"].get<float>(), std::get<1>(want[i]), 1e-4) << i;
        EXPECT_NEAR(spawns[i]["y"].get<float>(), std::get<2>(want[i]), 1e-4) << i;
        EXPECT_EQ(spawns[i]["f"], fired) << "all in one frame";
    }
    // The destroy check in the loop is skipped if no such event comes, so this makes sure the
    // marker is really gone.
    EXPECT_EQ(w.game->get(marker), nullptr);
}

TEST(AttackerWarnings, DraviaMarkerLetsDraviaInAboveItself) {
    StartedRun w;
    w.place("incomingDravia", kDraviaPosition);
    w.takeTrace();
    std::vector<nlohmann::json> spawns;
    // Stops at the first frame that spawns something, so `spawns` holds that one frame's objects,
    // and Dravia must be alone in it.
    for (int i = 0; i < 200 && spawns.empty(); ++i) {
        w.frame();
        spawns = eventsMatching(w.takeTrace(), {{"ev", "spawn"}});
    }
    ASSERT_EQ(spawns.size(), 1u);
    EXPECT_EQ(spawns[0]["template"], "dravia");
    EXPECT_NEAR(spawns[0]["x"].get<float>(), 18.0f, 1e-4);
    // The marker's height plus 5.5: 7.5 + 5.5 = 13. Her x is the marker's own.
    EXPECT_NEAR(spawns[0]["y"].get<float>(), 13.0f, 1e-4);
}

struct TimerCase {
    const char* name;
    const char* templ;
    std::int32_t timer;
    int firesOnUpdate;  // 0: never
};

class AttackerMarkerTimer : public ::testing::TestWithParam<TimerCase> {};

TEST_P(AttackerMarkerTimer, FiresOnItsTimersFrameOnly) {
    const TimerCase& c = GetParam();
    StartedRun w;
    vk::Object& m = w.place(c.templ, {18.0f, 0.0f, 0.0f});
    // Set before the marker's first update, so the countdown starts from the chosen value and not
    // from the template's.
    testing_support::setFields(*m.behaviour<IncomingMarker>(), {{"timer", c.timer}});
    // Without this, the marker's own spawn event would be read as a firing on update 1.
    w.takeTrace();
    int firedOn = 0;
    for (int update = 1; update <= 120; ++update) {
        w.frame();
        // Keeps the first firing and runs on to update 120, so the count below sees the marker's
        // state long after it should have fired.
        if (!eventsMatching(w.takeTrace(), {{"ev", "spawn"}}).empty() && firedOn == 0) firedOn = update;
    }
    EXPECT_EQ(firedOn, c.firesOnUpdate);
    // A marker that has fired removes itself; one that did not fire is still standing after 120
    // updates.
    EXPECT_EQ(w.countTemplate(c.templ), c.firesOnUpdate ? 0 : 1);
}

// A timer of 1 fires on the very first update and 30 on the thirtieth. A marker that starts at 0
// or below does not fire, so a value of zero or less serves to keep it waiting.
INSTANTIATE_TEST_SUITE_P(Attackers, AttackerMarkerTimer,
                         ::testing::Values(TimerCase{"DraviaTimer1", "incomingDravia", 1, 1},
                                           TimerCase{"DraviaTimer30", "incomingDravia", 30, 30},
                                           TimerCase{"DraviaTimer0", "incomingDravia", 0, 0},
                                           TimerCase{"GundraTimer1", "incomingGundra", 1, 1},
                                           TimerCase{"GundraTimerNegative", "incomingGundra", -5, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace varkun::testing

// Platforms and bouncers on their real templates, placed where the director places them, with the
// real character on a flat runway.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/data/field_json.hpp"
#include "engine/gfx/sprite.hpp"
#include "engine/physics/body.hpp"
#include "tests/behaviours/run_world.hpp"
#include "tests/support/fields.hpp"

namespace varkun::testing {
namespace {

using testing_support::eventsMatching;
using vk::Key;

// How far the scrolling templates move left in a frame while the character is in play. The removal
// cases use the same step: -50.195 is one step past the limit at -50.
constexpr float kStep = 0.195f;

// The runway with the run started and the character resting on the ground (top at y -10).
struct Runway : RunWorld {
    // Three frames let the character settle before the run is started, and their events are
    // dropped so that a test begins with an empty trace.
    Runway() : RunWorld("runway") {
        frames(3);
        varkun().localStart = true;
        takeTrace();
    }
    // The reference is good only while the object lives; a test that runs past its removal keeps a
    // ref and asks alive().
    vk::Object& place(const std::string& templ, float x, float y) {
        vk::Object* o = game->instantiate(templ, {x, y, 0.0f}, 0.0f);
        if (!o) throw std::runtime_error("no template " + templ);
        return *o;
    }
    // By reference, not by the object: a removed one is freed at the end of its frame.
    bool alive(vk::ObjectRef ref) const {
        const vk::Object* o = game->get(ref);
        return o != nullptr && !o->destroyed();
    }
    // Runs frames until `done` holds or `limit` frames have passed; false when it never held.
    template <class F>
    bool until(F done, int limit, const vk::InputSnapshot& in = {}) {
        // The condition is tested before each frame, so none runs if it already holds, and once
        // more after the last, so a change on the final frame still counts.
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            frame(in);
        }
        return done();
    }
    // Puts the character just above a surface whose top is `top`, falling, out of jumps.
    void dropOnto(float top) {
        // A character at rest has its centre 1.0 above the surface, so 1.3 leaves it 0.3 clear.
        // With no jumps left and a jump state, standing() stays false until the landing sets both
        // back.
        varkunObject().setPosition({-12.0f, top + 1.3f, 0.0f});
        varkunObject().body->setVelocity({0.0f, 0.0f});
        varkun().intJump = 0;
        varkun().varkunState = VarkunState::jumping1;
    }
    // Landing on the ground satisfies this too, so tests check the height as well.
    bool standing() { return varkun().varkunState == VarkunState::running && varkun().intJump == 2; }
};

// A behaviour's field as the dump shows it.
nlohmann::json fieldOf(vk::Object& o, const std::string& behaviour, const std::string& field) {
    for (auto& b : o.behaviours) {
        if (b->typeName() != behaviour) continue;
        return testing_support::fieldsOf(*b)[field];
    }
    return nullptr;
}

// --- Landing --------------------------------------------------------------------------------------

struct LandingCase {
    const char* name;
    const char* templ;
    // The platform's centre; for a row of three, the middle one's.
    float x, y;
    bool group;  // the director's row of three small platforms 1.2 apart
};

class PlatformLanding : public ::testing::TestWithParam<LandingCase> {};

TEST_P(PlatformLanding, TheCharacterLandsOnItWhereTheDirectorPlacesIt) {
    const LandingCase& c = GetParam();
    Runway w;
    // The longest wait below is from x 50: 60.5 units at 0.195 a frame take 311 frames, inside the
    // limit of 400.
    vk::Object& middle = w.place(c.templ, c.x, c.y);
    if (c.group) {
        w.place(c.templ, c.x - 1.2f, c.y);
        w.place(c.templ, c.x + 1.2f, c.y);
    }
    // Wait on the ground until it has come in over the character.
    ASSERT_TRUE(w.until([&] { return middle.position().x <= -10.5f; }, 400));
    EXPECT_FLOAT_EQ(middle.position().y, c.y);
    // The surface is 0.25 above the platform's centre: a y of -5 gives a top of -4.75 and a
    // character resting at -3.75.
    const float top = c.y + 0.25f;
    w.dropOnto(top);
    // The character has stood on the ground until now, so older events go and the collision found
    // below belongs to this landing.
    w.takeTrace();
    ASSERT_TRUE(w.until([&] { return w.standing(); }, 30)) << "never landed";
    // Two more frames show that it stays up and does not sink through.
    w.frames(2);
    EXPECT_TRUE(w.standing());
    EXPECT_NEAR(w.varkunObject().position().y, top + 1.0f, 0.05f);
    EXPECT_FALSE(eventsMatching(w.takeTrace(), {{"ev", "contact"}, {"kind", "collision"}}).empty());
}

INSTANTIATE_TEST_SUITE_P(
    DirectorPositions, PlatformLanding,
    ::testing::Values(LandingCase{"SmallRowLow", "platform", 24.0f, -5.0f, true},
                      LandingCase{"SmallRowMid", "platform", 24.0f, -2.0f, true},
                      LandingCase{"SmallRowHigh", "platform", 24.0f, 0.0f, true},
                      LandingCase{"Large", "platformLarge", 40.0f, -2.0f, false},
                      LandingCase{"LargeLowLadder", "platformLarge", 40.0f, -4.5f, false},
                      LandingCase{"LargeMidLadder", "platformLarge", 40.0f, 0.5f, false},
                      LandingCase{"LargeTopLadder", "platformLarge", 40.0f, 5.5f, false},
                      LandingCase{"LargeRaisedBySix", "platformLarge", 40.0f, 4.0f, false},
                      LandingCase{"LargeNearAndLow", "platformLarge", 24.0f, -4.5f, false},
                      LandingCase{"LargeSecondOfRollTwelve", "platformLarge", 50.0f, 5.0f, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PlatformLanding, ADoubleJumpFromTheGroundReachesTheLowRowOfSmallPlatforms) {
    Runway w;
    vk::Object& middle = w.place("platform", 24.0f, -5.0f);
    w.place("platform", 22.8f, -5.0f);
    w.place("platform", 25.2f, -5.0f);
    // Jump when the row is about 110 frames away, jump again at the top of the first jump.
    ASSERT_TRUE(w.until([&] { return middle.position().x <= 9.5f; }, 200));
    w.frame(keyDown(Key::Up));
    // Waits until the upward speed has run out, so the second jump adds to the full height of the
    // first.
    ASSERT_TRUE(w.until([&] { return w.varkunObject().body->velocity().y <= 0.0f; }, 60));
    w.frame(keyDown(Key::Up));
    EXPECT_EQ(w.varkun().intJump, 0);
    ASSERT_TRUE(w.until([&] { return w.standing(); }, 120));
    // Back on the ground the character would also count as standing, with its centre at -9. The
    // height, -3.75 here, tells the two apart.
    EXPECT_NEAR(w.varkunObject().position().y, -5.0f + 0.25f + 1.0f, 0.05f) << "landed somewhere else";
}

// --- Scrolling, removal and the still world -----------------------------------------------------

const char* const kScrolling[] = {"platform", "platformLarge", "platformExtraBig", "bumper", "mate"};

// Dead and Grabbed both hold the world still, through separate flags that setPlayer() sets; Alive
// leaves both flags as they are.
enum class Player { Alive, Dead, Grabbed };

struct RemovalCase {
    const char* name;
    Player player;
    float x;
    int frames;
    bool gone;
};

class ScrollingRemoval : public ::testing::TestWithParam<std::tuple<const char*, RemovalCase>> {};

void setPlayer(Runway& w, Player p) {
    if (p == Player::Dead) w.varkun().isDie = true;
    if (p == Player::Grabbed) w.varkun().grabbed = true;
}

// The cases fix the order within a frame: limit test, still-world test, move. A platform at -50 is
// not past the limit, so with a live character its first frame takes it to -50.195 and its second
// removes it. With the still-world test first, the dead and grabbed cases at -50.195 would never
// go.
TEST_P(ScrollingRemoval, LeavesOnlyStrictlyPastTheLeftLimitAndBeforeTheStillWorldTest) {
    const auto& [templ, c] = GetParam();
    Runway w;
    setPlayer(w, c.player);
    // Kept as a ref, because the frames that follow may free the object.
    const vk::ObjectRef o = w.place(templ, c.x, 2.0f).ref();
    w.frames(c.frames);
    EXPECT_EQ(!w.alive(o), c.gone);
}

INSTANTIATE_TEST_SUITE_P(
    Edges, ScrollingRemoval,
    ::testing::Combine(
        ::testing::ValuesIn(kScrolling),
        ::testing::Values(RemovalCase{"OnTheLimitStaysWhileStill", Player::Dead, -50.0f, 5, false},
                          RemovalCase{"OneStepPastGoesWhileDead", Player::Dead, -50.195f, 1, true},
                          RemovalCase{"OneStepPastGoesWhileGrabbed", Player::Grabbed, -50.195f, 1, true},
                          RemovalCase{"OnTheLimitMovesOnFirst", Player::Alive, -50.0f, 1, false},
                          RemovalCase{"OnTheLimitGoesNextFrame", Player::Alive, -50.0f, 2, true},
                          RemovalCase{"FarRightStays", Player::Alive, 52.0f, 3, false})),
    [](const auto& info) {
        return std::string(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name;
    });

struct StillCase {
    const char* name;
    Player player;
    bool moves;
};

class ScrollingStillWorld : public ::testing::TestWithParam<std::tuple<const char*, StillCase>> {};

TEST_P(ScrollingStillWorld, MovesOneStepAFrameOnlyWhileTheCharacterIsInPlay) {
    const auto& [templ, c] = GetParam();
    Runway w;
    setPlayer(w, c.player);
    vk::Object& o = w.place(templ, 30.0f, 3.0f);
    float expected = 30.0f;
    for (int i = 0; i < 20; ++i) {
        w.frame();
        // Subtracted step by step, as the object moves, so that float rounding builds up alike on
        // both sides; 30 - i * kStep could round differently.
        if (c.moves) expected -= kStep;
        ASSERT_FLOAT_EQ(o.position().x, expected) << "frame " << i + 1;
        ASSERT_FLOAT_EQ(o.position().y, 3.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Players, ScrollingStillWorld,
                         ::testing::Combine(::testing::ValuesIn(kScrolling),
                                            ::testing::Values(StillCase{"Alive", Player::Alive, true},
                                                              StillCase{"Dead", Player::Dead, false},
                                                              StillCase{"Grabbed", Player::Grabbed, false})),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name;
                         });

// --- The bouncer --------------------------------------------------------------------------------

TEST(Bumper, GivesOneMoreJumpInTheAirAndHides) {
    Runway w;
    w.varkunObject().setPosition({-12.0f, 0.0f, 0.0f});
    w.varkun().intJump = 0;  // both jumps used
    w.varkun().varkunState = VarkunState::jumping1;
    // Half a unit below the character's centre, so the two overlap on the very next frame.
    vk::Object& b = w.place("bumper", -12.0f, -0.5f);
    w.frame();
    EXPECT_EQ(w.varkun().intJump, 1);
    EXPECT_FALSE(b.sprite->visible());
    auto trace = w.takeTrace();
    EXPECT_EQ(eventsMatching(trace, {{"ev", "message"}, {"to", "varkun"}, {"name", "AnotherJump"}}).size(),
              1u);
    EXPECT_EQ(
        eventsMatching(trace, {{"ev", "sound"}, {"obj", "bumper"}, {"clip", "bumper"}, {"mode", "play"}})
            .size(),
        1u);
    // The jump it gave is a real one.
    w.frame(keyDown(Key::Up));
    // The press takes the count from 1 back to 0, and the speed of 18 shows it was honoured in the
    // air although the character's own two jumps were gone.
    EXPECT_EQ(w.varkun().intJump, 0);
    EXPECT_FLOAT_EQ(w.varkunObject().body->velocity().y, 18.0f);
    EXPECT_EQ(w.varkun().varkunState, VarkunState::jumping1);
}

TEST(Bumper, EveryPassBouncesAgainAndItStaysHidden) {
    Runway w;
    vk::Object& b = w.place("bumper", -12.0f, -8.5f);
    w.frame();
    // On the ground the character already has 2 jumps, so the count going to 3 shows that the
    // bounce is not capped.
    EXPECT_EQ(w.varkun().intJump, 3);
    // Out of it and back in: it is invisible now, but still there and still a trigger.
    b.setPosition({-12.0f, 6.0f, 0.0f});
    // Two frames apart end the overlap, so that coming back is a new entry into the trigger.
    w.frames(2);
    b.setPosition({-12.0f, -8.5f, 0.0f});
    // Drops the first pass's events: the one sound and the absence of sprite events below are
    // about the second pass.
    w.takeTrace();
    w.frame();
    EXPECT_EQ(w.varkun().intJump, 4);
    EXPECT_TRUE(w.alive(b.ref()));
    EXPECT_FALSE(b.sprite->visible());
    auto trace = w.takeTrace();
    EXPECT_EQ(eventsMatching(trace, {{"ev", "sound"}, {"obj", "bumper"}, {"clip", "bumper"}}).size(), 1u);
    EXPECT_TRUE(eventsOf(trace, "sprite", "bumper").empty()) << "hidden once, for good";
}

// --- The large platform ------------------------------------------------------------------------

class LargeLifetime : public ::testing::TestWithParam<Player> {};

// With a dead character the platform stays at x 40, far from the left limit, so its removal there
// comes from its own frame counter and not from its position.
TEST_P(LargeLifetime, IsThereOnItsFrame450AndGoneAfterIts451st) {
    Runway w;
    setPlayer(w, GetParam());
    vk::Object& p = w.place("platformLarge", 40.0f, -2.0f);
    w.frames(450);
    // Taken before the frame that removes the platform, since p must not be read after it.
    const vk::ObjectRef ref = p.ref();
    ASSERT_TRUE(w.alive(ref));
    EXPECT_EQ(fieldOf(p, "PlataformBigController", "cont"), 450);
    w.frame();
    EXPECT_FALSE(w.alive(ref));
}

INSTANTIATE_TEST_SUITE_P(Players, LargeLifetime, ::testing::Values(Player::Alive, Player::Dead),
                         [](const auto& info) {
                             return std::string(info.param == Player::Alive ? "Alive" : "Dead");
                         });

// Where the director's large platform is gone: just short of the left removal limit.
TEST(LargeLifetime, EndsJustShortOfTheLeftLimitFromWhereTheDirectorPlacesIt) {
    Runway w;
    vk::Object& p = w.place("platformLarge", 40.0f, -2.0f);
    w.frames(450);
    // 40 - 450 x 0.195 = -47.75, which is 2.25 short of the limit at -50. The tolerance allows for
    // rounding over 450 separate steps.
    EXPECT_NEAR(p.position().x, 40.0f - 450 * kStep, 0.01f);
    EXPECT_LT(p.position().x + 8.0f, -20.0f) << "its right end is already out of view";
}

// --- Dropping back through ---------------------------------------------------------------------

struct DropCase {
    const char* name;
    const char* templ;
};

class DropThrough : public ::testing::TestWithParam<DropCase> {};

// Stands the character on a drop-through platform placed at the director's low ladder height.
vk::Object& standOnLowPlatform(Runway& w, const char* templ) {
    // From x 40 to -5 is 45 units, or 231 frames. Failures throw because the helper returns a
    // reference, and GoogleTest's fatal assertions work only in functions returning void.
    vk::Object& p = w.place(templ, 40.0f, -4.5f);
    if (!w.until([&] { return p.position().x <= -5.0f; }, 400)) throw std::runtime_error("never came");
    w.dropOnto(-4.25f);
    if (!w.until([&] { return w.standing(); }, 30)) throw std::runtime_error("never landed");
    w.frames(2);
    return p;
}

TEST_P(DropThrough, TheCharacterDropsThroughAndLandsOnTheGroundBelow) {
    Runway w;
    vk::Object& p = standOnLowPlatform(w, GetParam().templ);
    w.frame(keyDown(Key::Down));  // slide
    w.frame(keyDown(Key::Down));  // and drop back
    ASSERT_TRUE(w.varkun().goBack);
    int off = 0;
    for (int i = 0; i < 60; ++i) {
        w.frame();
        // Off exactly while the character drops, as the platform saw it this frame.
        ASSERT_EQ(p.collider(vk::ColliderShape::Box)->enabled, !w.varkun().goBack) << "frame " << i + 1;
        if (!p.collider(vk::ColliderShape::Box)->enabled) ++off;
    }
    // The frame of the second press already has goBack set but comes before the loop, so the loop
    // counts the rest of the window.
    EXPECT_EQ(off, 24) << "the drop-back window after its first frame";
    EXPECT_TRUE(w.alive(p.ref()));
    EXPECT_TRUE(w.standing());
    // The ground's top at -10 plus the 1.0 from surface to centre.
    EXPECT_NEAR(w.varkunObject().position().y, -9.0f, 0.05f) << "on the ground under the platform";
}

TEST_P(DropThrough, IsSolidToEverythingButTheDropBack) {
    Runway w;
    vk::Object& p = standOnLowPlatform(w, GetParam().templ);
    w.frame(keyDown(Key::Down));  // a slide alone stays on top
    w.frames(20);
    EXPECT_TRUE(p.collider(vk::ColliderShape::Box)->enabled);
    // Surface at -4.25 plus 1.0; a platform opened by the slide would have let the character fall
    // below this.
    EXPECT_NEAR(w.varkunObject().position().y, -3.25f, 0.05f);
    // A fast fall from above lands on it too.
    w.varkunObject().setPosition({-12.0f, 1.0f, 0.0f});
    // In the air, with the second-jump state, Down starts a fast fall, seen in the gravity scale
    // of 15, and not the slide it starts on a surface.
    w.varkun().intJump = 1;
    w.varkun().varkunState = VarkunState::jumping2;
    w.frame(keyDown(Key::Down));
    EXPECT_FLOAT_EQ(w.varkunObject().body->gravityScale, 15.0f);
    ASSERT_TRUE(w.until([&] { return w.standing(); }, 40));
    EXPECT_NEAR(w.varkunObject().position().y, -3.25f, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Templates, DropThrough,
                         ::testing::Values(DropCase{"Large", "platformLarge"},
                                           DropCase{"ExtraBig", "platformExtraBig"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace varkun::testing

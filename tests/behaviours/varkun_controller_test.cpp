// The character's movement rules, input flags, landing, skins and death, on small fixture scenes.
#include "game/run/varkun_controller.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <tuple>

#include "engine/base/random.hpp"
#include "engine/gfx/animator.hpp"
#include "engine/gfx/sprite.hpp"
#include "engine/physics/body.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/ui/text.hpp"
#include "game/run/global_info_controller.hpp"
#include "tests/behaviours/run_world.hpp"

namespace varkun::testing {
namespace {

using vk::Key;
using S = VarkunState;

// A world on the flat fixture with the run already started and the character resting on the ground.
struct Started : RunWorld {
    explicit Started(const std::string& scene = "flat", std::uint64_t seed = 7) : RunWorld(scene, seed) {
        frames(3);
        varkun().localStart = true;
        takeTrace();
    }
    vk::Body& body() { return *varkunObject().body; }
    // Puts the character high in the air, at rest, so that no landing can happen this frame.
    void lift(float y = 0.0f) {
        varkunObject().setPosition({-12.0f, y, 0.0f});
        body().setVelocity({0.0f, 0.0f});
    }
    std::string anim() { return varkunObject().animator->current(); }
};

struct MoveCase {
    const char* name;
    S from;
    int intJump;
    bool inAir;
    bool up, down;
    S to;
    int intJumpAfter;
    float gravityAfter;
    bool jumps;        // vertical velocity set to 18
    const char* anim;  // state started this frame, or nullptr for none
};

class VarkunMoves : public ::testing::TestWithParam<MoveCase> {};

TEST_P(VarkunMoves, FollowsTheTransitionTable) {
    const MoveCase& c = GetParam();
    Started w;
    auto& v = w.varkun();
    v.varkunState = c.from;
    v.intJump = c.intJump;
    if (c.inAir) w.lift();
    const std::string before = w.anim();
    vk::InputSnapshot in;
    in.down[static_cast<int>(Key::Up)] = c.up;
    in.down[static_cast<int>(Key::Down)] = c.down;
    w.frame(in);

    EXPECT_EQ(v.varkunState, c.to);
    EXPECT_EQ(v.intJump, c.intJumpAfter);
    EXPECT_FLOAT_EQ(w.body().gravityScale, c.gravityAfter);
    EXPECT_EQ(w.body().velocity().y == 18.0f, c.jumps);
    if (c.anim)
        EXPECT_EQ(w.anim(), c.anim);
    else
        EXPECT_EQ(w.anim(), before);
    auto sounds = eventsOf(w.takeTrace(), "sound", "varkun");
    if (c.jumps) {
        // The jump sound is the last one this frame (a slide may come first).
        ASSERT_FALSE(sounds.empty());
        EXPECT_EQ(sounds.back()["mode"], "play");
        EXPECT_EQ(sounds.back()["clip"], "jump" + std::to_string(v.randomxd));
        EXPECT_GE(v.randomxd, 1);
        EXPECT_LE(v.randomxd, 4);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, VarkunMoves,
    ::testing::Values(
        MoveCase{"JumpFromGround", S::running, 2, false, true, false, S::jumping2, 1, 3, true, "VarkunJump2"},
        MoveCase{"DoubleJump", S::jumping2, 1, true, true, false, S::jumping1, 0, 3, true, "VarkunJump1"},
        MoveCase{"ThirdJumpDoesNothing", S::jumping1, 0, true, true, false, S::jumping1, 0, 3, false,
                 nullptr},
        MoveCase{"ExtraJumpAfterBounce", S::jumping1, 1, true, true, false, S::jumping1, 0, 3, true,
                 "VarkunJump1"},
        // Two bouncers in one jump: the next jump only spends one of them.
        MoveCase{"JumpAfterTwoBounces", S::jumping2, 3, true, true, false, S::jumping1, 2, 3, true,
                 "VarkunJump1"},
        MoveCase{"JumpOutOfDropBack", S::goBacking, 1, true, true, false, S::jumping1, 0, 3, true,
                 "VarkunJump1"},
        MoveCase{"JumpFromSlide", S::sliding, 2, false, true, false, S::jumping2, 1, 3, true, "VarkunJump2"},
        MoveCase{"ThreeJumpsRunningIsStuck", S::running, 3, false, true, false, S::running, 3, 3, false,
                 nullptr},
        MoveCase{"ThreeJumpsSlidingIsStuck", S::sliding, 3, false, true, false, S::sliding, 3, 3, false,
                 nullptr},
        MoveCase{"Slide", S::running, 2, false, false, true, S::sliding, 2, 3, false, "VarkunSlide"},
        MoveCase{"SlideAgainLowDoesNothing", S::sliding, 2, false, false, true, S::sliding, 2, 3, false,
                 nullptr},
        MoveCase{"DropBackHigh", S::sliding, 2, true, false, true, S::goBacking, 1, 3, false, "VarkunSlide"},
        MoveCase{"FastFallAfterJump", S::jumping2, 1, true, false, true, S::jumping2, 1, 15, false, nullptr},
        MoveCase{"FastFallAfterDoubleJump", S::jumping1, 0, true, false, true, S::jumping1, 0, 15, false,
                 nullptr},
        MoveCase{"UpAndDownTogether", S::running, 2, false, true, true, S::jumping2, 1, 3, true,
                 "VarkunJump2"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(VarkunController, BouncesAndDoubleJumpsFollowIntJump) {
    Started w;
    auto& v = w.varkun();
    const auto up = keyDown(Key::Up);
    w.frame(up);
    EXPECT_EQ(v.varkunState, S::jumping2);
    EXPECT_EQ(v.intJump, 1);
    w.frame(up);
    EXPECT_EQ(v.varkunState, S::jumping1);
    EXPECT_EQ(v.intJump, 0);
    w.frame(up);
    EXPECT_EQ(v.intJump, 0);
    w.send("AnotherJump");
    EXPECT_EQ(v.intJump, 1);
    w.frame(up);
    EXPECT_EQ(v.varkunState, S::jumping1);
    EXPECT_EQ(v.intJump, 0);
}

TEST(VarkunController, SlideReplacesTheSourceClip) {
    Started w;
    w.frame(keyDown(Key::Down));
    EXPECT_EQ(w.varkun().varkunState, S::sliding);
    auto sounds = eventsOf(w.takeTrace(), "sound", "varkun");
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0]["clip"], "slide");
    EXPECT_EQ(sounds[0]["mode"], "play");
    EXPECT_EQ(w.varkunObject().sound->clip.name, "slide");
}

TEST(VarkunController, HorizontalKeysBuildSpeedButNeverMoveItOffItsPlace) {
    Started w;
    // Each held frame pushes 2000 x dt for one step: 0.5556 units/s more for a body of mass 1.
    const float perFrame = 2000.0f / 60.0f / 60.0f;
    for (int i = 0; i < 30; ++i) {
        w.frame(keyHeld(Key::Right));
        EXPECT_FLOAT_EQ(w.varkunObject().position().x, -12.0f);
    }
    EXPECT_NEAR(w.body().velocity().x, 29 * perFrame, 1e-3);
    // A jump keeps the horizontal speed the step left it (the last push included).
    w.frame(keyDown(Key::Up));
    EXPECT_FLOAT_EQ(w.body().velocity().y, 18.0f);
    EXPECT_NEAR(w.body().velocity().x, 30 * perFrame, 1e-3);
    // Both keys held cancel out.
    vk::InputSnapshot both = keyHeld(Key::Left);
    both.held[static_cast<int>(Key::Right)] = true;
    w.frames(2, both);
    EXPECT_NEAR(w.body().velocity().x, 30 * perFrame, 1e-3);
}

TEST(VarkunController, JumpsAndLandsBackOnTheGround) {
    Started w;
    auto& v = w.varkun();
    w.frame(keyDown(Key::Up));
    w.frames(10);
    w.frame(keyDown(Key::Up));
    EXPECT_EQ(v.intJump, 0);
    int frames = 0;
    while (v.varkunState != S::running && frames < 300) {
        w.frame();
        ++frames;
    }
    EXPECT_EQ(v.varkunState, S::running);
    EXPECT_EQ(v.intJump, 2);
    EXPECT_EQ(w.anim(), "VarkunRun");
    EXPECT_NEAR(w.varkunObject().position().y, -9.0f, 0.1f);
}

TEST(VarkunController, FastFallIsUndoneByTheLanding) {
    Started w;
    w.frame(keyDown(Key::Up));
    w.frames(5);
    w.frame(keyDown(Key::Down));
    EXPECT_FLOAT_EQ(w.body().gravityScale, 15.0f);
    for (int i = 0; i < 120 && w.varkun().varkunState != S::running; ++i) w.frame();
    EXPECT_EQ(w.varkun().varkunState, S::running);
    EXPECT_FLOAT_EQ(w.body().gravityScale, 3.0f);
}

// ---- the slide pose, with the game's own scene and animation set ------------------------------

struct InTheRunScene : RunWorld {
    InTheRunScene() : RunWorld("juego", 1, {gameAssets()}) {
        frames(3);
        varkun().localStart = true;
        frames(2);
        takeTrace();
    }
    vk::Collider& box() { return *varkunObject().collider(vk::ColliderShape::Box); }
    float feet() { return varkunObject().position().y + box().offset.y - box().size.y / 2; }
    float head() { return varkunObject().position().y + box().offset.y + box().size.y / 2; }
    std::string anim() { return varkunObject().animator->current(); }
};

TEST(VarkunSlide, DucksUnderHeadHeightThenTheRunPoseComesBack) {
    InTheRunScene w;
    const float standingFeet = w.feet();
    const float standingHead = w.head();
    const vk::Vec2 standingSize = w.box().size;
    w.frame(keyDown(Key::Down));
    ASSERT_EQ(w.anim(), "VarkunSlide");
    EXPECT_FLOAT_EQ(w.box().size.x, standingSize.x) << "as wide as when standing";
    EXPECT_FLOAT_EQ(w.box().size.y, 1.0f);
    EXPECT_NEAR(w.feet(), standingFeet, 1e-3) << "the feet stay where they were (a 60th of a pixel)";

    // Something flying through at standing head height.
    vk::Object& bar = w.game->createObject("bar", {-12.0f, standingHead - 0.3f, 0.0f});
    vk::Collider trigger;
    trigger.size = {1.0f, 0.4f};
    trigger.trigger = true;
    bar.colliders.push_back(trigger);
    w.game->physics().add(bar.bodyLink());

    int frames = 1;
    while (w.anim() == "VarkunSlide" && frames < 200) {
        w.frame();
        ++frames;
        ASSERT_NEAR(w.feet(), standingFeet, 0.02f) << "frame " << frames;
    }
    auto during = w.takeTrace();
    EXPECT_TRUE(eventsOf(during, "contact").empty())
        << "the slide passes under it without touching anything anew";
    // Played for its own length, 2.2 seconds: long enough to be down in time for a Pelzar seen coming.
    EXPECT_GE(frames, 126);
    EXPECT_LE(frames, 138);
    EXPECT_EQ(w.anim(), "VarkunRun");
    EXPECT_FLOAT_EQ(w.box().size.x, standingSize.x);
    EXPECT_FLOAT_EQ(w.box().size.y, standingSize.y);
    EXPECT_NEAR(w.feet(), standingFeet, 0.02f);
    // Only the pose ended: the character still counts as sliding until it jumps or lands.
    EXPECT_EQ(w.varkun().varkunState, S::sliding);

    // Standing again, the head meets it.
    w.frames(2);
    bool touched = false;
    for (const auto& e : eventsOf(w.takeTrace(), "contact"))
        touched = touched || (e.value("a", "") == "bar" || e.value("b", "") == "bar");
    EXPECT_TRUE(touched);
}

TEST(VarkunSlide, AJumpOutOfTheSlideStandsUpAtOnce) {
    InTheRunScene w;
    w.frame(keyDown(Key::Down));
    w.frames(5);
    w.frame(keyDown(Key::Up));
    EXPECT_EQ(w.anim(), "VarkunJump2");
    EXPECT_FLOAT_EQ(w.box().size.y, 2.0f);
    EXPECT_FLOAT_EQ(w.box().offset.y, 0.0f);
}

// ---- drop-back window -------------------------------------------------------------------------

// On the ledge fixture the character stands above y -6, so a second down input drops back.
struct OnLedge : Started {
    OnLedge() : Started("ledge") {
        frame(keyDown(Key::Down));
        EXPECT_EQ(varkun().varkunState, S::sliding);
        frame(keyDown(Key::Down));
        EXPECT_EQ(varkun().varkunState, S::goBacking);
    }
};

TEST(VarkunDropBack, WindowLastsTwentyFiveFramesAndResetsOnTheNext) {
    OnLedge w;
    auto& v = w.varkun();
    EXPECT_TRUE(v.goBack);
    EXPECT_TRUE(v.goBackCut);
    EXPECT_EQ(v.goBackInt, 0);
    EXPECT_EQ(v.intJump, 1);
    for (int n = 1; n <= 24; ++n) {
        // A down input inside the window never starts a fast fall.
        w.frame(n == 10 ? keyDown(Key::Down) : vk::InputSnapshot{});
        ASSERT_EQ(v.goBackInt, n);
        ASSERT_TRUE(v.goBack) << "frame " << n;
        ASSERT_FLOAT_EQ(w.body().gravityScale, 3.0f);
    }
    w.frame();
    EXPECT_EQ(v.goBackInt, 25);
    EXPECT_FALSE(v.goBack);
    EXPECT_TRUE(v.goBackCut);
    w.frame();
    EXPECT_EQ(v.goBackInt, 0);
    EXPECT_FALSE(v.goBackCut);
    w.frames(5);
    EXPECT_EQ(v.goBackInt, 0);
    // Out of the window a down input falls fast again.
    w.frame(keyDown(Key::Down));
    EXPECT_FLOAT_EQ(w.body().gravityScale, 15.0f);
}

TEST(VarkunDropBack, FastFallEndsTheWindowAtThirteen) {
    OnLedge w;
    auto& v = w.varkun();
    w.frames(5);
    w.body().gravityScale = 15.0f;
    for (int n = 6; n <= 12; ++n) {
        w.frame();
        ASSERT_EQ(v.goBackInt, n);
        ASSERT_TRUE(v.goBack);
    }
    w.frame();
    EXPECT_EQ(v.goBackInt, 0);
    EXPECT_FALSE(v.goBack);
    EXPECT_FALSE(v.goBackCut);
}

// ---- landing ----------------------------------------------------------------------------------

struct LandCase {
    const char* name;
    const char* tag;
    S state;
    int intJump;
    bool groundBelow;  // the other object's y is below the character's
    float vy;
    bool downKey, localLeft, localStart;
    bool accepted;
};

class VarkunLanding : public ::testing::TestWithParam<LandCase> {};

TEST_P(VarkunLanding, AcceptsOnlyRealLandings) {
    const LandCase& c = GetParam();
    Started w;
    auto& v = w.varkun();
    w.frame(c.downKey ? keyDown(Key::Down) : vk::InputSnapshot{});
    // The frame may have acted on the input; the case's state is what the contact sees.
    v.varkunState = c.state;
    v.intJump = c.intJump;
    v.localLeft = c.localLeft;
    v.localStart = c.localStart;
    w.body().gravityScale = 15.0f;
    w.varkunObject().setPosition({-12.0f, 0.0f, 0.0f});
    w.body().setVelocity({0.0f, c.vy});
    vk::Object* ground = w.game->find("ground");
    w.varkunObject().animator->play("VarkunIdle1");

    v.onCollisionEnter(vk::Contact{ground, c.tag, {0.0f, c.groundBelow ? -1.0f : 1.0f}});

    if (c.accepted) {
        EXPECT_EQ(v.varkunState, S::running);
        EXPECT_EQ(v.intJump, 2);
        EXPECT_FLOAT_EQ(w.body().gravityScale, 3.0f);
        EXPECT_EQ(w.anim(), "VarkunRun");
    } else {
        EXPECT_EQ(v.varkunState, c.state);
        EXPECT_EQ(v.intJump, c.intJump);
        EXPECT_FLOAT_EQ(w.body().gravityScale, 15.0f);
        EXPECT_EQ(w.anim(), "VarkunIdle1");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, VarkunLanding,
    ::testing::Values(
        LandCase{"FallingAfterJump", "Ground", S::jumping2, 1, true, -5, false, false, true, true},
        LandCase{"RestingAfterDoubleJump", "Ground", S::jumping1, 0, true, 0, false, false, true, true},
        LandCase{"StillRising", "Ground", S::jumping2, 1, true, 2, false, false, true, false},
        LandCase{"TwoJumpsLeft", "Ground", S::running, 2, true, -5, false, false, true, false},
        LandCase{"DownKeyForcesIt", "Ground", S::running, 2, true, 4, true, false, true, true},
        LandCase{"LeftTouchForcesIt", "Ground", S::sliding, 3, false, 4, false, true, true, true},
        LandCase{"ForcedOnlyOnceStarted", "Ground", S::jumping2, 1, false, 4, true, false, false, false},
        LandCase{"UndersideInJump2", "Ground", S::jumping2, 1, false, -1, false, false, true, false},
        LandCase{"UndersideInJump1", "Ground", S::jumping1, 1, false, -1, false, false, true, true},
        LandCase{"UndersideWithDownInput", "Ground", S::jumping2, 1, false, -1, false, true, true, true},
        LandCase{"NotGround", "Platform", S::jumping1, 0, true, -5, true, true, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(VarkunLanding, DeadCharacterLandsWithoutTheRunState) {
    Started w;
    auto& v = w.varkun();
    v.isDie = true;
    v.varkunState = S::jumping1;
    v.intJump = 0;
    w.body().gravityScale = 2.0f;
    w.varkunObject().animator->play("VarkunDie");
    w.body().setVelocity({0.0f, -3.0f});
    v.onCollisionEnter(vk::Contact{w.game->find("ground"), "Ground", {0.0f, -11.0f}});
    EXPECT_EQ(v.varkunState, S::running);
    EXPECT_EQ(v.intJump, 2);
    EXPECT_FLOAT_EQ(w.body().gravityScale, 3.0f);
    EXPECT_EQ(w.anim(), "VarkunDie");
}

// ---- touches and the start gate ----------------------------------------------------------------

struct TouchCase {
    int width;
    float x;
    vk::TouchPhase phase;
    bool start, right, left;
};

class VarkunTouch : public ::testing::TestWithParam<TouchCase> {};

TEST_P(VarkunTouch, BoundariesAreStrict) {
    const TouchCase& c = GetParam();
    RunWorld w("flat");
    w.frames(3);
    w.frame(touches(c.width, {{1, c.x, 100.0f, c.phase}}));
    auto& v = w.varkun();
    EXPECT_EQ(v.localStart, c.start);
    EXPECT_EQ(v.localRight, c.right);
    EXPECT_EQ(v.localLeft, c.left);
}

constexpr auto B = vk::TouchPhase::Began;
INSTANTIATE_TEST_SUITE_P(
    Widths, VarkunTouch,
    ::testing::Values(
        // 720: start zone (240, 514.29), middle 360.
        TouchCase{720, 240.0f, B, false, false, true}, TouchCase{720, 240.5f, B, true, false, true},
        TouchCase{720, 360.0f, B, true, false, false}, TouchCase{720, 514.28f, B, true, true, false},
        TouchCase{720, 514.29f, B, false, true, false},
        TouchCase{720, 700.0f, vk::TouchPhase::Moved, false, false, false},
        // 1080: (360, 771.43), middle 540.
        TouchCase{1080, 360.0f, B, false, false, true}, TouchCase{1080, 360.5f, B, true, false, true},
        TouchCase{1080, 540.0f, B, true, false, false}, TouchCase{1080, 771.42f, B, true, true, false},
        TouchCase{1080, 771.43f, B, false, true, false},
        // 1081: W/3 and W/2 drop their remainders, W/1.4 does not.
        TouchCase{1081, 360.0f, B, false, false, true}, TouchCase{1081, 360.3f, B, true, false, true},
        TouchCase{1081, 540.0f, B, true, false, false}, TouchCase{1081, 540.4f, B, true, true, false},
        TouchCase{1081, 772.14f, B, true, true, false}, TouchCase{1081, 772.15f, B, false, true, false}),
    [](const auto& info) {
        const TouchCase& c = info.param;
        return "Width" + std::to_string(c.width) + "At" + numberName(c.x) + "_" + vk::touchPhaseName(c.phase);
    });

TEST(VarkunTouch, LastTouchInTheListDecides) {
    RunWorld w("flat");
    w.frames(3);
    auto& v = w.varkun();
    const auto St = vk::TouchPhase::Stationary;
    // A new touch in the zone starts the run even when a later, held touch decides the halves.
    w.frame(touches(1080, {{1, 600.0f, 0, B}, {2, 100.0f, 0, St}}));
    EXPECT_TRUE(v.localStart);
    EXPECT_FALSE(v.localRight);
    EXPECT_FALSE(v.localLeft);
    EXPECT_EQ(v.varkunState, S::running);  // the new touch was lost
    w.frame(touches(1080, {{2, 100.0f, 0, St}, {3, 900.0f, 0, B}}));
    EXPECT_TRUE(v.localRight);
    EXPECT_EQ(v.varkunState, S::jumping2);
    // The next report of the same touch clears the flag; no touch at all keeps it.
    w.frame(touches(1080, {{3, 900.0f, 0, St}}));
    EXPECT_FALSE(v.localRight);
    v.localLeft = true;
    w.frame(touches(1080, {}));
    EXPECT_TRUE(v.localLeft);
}

TEST(VarkunTouch, HeldFingerOrHeldKeyDoesNotStartTheRun) {
    RunWorld w("flat");
    w.frames(3);
    auto& v = w.varkun();
    for (int i = 0; i < 5; ++i) {
        vk::InputSnapshot in = touches(1080, {{1, 600.0f, 0, vk::TouchPhase::Stationary}});
        in.held[static_cast<int>(Key::Up)] = true;
        w.frame(in);
    }
    EXPECT_FALSE(v.localStart);
    EXPECT_EQ(v.varkunState, S::running);
    EXPECT_EQ(v.intJump, 2);
    EXPECT_EQ(w.varkunObject().animator->current(), "VarkunIdle1");
    // Outside the zone a new touch only sets a half for the frame, and nothing follows.
    w.frame(touches(1080, {{2, 1000.0f, 0, B}}));
    EXPECT_FALSE(v.localStart);
    EXPECT_TRUE(v.localRight);
    EXPECT_EQ(v.varkunState, S::running);
}

TEST(VarkunTouch, DownKeyStartsTheRunAndSlides) {
    RunWorld w("flat");
    w.frames(3);
    w.frame(keyDown(Key::Down));
    EXPECT_TRUE(w.varkun().localStart);
    EXPECT_EQ(w.varkun().varkunState, S::sliding);
}

// ---- skins ------------------------------------------------------------------------------------

struct SkinCase {
    const char* name;
    int stored;
    int skin;
    const char* idle;
    const char* prefix;
    bool black;
};

class VarkunSkin : public ::testing::TestWithParam<SkinCase> {};

TEST_P(VarkunSkin, StartsInItsSkinsIdleState) {
    const SkinCase& c = GetParam();
    RunWorld w("flat");
    w.store->set("skinSaved", c.stored);
    w.frames(2);
    // The holder only had the scene's value when this character started.
    EXPECT_EQ(w.varkun().skin, 0);
    w.game->loadScene("flat");
    w.frames(2);
    auto& v = w.varkun();
    EXPECT_EQ(v.skin, c.skin);
    EXPECT_EQ(w.varkunObject().animator->current(), c.idle);
    EXPECT_EQ(w.varkunObject().sprite->tint() == (vk::Color{0, 0, 0, 1}), c.black);
    // Every later state uses the remapped skin too.
    w.frame(keyDown(Key::Up));
    EXPECT_EQ(w.varkunObject().animator->current(), std::string(c.prefix) + "Jump2");
    // The holder keeps the raw stored value; only the character remaps it.
    EXPECT_EQ(w.game->find("GlobalInfo")->behaviour<GlobalInfoController>()->skinSelected, c.stored);
}

INSTANTIATE_TEST_SUITE_P(Skins, VarkunSkin,
                         ::testing::Values(SkinCase{"Varkun", 0, 0, "VarkunIdle1", "Varkun", false},
                                           SkinCase{"Ozzrek", 1, 1, "OzzrekIdle", "Ozzrek", false},
                                           SkinCase{"Tulvane", 2, 2, "TulvaneIdle", "Tulvane", false},
                                           SkinCase{"Brisel", 3, 3, "BriselIdle", "Brisel", false},
                                           SkinCase{"Black", 4, 1, "OzzrekIdle", "Ozzrek", true},
                                           SkinCase{"StoredBeyondTheSkins", 7, 0, "VarkunIdle1", "Varkun",
                                                    false},
                                           SkinCase{"StoredNegative", -1, 0, "VarkunIdle1", "Varkun", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A launch straight into the run scene: the first picture drawn is already the saved skin's.
// A launch opens on a scene before the run, which creates the holder; the run scene loaded after
// it shows the saved skin from its first picture.
TEST(VarkunSkin, TheRunAfterTheFirstSceneShowsTheSavedSkinFromItsFirstFrame) {
    for (const auto& [stored, idle, black] :
         {std::tuple{2, "TulvaneIdle", false}, std::tuple{4, "OzzrekIdle", true}}) {
        SCOPED_TRACE(stored);
        RunWorld w("flat");
        w.store->set("skinSaved", stored);
        w.frames(2);
        w.game->loadScene("juego");
        w.frame();
        vk::Object& o = w.varkunObject();
        EXPECT_EQ(o.animator->current(), idle);
        EXPECT_EQ(o.sprite->picture(), std::string(idle) + "_0");
        EXPECT_EQ(o.sprite->tint() == (vk::Color{0, 0, 0, 1}), black);
    }
}

// In the scene that first creates the holder, a behaviour starting beside it still sees the
// scene's value: a launch straight into the run plays its first run in the scene's skin.
TEST(VarkunSkin, TheSceneThatCreatesTheHolderStartsWithTheScenesSkin) {
    RunWorld w("ledge");
    w.store->set("skinSaved", 2);
    w.frame();
    EXPECT_EQ(w.varkun().skin, 0);
    EXPECT_EQ(w.varkunObject().animator->current(), "VarkunIdle1");
}

// The run scene gives its holder the saved skin as it opens, so a launch straight onto the title
// (or the title's demo) wears the player's skin from the first frame.
TEST(VarkunSkin, TheRunSceneOpenedFirstWearsTheSavedSkin) {
    RunWorld w("juego", 1, {gameAssets()});
    w.store->set("skinSaved", 2);
    w.frame();
    EXPECT_EQ(w.varkun().skin, 2);
    EXPECT_EQ(w.varkunObject().animator->current(), "TulvaneIdle");
}

TEST(VarkunSkin, OutOfRangeSkinPlaysNothing) {
    RunWorld w("flat");
    w.frames(2);
    auto& v = w.varkun();
    v.skin = 5;
    v.localStart = true;
    const std::string before = w.varkunObject().animator->current();
    w.frame(keyDown(Key::Up));
    EXPECT_EQ(v.varkunState, S::jumping2);
    EXPECT_EQ(w.varkunObject().animator->current(), before);
}

}  // namespace
}  // namespace varkun::testing

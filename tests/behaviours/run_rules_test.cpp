// The rules the run's scrolling things share: removal limits, the still world, the kill on touch.
#include "game/run/run_rules.hpp"

#include <gtest/gtest.h>

#include "tests/behaviours/run_world.hpp"

namespace varkun::testing {
namespace {

// One point and the verdict expected from each check. Whatever the common check removes, the fan's
// must remove too, since it adds a limit and drops none.
struct LimitCase {
    const char* name;
    float x, y;
    bool removed;     // by the common limits
    bool fanRemoved;  // by the fan's, which add the top
};

class RunRemovalLimits : public ::testing::TestWithParam<LimitCase> {};

// Both checks get the same point, so a case also shows where they part: at y 49 the common one
// keeps the thing, while the fan's, with its top at 10, removes it.
TEST_P(RunRemovalLimits, AreStrict) {
    const LimitCase& c = GetParam();
    EXPECT_EQ(run::beyondRemovalLimits(c.x, c.y), c.removed);
    EXPECT_EQ(run::beyondFanRemovalLimits(c.x, c.y), c.fanRemoved);
}

// Each limit gets a pair of points, one exactly on it and one 0.195 past it: x = -50 stays, x =
// -50.195 goes. A comparison that took in the limit itself would fail the first of the pair.
INSTANTIATE_TEST_SUITE_P(Edges, RunRemovalLimits,
                         ::testing::Values(LimitCase{"InView", 0.0f, 0.0f, false, false},
                                           LimitCase{"LeftOnTheLimitStays", -50.0f, 0.0f, false, false},
                                           LimitCase{"LeftOneStepPastGoes", -50.195f, 0.0f, true, true},
                                           LimitCase{"RightOnTheLimitStays", 50.0f, 0.0f, false, false},
                                           LimitCase{"RightOneStepPastGoes", 50.195f, 0.0f, true, true},
                                           LimitCase{"BottomOnTheLimitStays", 0.0f, -50.0f, false, false},
                                           LimitCase{"BottomOneStepPastGoes", 0.0f, -50.195f, true, true},
                                           LimitCase{"HighUpStaysExceptTheFan", 0.0f, 49.0f, false, true},
                                           LimitCase{"FanOnItsTopStays", 0.0f, 10.0f, false, false},
                                           LimitCase{"FanJustAboveItsTopGoes", 0.0f, 10.195f, false, true},
                                           LimitCase{"CornerPastBoth", -60.0f, -60.0f, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RunRules, TheWorldStandsStillWhileTheCharacterIsDeadOrGrabbed) {
    RunWorld w("flat");
    w.frames(2);
    const vk::Behaviour& self = *w.game->find("follower")->behaviours.front();
    const vk::ObjectRef varkun = run::findVarkun(self);
    ASSERT_EQ(w.game->get(varkun), &w.varkunObject());
    EXPECT_EQ(run::varkunOf(self, varkun), &w.varkun());
    EXPECT_FALSE(run::worldStandsStill(self, varkun));
    // Each flag is raised while the other is down, to show that either is enough. No frame runs in
    // between, so the rule has to read the flags at the call.
    w.varkun().grabbed = true;
    EXPECT_TRUE(run::worldStandsStill(self, varkun));
    w.varkun().grabbed = false;
    w.varkun().isDie = true;
    EXPECT_TRUE(run::worldStandsStill(self, varkun));
    // Without a character nothing holds the world.
    EXPECT_FALSE(run::worldStandsStill(self, vk::ObjectRef{}));
    EXPECT_FALSE(run::worldStandsStill(nullptr));
}

TEST(RunRules, TouchingTheCharacterKillsIt) {
    RunWorld w("flat");
    w.frames(2);
    const vk::Behaviour& self = *w.game->find("follower")->behaviours.front();
    vk::Object* ground = w.game->find("ground");
    // A kill needs both the tag and an object: the ground has the wrong tag, and the second
    // contact has the right tag but a null object.
    EXPECT_FALSE(run::killOnTouch(self, vk::Contact{ground, "Ground", {}}));
    EXPECT_FALSE(run::killOnTouch(self, vk::Contact{nullptr, "varkun", {}}));
    EXPECT_FALSE(w.varkun().isDie);
    // Empties the trace so that the message count below covers just the kill.
    w.takeTrace();
    EXPECT_TRUE(run::killOnTouch(self, vk::Contact{&w.varkunObject(), "varkun", {}}));
    // No frame has run since the touch, so the message must have been delivered inside the call.
    EXPECT_TRUE(w.varkun().isDie);
    auto messages = eventsOf(w.takeTrace(), "message");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0]["from"], "follower");
    EXPECT_EQ(messages[0]["to"], "varkun");
    EXPECT_EQ(messages[0]["name"], "DieAlarm");
}

}  // namespace
}  // namespace varkun::testing

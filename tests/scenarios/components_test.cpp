// The component test scene, run through the session: its trace shows each component at work in
// the frame physics and timing predict.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tests/support/session_run.hpp"

namespace {

using testing_support::firstEvent;
using testing_support::SessionRun;

const char* const kScene = "components";

// The frame in which a body dropped from rest first falls `distance` units under gravity 9.81.
int frameAfterFalling(double distance) {
    double v = 0, fallen = 0;
    for (int f = 1;; ++f) {
        v += 9.81 / 60.0;
        fallen += v / 60.0;
        if (fallen >= distance) return f;
    }
}

TEST(ComponentScene, TraceShowsEveryComponentInTheExpectedFrames) {
    SessionRun run(kScene, "30 press skinButton\n");
    ASSERT_TRUE(run.started());
    const auto trace = run.until(150);

    auto anim = firstEvent(trace, {{"ev", "anim"}, {"obj", "lamp"}, {"state", "blink"}});
    ASSERT_FALSE(anim.is_null());
    EXPECT_EQ(anim["f"], 1);
    auto sound = firstEvent(trace, {{"ev", "sound"}, {"obj", "lamp"}, {"clip", "beep"}, {"mode", "play"}});
    ASSERT_FALSE(sound.is_null());
    EXPECT_EQ(sound["f"], 1);
    auto text = firstEvent(trace, {{"ev", "text"}, {"obj", "label"}, {"text", "Componentes"}});
    ASSERT_FALSE(text.is_null());
    EXPECT_EQ(text["f"], 1);

    // The ball (radius 0.375, from y 6) meets the trigger's top (y 0.5), then the floor (y -7.5).
    auto trigger = firstEvent(trace, {{"ev", "contact"}, {"kind", "trigger"}});
    ASSERT_FALSE(trigger.is_null());
    EXPECT_NEAR(trigger["f"].get<int>(), frameAfterFalling(6 - 0.375 - 0.5), 3);
    auto landing = firstEvent(trace, {{"ev", "contact"}, {"kind", "collision"}});
    ASSERT_FALSE(landing.is_null());
    EXPECT_NEAR(landing["f"].get<int>(), frameAfterFalling(6 - 0.375 + 7.5), 3);
    std::set<std::string> pair = {landing["a"].get<std::string>(), landing["b"].get<std::string>()};
    EXPECT_EQ(pair, (std::set<std::string>{"ball", "floor"}));

    auto press = firstEvent(trace, {{"ev", "call"}, {"obj", "GlobalInfo"}, {"name", "SelectSkin"}});
    ASSERT_FALSE(press.is_null());
    EXPECT_EQ(press["f"], 30);
    auto stored = firstEvent(trace, {{"ev", "store"}, {"key", "skinSaved"}, {"value", 3}});
    ASSERT_FALSE(stored.is_null());
    EXPECT_EQ(stored["f"], 30);
}

TEST(ComponentScene, AClickPressesOnlyWhenItBeginsAndEndsInsideTheButton) {
    // The button is 4 x 1.5 units around (10, -4); at 1280 x 720 a unit is 32 pixels, so its
    // centre is at pixel (960, 488).
    SessionRun inside(kScene, "20 touch 1 began 960 488\n22 touch 1 ended 965 490\n");
    ASSERT_TRUE(inside.started());
    auto press = firstEvent(inside.until(40), {{"ev", "call"}, {"name", "SelectSkin"}});
    ASSERT_FALSE(press.is_null());
    EXPECT_EQ(press["f"], 22);

    SessionRun outside(kScene, "20 touch 1 began 960 488\n22 touch 1 ended 200 100\n");
    ASSERT_TRUE(outside.started());
    EXPECT_TRUE(firstEvent(outside.until(40), {{"ev", "call"}, {"name", "SelectSkin"}}).is_null());
}

TEST(ComponentScene, SameSeedAndInputGiveTheSameTrace) {
    SessionRun a(kScene, "30 press skinButton\n");
    SessionRun b(kScene, "30 press skinButton\n");
    ASSERT_TRUE(a.started() && b.started());
    a.until(90);
    b.until(90);
    ASSERT_FALSE(a.lines().empty());
    EXPECT_EQ(a.lines(), b.lines());
}

// The fixture's own promise: a warning fails the test, unless the test said it would come.
TEST(ComponentScene, AWarningFailsTheRunUnlessTheTestAnnouncesIt) {
    EXPECT_NONFATAL_FAILURE(
        {
            SessionRun run(kScene);
            run.until(1);
            run.game().loadScene("nowhere");
            run.until(2);
        },
        "the game warned: no scene \"nowhere\"");

    SessionRun run(kScene);
    run.expectWarning("no scene \"nowhere\"");
    run.until(1);
    run.game().loadScene("nowhere");
    run.until(2);
    EXPECT_EQ(run.game().sceneName(), "components");

    EXPECT_NONFATAL_FAILURE(
        {
            SessionRun quiet(kScene);
            quiet.expectWarning("never printed");
            quiet.until(2);
        },
        "expected a warning with \"never printed\"");
}

}  // namespace

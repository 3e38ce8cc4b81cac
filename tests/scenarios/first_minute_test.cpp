// A new player's first minute with the real scenes, headless through the session the executable
// uses: what the title tells, the press that leaves one scene, the story left in one tap, the demo.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/input/input.hpp"
#include "game/run/game_controller.hpp"
#include "game/run/hud_controller.hpp"
#include "game/run/varkun_controller.hpp"
#include "tests/support/session_run.hpp"

namespace varkun {
namespace {

using testing_support::SessionRun;

constexpr std::int64_t kPatience = 5000;

// Runs until the scene is `scene`; false when it never came.
bool runUntilScene(SessionRun& run, const std::string& scene, int pressEvery = 0,
                   const std::string& control = "") {
    for (std::int64_t n = 0; n < kPatience; ++n) {
        if (run.game().sceneName() == scene) return true;
        if (pressEvery > 0 && n % pressEvery == 0) run.session().input().press(control);
        if (!run.session().runFrame()) return false;
    }
    return run.game().sceneName() == scene;
}

bool runStarted(SessionRun& run) {
    return run.behaviour<HUDController>("HUD").startGame || run.behaviour<GameController>("GameController").BGVelocity != 0 ||
           run.behaviour<VarkunController>("varkun").localStart;
}

// "up" held while the story hands over to the title, or a finger left on the screen, does not
// start a run: it counts once let go and pressed again.
TEST(SceneLoads, WhatIsHeldWhenTheTitleLoadsDoesNotStartTheRun) {
    struct Case {
        const char* what;
        void (*hold)(vk::InputTracker&);
        void (*again)(vk::InputTracker&);
    };
    const Case cases[] = {
        {"key up",
         [](vk::InputTracker& t) { t.keyEvent(vk::Key::Up, true); },
         [](vk::InputTracker& t) {
             t.keyEvent(vk::Key::Up, false);
             t.keyEvent(vk::Key::Up, true);
         }},
        {"a finger in the start band",
         [](vk::InputTracker& t) { t.touchBegan(4, 640.0f, 360.0f); },
         [](vk::InputTracker& t) {
             t.touchEnded(4, 640.0f, 360.0f);
             t.touchBegan(5, 640.0f, 360.0f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SessionRun run("intro");
        ASSERT_TRUE(run.started());
        run.session().input().setScreen(1280, 720);
        run.frames(3);
        c.hold(run.session().input());
        ASSERT_TRUE(runUntilScene(run, "juego", 10, "skip"));
        run.frames(120);
        EXPECT_FALSE(runStarted(run)) << "the hold carried over from the story started a run";
        c.again(run.session().input());
        run.frames(2);
        EXPECT_TRUE(runStarted(run)) << "a new press after the load did not start the run";
    }
}

}  // namespace
}  // namespace varkun

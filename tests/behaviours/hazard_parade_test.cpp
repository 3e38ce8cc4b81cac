// The level-design parade: each fighter in turn at the director's place for it, breathers between,
// nothing before the start or while the character is out. The fixture stands a still picture in
// for every fighter, so that only where and when things come is tested; the real "hazards" scene
// is run whole at the end.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/physics/body.hpp"
#include "tests/behaviours/run_world.hpp"

namespace varkun::testing {
namespace {

using testing_support::eventsMatching;

struct Spawn {
    std::string templ;
    float x, y;
};

std::vector<Spawn> spawns(const testing_support::Events& trace) {
    std::vector<Spawn> out;
    for (const auto& e : eventsOf(trace, "spawn"))
        out.push_back({e["template"].get<std::string>(), e["x"].get<float>(), e["y"].get<float>()});
    return out;
}

// The fixture's parade: a fighter 10 frames after the start and every 20 after it, a breather
// halfway between.
struct Parade : RunWorld {
    Parade() : RunWorld("parade") {
        frames(2);
        takeTrace();
    }
    void startRun() {
        varkun().localStart = true;
        frame();
    }
};

TEST(HazardParade, PlacesNothingBeforeTheRunStarts) {
    Parade w;
    w.frames(200);
    EXPECT_TRUE(eventsOf(w.takeTrace(), "spawn").empty());
}

TEST(HazardParade, BringsEachFighterInTurnAtItsPlaceSkippingTheMissingOne) {
    Parade w;
    w.startRun();
    w.takeTrace();
    std::vector<std::pair<float, float>> fighters;
    for (int i = 0; i < 8 * 20; ++i) {
        w.frame();
        for (const Spawn& s : spawns(w.takeTrace())) {
            if (s.templ != "pookaroo") continue;
            fighters.emplace_back(s.x, s.y);
            // Each comes on its own beat: the lead, then every gap.
            EXPECT_EQ((i + 1 - 10) % 20, 0) << "fighter at frame " << i + 1;
        }
    }
    // Pelzar, Dravia, Holtar, Brisel, wototo, Gundra, Cadrum (Quessa has no template here), then
    // Pelzar again.
    const std::vector<std::pair<float, float>> expected = {{10.0f, 7.5f},    {18.0f, 7.5f},  {-18.0f, -9.0f},
                                                           {-12.0f, -11.0f}, {18.0f, -9.0f}, {18.0f, 3.5f},
                                                           {22.0f, -9.25f},  {10.0f, 7.5f}};
    EXPECT_EQ(fighters, expected);
}

TEST(HazardParade, TheFirstBreatherIsTheDirectorsLowRowWithItsCollectible) {
    Parade w;
    w.startRun();
    w.frames(10);  // the first fighter
    w.takeTrace();
    w.frames(10);  // halfway to the next
    const auto got = spawns(w.takeTrace());
    ASSERT_EQ(got.size(), 4u);
    const Spawn expected[4] = {{"platform", 24.0f, -5.0f},
                               {"platform", 22.8f, -5.0f},
                               {"platform", 25.2f, -5.0f},
                               {"mate", 24.2f, -4.6f}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(got[i].templ, expected[i].templ) << i;
        EXPECT_FLOAT_EQ(got[i].x, expected[i].x) << i;
        EXPECT_FLOAT_EQ(got[i].y, expected[i].y) << i;
    }
}

TEST(HazardParade, HoldsWhileTheCharacterIsOut) {
    Parade w;
    w.startRun();
    w.varkun().grabbed = true;
    w.frames(100);
    EXPECT_TRUE(eventsOf(w.takeTrace(), "spawn").empty());
}

// The real scene plays on its own for a while: everything it names exists, nothing warns.
TEST(HazardsScene, RunsAFewRoundsWithoutAWarning) {
    RunWorld w("hazards", 3, {gameAssets()});
    w.frames(5);
    w.frame(keyDown(vk::Key::Up));
    for (int i = 0; i < 2000; ++i) w.frame();
    EXPECT_FALSE(eventsOf(w.takeTrace(), "spawn").empty());
}

}  // namespace
}  // namespace varkun::testing

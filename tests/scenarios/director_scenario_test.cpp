// The run scene's director with the game's real templates, forced to one pattern as --pattern does.
#include <gtest/gtest.h>

#include <string>

#include "game/director/problem_spawner.hpp"
#include "tests/support/session_run.hpp"

namespace varkun {
namespace {

using testing_support::Events;
using testing_support::SessionRun;

Events spawnsOf(const Events& trace, const std::string& templ) {
    Events out;
    for (const auto& e : trace)
        if (e.value("ev", "") == "spawn" && e.value("template", "") == templ) out.push_back(e);
    return out;
}

SessionRun forced(int pattern) {
    auto o = SessionRun::options("juego", "10 key up down\n11 key up up\n", 4);
    o.pattern = pattern;
    return SessionRun(o);
}

TEST(DirectorScenario, AFormationComesWholeOnThePatternsFrame201) {
    SessionRun run = forced(97);
    ASSERT_TRUE(run.started());
    run.until(10);
    ASSERT_TRUE(run.behaviour<problemSpawner>("problemSpawner").startGame);
    run.until(210);
    const Events at211 = run.until(211);
    // The collectible roll of the frame may add one of its own.
    const std::size_t rolled = run.behaviour<problemSpawner>("problemSpawner").randomMates <= 8 ? 1 : 0;
    EXPECT_EQ(spawnsOf(at211, "mate").size(), 90u + rolled);
}

TEST(DirectorScenario, MarkersArePlacedWhereTheirFightersEnter) {
    SessionRun run = forced(21);  // the wall: W4 W2 W3 H2 H4 H3 P Q
    ASSERT_TRUE(run.started());
    run.until(210);
    const Events at211 = run.until(211);
    const auto wototo = spawnsOf(at211, "incomingWototo");
    const auto holtar = spawnsOf(at211, "incomingHoltar");
    ASSERT_EQ(wototo.size(), 3u);
    ASSERT_EQ(holtar.size(), 3u);
    EXPECT_EQ(wototo[0]["x"], 18);
    EXPECT_EQ(wototo[0]["y"], 0);
    EXPECT_EQ(holtar[0]["x"], -18);
    EXPECT_EQ(holtar[0]["y"], -6);
    ASSERT_EQ(spawnsOf(at211, "incomingPelzar").size(), 1u);
    ASSERT_EQ(spawnsOf(at211, "incomingQuessa").size(), 1u);
    // No rotation on anything placed.
    for (const char* name : {"incomingWototo", "incomingHoltar", "incomingPelzar", "incomingQuessa"})
        for (const auto& o : run.game().objects())
            if (o->templateName == name) {
                EXPECT_EQ(o->rotation(), 0.0f) << name;
            }
}

}  // namespace
}  // namespace varkun

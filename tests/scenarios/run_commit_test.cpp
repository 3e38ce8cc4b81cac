// A run entered with "up" still held from the scene before (here the credits' "Volver"): the world
// starts on the held key while the character has had no press of its own. Its death must still be
// played and committed once, and a grab must still end in that death.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "game/menus/progress_keys.hpp"
#include "game/run/game_controller.hpp"
#include "game/run/varkun_controller.hpp"
#include "tests/support/session_run.hpp"

namespace varkun {
namespace {

using testing_support::Events;
using testing_support::eventsOf;
using testing_support::SessionRun;

struct HeldCase {
    const char* name;
    std::uint64_t seed;
    bool grabbed;  // the run ends in the grabbing fighter's arms
};

class UpHeldIntoTheRun : public ::testing::TestWithParam<HeldCase> {};

TEST_P(UpHeldIntoTheRun, TheDeathIsPlayedAndCommittedOnce) {
    const HeldCase& c = GetParam();
    // "up" goes down in the credits and is never let go.
    SessionRun run("kreditos", "5 key up down\n20 press back\n", c.seed);
    ASSERT_TRUE(run.started());
    run.until(1500);
    ASSERT_EQ(run.game().sceneName(), "juego");
    const auto& v = run.behaviour<VarkunController>("varkun");
    EXPECT_FALSE(v.localStart) << "the character had no press of its own";
    // A held key that does not carry across the load starts nothing: then there is no run to lose.
    if (run.behaviour<GameController>("GameController").BGVelocity == 0) {
        EXPECT_FALSE(v.isDie);
        EXPECT_EQ(run.game().store().get(progress::kMuertesTotales), 0);
        return;
    }
    ASSERT_TRUE(v.isDie) << "the run did not end within 1500 frames";
    EXPECT_EQ(v.grabbed, c.grabbed);
    if (c.grabbed) {
        EXPECT_EQ(v.grabbedCont, 136) << "the grab ends on its 136th held frame";
    }

    const Events& trace = run.trace();
    int commits = 0;
    for (const auto& e : eventsOf(trace, "call", "varkun"))
        if (e["name"] == "GrabarMates") ++commits;
    EXPECT_EQ(commits, 1);
    bool diePlayed = false;
    for (const auto& e : eventsOf(trace, "anim", "varkun"))
        if (e["state"] == "VarkunDie") diePlayed = true;
    EXPECT_TRUE(diePlayed);

    vk::Store& s = run.game().store();
    EXPECT_EQ(s.get(progress::kMuertesTotales), 1);
    EXPECT_EQ(s.get(progress::kCoinSaved), v.intMates);
    EXPECT_EQ(s.get(progress::kMatesDegustados), v.intMates);
    EXPECT_GT(s.get(progress::kRecord), 0);
}

INSTANTIATE_TEST_SUITE_P(Seeds, UpHeldIntoTheRun,
                         ::testing::Values(HeldCase{"KilledByAFighter", 3, false},
                                           HeldCase{"GrabbedToTheEnd", 5, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace varkun

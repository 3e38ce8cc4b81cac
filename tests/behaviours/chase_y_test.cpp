// The height follower eases towards the character, one fixed step a frame.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/behaviours/run_world.hpp"

namespace varkun::testing {
namespace {

TEST(ChaseY, StepsTowardsTheCharactersHeightAndSettles) {
    RunWorld w("flat");
    w.frames(2);
    vk::Object& f = *w.game->find("follower");
    const float target = w.varkunObject().position().y;
    f.setPosition({-18.0f, target + 3.0f, 0.0f});
    w.frame();
    EXPECT_NEAR(f.position().y, target + 3.0f - 0.06f, 1e-4);
    EXPECT_FLOAT_EQ(f.position().x, -18.0f);
    f.setPosition({-18.0f, target - 1.0f, 0.0f});
    w.frame();
    EXPECT_NEAR(f.position().y, target - 1.0f + 0.06f, 1e-4);
    // Within a step of the target, the two moves of a frame cancel.
    f.setPosition({-18.0f, target + 0.03f, 0.0f});
    w.frame();
    EXPECT_NEAR(f.position().y, target + 0.03f, 1e-4);
    f.setPosition({-18.0f, target + 2.0f, 0.0f});
    w.frames(60);
    EXPECT_LE(std::abs(f.position().y - target), 0.07f);
}

}  // namespace
}  // namespace varkun::testing

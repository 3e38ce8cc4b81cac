// The skin drawn in black (skin 1's states under a black tint) keeps a light edge: every frame of
// those states has its rim frame, of the same size and with ink, for the renderer to lay over it.
#include <gtest/gtest.h>

#include <string>

#include "tests/behaviours/run_world.hpp"

namespace varkun::testing {
namespace {

TEST(SkinRim, EveryFrameOfTheBlackSkinHasItsRim) {
    RunWorld w("juego");
    const vk::Assets& assets = w.assets;
    const vk::AnimSet* set = assets.animSet("varkun");
    ASSERT_NE(set, nullptr);
    const vk::Atlas& atlas = assets.atlas();
    int frames = 0;
    for (const char* state : {"OzzrekIdle", "OzzrekRun", "OzzrekSlide", "OzzrekJump1", "OzzrekJump2",
                              "OzzrekDie", "OzzrekGrabbed"}) {
        const vk::AnimState* s = set->find(state);
        ASSERT_NE(s, nullptr) << state;
        for (const std::string& name : s->frames) {
            const vk::AtlasFrame* body = atlas.find(name);
            const vk::AtlasFrame* rim = atlas.find(name + "_rim");
            ASSERT_NE(body, nullptr) << name;
            ASSERT_NE(rim, nullptr) << name;
            EXPECT_EQ(rim->w, body->w) << name;
            EXPECT_EQ(rim->h, body->h) << name;
            int ink = 0;
            for (int y = 0; y < rim->h; ++y)
                for (int x = 0; x < rim->w; ++x) ink += atlas.pixel(rim->x + x, rim->y + y) != 0 ? 1 : 0;
            EXPECT_GT(ink, 20) << name;
            ++frames;
        }
    }
    EXPECT_GT(frames, 0);
}

}  // namespace
}  // namespace varkun::testing

// Quessa carries a second trigger whose only job is to meet the Destroyer that removes her. Held at
// any height a jump can reach, the character is touched by her body only, at most once, and she is
// removed all the same.
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/body.hpp"
#include "tests/behaviours/run_world.hpp"

namespace varkun::testing {
namespace {

struct HeightCase {
    const char* name;
    float y;    // where the character is held while she passes
    bool dies;  // her body flies at the character's running height
};

class QuessaPass : public ::testing::TestWithParam<HeightCase> {};

TEST_P(QuessaPass, OnlyHerBodyTouchesTheCharacter) {
    const HeightCase& c = GetParam();
    RunWorld w("fighters");
    w.frames(3);
    w.varkun().localStart = true;
    vk::Object& v = w.varkunObject();
    v.body->gravityScale = 0.0f;
    w.takeTrace();
    // Where her marker makes her, whatever its height.
    w.game->instantiate("quessa", {5.0f, 11.5f, 0.0f}, 0.0f);

    int kills = 0;
    bool removed = false;
    for (int n = 1; n <= 900 && !removed; ++n) {
        v.setPosition({-12.0f, c.y, 0.0f});
        v.body->setVelocity({0.0f, 0.0f});
        w.frame();
        for (const auto& e : w.takeTrace()) {
            if (e["ev"] == "message" && e["from"] == "quessa" && e["name"] == "DieAlarm") ++kills;
            if (e["ev"] == "destroy" && e["name"] == "quessa") removed = true;
        }
    }
    EXPECT_EQ(kills, c.dies ? 1 : 0);
    EXPECT_EQ(w.varkun().isDie, c.dies);
    EXPECT_TRUE(removed) << "the Destroyer never met her";
}

INSTANTIATE_TEST_SUITE_P(Heights, QuessaPass,
                         ::testing::Values(HeightCase{"RunningUnderHer", -9.0f, true},
                                           HeightCase{"OnATopPlatform", 6.0f, false},
                                           HeightCase{"JustAboveTheView", 11.5f, false},
                                           HeightCase{"DoubleJumpFromTheTop", 16.0f, false},
                                           HeightCase{"FarAbove", 30.0f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace varkun::testing

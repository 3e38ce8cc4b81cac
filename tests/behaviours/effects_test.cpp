// The effects that dress up hits and deaths: blinking sprites, drops, body parts and the cameo.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/data/field_json.hpp"
#include "engine/gfx/sprite.hpp"
#include "game/hazards/blink.hpp"
#include "tests/behaviours/run_world.hpp"

namespace varkun::testing {
namespace {

// Every field a behaviour lists, private ones too, as --dump writes them.
nlohmann::json fieldsOf(vk::Behaviour& b) {
    vk::JsonFieldWriter w([](vk::ObjectId) { return std::string(); });
    b.fields(w);
    return w.out;
}

// ---- blink ------------------------------------------------------------------------------------

// Hidden on frames 25 to 29, 50 to 54… of its life, shown on all others, over several cycles.
TEST(Blink, HidesFiveFramesInEveryTwentyFive) {
    RunWorld w("effects");
    w.frame();
    vk::Object* o = w.game->find("blinker");
    ASSERT_NE(o, nullptr);
    auto* b = o->behaviour<blink>();
    ASSERT_NE(b, nullptr);
    int last = fieldsOf(*b)["vanish"];
    for (int i = 0; i < 130; ++i) {
        w.frame();
        const int n = fieldsOf(*b)["vanish"];
        ASSERT_EQ(n, last + 1) << "one step a frame";
        last = n;
        const bool hidden = n >= 25 && n % 25 < 5;
        ASSERT_EQ(o->sprite->visible(), !hidden) << "blink frame " << n;
    }
    EXPECT_GE(last, 130);
}

}  // namespace
}  // namespace varkun::testing

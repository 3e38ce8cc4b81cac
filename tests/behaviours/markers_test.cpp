// The warning markers of Pelzar, Quessa and Holtar: when they fire, where their fighter appears,
// and that they blink while they wait.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/gfx/animator.hpp"
#include "engine/gfx/sprite.hpp"
#include "game/hazards/incoming_marker.hpp"
#include "tests/behaviours/run_world.hpp"

namespace varkun::testing {
namespace {

// One marker placed at a point with a given timer, and what should come of it. created is read
// just when fires is true, so the cases that never fire leave it empty.
struct MarkerCase {
    const char* name;
    const char* marker;
    const char* fighter;
    vk::Vec2 at;
    int timer;
    bool fires;
    vk::Vec2 created;
};

class MarkerFiring : public ::testing::TestWithParam<MarkerCase> {};

TEST_P(MarkerFiring, MakesItsFighterOnceAtTheDerivedPlace) {
    const MarkerCase& c = GetParam();
    RunWorld w("fighters");
    w.frames(2);
    w.takeTrace();
    vk::Object* m = w.game->instantiate(c.marker, {c.at.x, c.at.y, 0.0f}, 0.0f);
    // The three markers share this base type, so one test can set the timer of each. The cast
    // gives null if the template's first behaviour is something else, and the check stops the test
    // before that is used.
    auto* marker = dynamic_cast<IncomingMarker*>(m->behaviours.front().get());
    ASSERT_NE(marker, nullptr);
    marker->timer = c.timer;
    // The id is kept because the marker is destroyed when it fires, after which neither m nor
    // marker may be touched.
    const vk::ObjectId id = m->id();

    int firedOn = 0;
    nlohmann::json spawn;
    // Runs all 300 frames even after the marker has fired, so that a second fighter would be
    // caught. The trace is emptied every frame, which ties each spawn to frame n.
    for (int n = 1; n <= 300; ++n) {
        w.frame();
        for (const auto& e : w.takeTrace()) {
            if (e["ev"] == "spawn" && e["template"] == c.fighter) {
                EXPECT_EQ(firedOn, 0) << "a second fighter on frame " << n;
                firedOn = n;
                spawn = e;
            }
        }
        // True just on the firing frame, as frames count from 1 and firedOn starts at 0.
        if (firedOn == n) {
            // Gone at the end of the frame it fired.
            bool alive = false;
            for (const auto& o : w.game->objects()) alive = alive || o->id() == id;
            EXPECT_FALSE(alive);
        }
    }
    if (!c.fires) {
        EXPECT_EQ(firedOn, 0);
        EXPECT_EQ(w.countTemplate(c.fighter), 0);
        // This has to stop the test on failure: marker is read on the next line and is valid only
        // while the object still exists.
        ASSERT_EQ(w.countTemplate(c.marker), 1);  // it waits for good, still counting
        EXPECT_EQ(marker->framesWaited(), 300);
        return;
    }
    // A timer of 30 fires on the 30th frame and a timer of 1 on the first. Zero and negative
    // timers never fire although the wait goes on to 300, so passing the timer is not enough: the
    // count has to meet it exactly.
    EXPECT_EQ(firedOn, c.timer);
    EXPECT_FLOAT_EQ(spawn["x"].get<float>(), c.created.x);
    EXPECT_FLOAT_EQ(spawn["y"].get<float>(), c.created.y);
    EXPECT_EQ(w.countTemplate(c.marker), 0);
}

// The second position for each fighter tells an offset from a fixed coordinate. Pelzar's marker at
// (2, -4) gives x = 2 - 33 = -31 but still y = 13, while Holtar's at the same point gives x = 2 -
// 5 = -3 and keeps y = -4.
INSTANTIATE_TEST_SUITE_P(
    GroundMarkers, MarkerFiring,
    ::testing::Values(
        // Pelzar: 33 to the left, always at 13.
        MarkerCase{"PelzarAtItsPlace", "incomingPelzar", "pelzar", {10.0f, 7.5f}, 30, true, {-23.0f, 13.0f}},
        MarkerCase{"PelzarElsewhere", "incomingPelzar", "pelzar", {2.0f, -4.0f}, 30, true, {-31.0f, 13.0f}},
        MarkerCase{"PelzarTimer1", "incomingPelzar", "pelzar", {10.0f, 7.5f}, 1, true, {-23.0f, 13.0f}},
        MarkerCase{"PelzarTimer0", "incomingPelzar", "pelzar", {10.0f, 7.5f}, 0, false, {}},
        MarkerCase{"PelzarTimerNegative", "incomingPelzar", "pelzar", {10.0f, 7.5f}, -3, false, {}},
        // Quessa: straight above, always at 11.5.
        MarkerCase{"QuessaAtItsPlace", "incomingQuessa", "quessa", {5.0f, 7.5f}, 30, true, {5.0f, 11.5f}},
        MarkerCase{"QuessaElsewhere", "incomingQuessa", "quessa", {2.0f, -4.0f}, 30, true, {2.0f, 11.5f}},
        MarkerCase{"QuessaTimer1", "incomingQuessa", "quessa", {5.0f, 7.5f}, 1, true, {5.0f, 11.5f}},
        MarkerCase{"QuessaTimer0", "incomingQuessa", "quessa", {5.0f, 7.5f}, 0, false, {}},
        MarkerCase{"QuessaTimerNegative", "incomingQuessa", "quessa", {5.0f, 7.5f}, -1, false, {}},
        // Holtar: 5 further back, at the marker's height.
        MarkerCase{"HoltarAtHeight5", "incomingHoltar", "holtar", {-18.0f, 3.0f}, 30, true, {-23.0f, 3.0f}},
        MarkerCase{"HoltarElsewhere", "incomingHoltar", "holtar", {2.0f, -4.0f}, 30, true, {-3.0f, -4.0f}},
        MarkerCase{"HoltarTimer1", "incomingHoltar", "holtar", {-18.0f, -9.0f}, 1, true, {-23.0f, -9.0f}},
        MarkerCase{"HoltarTimer0", "incomingHoltar", "holtar", {-18.0f, -9.0f}, 0, false, {}},
        MarkerCase{"HoltarTimerNegative", "incomingHoltar", "holtar", {-18.0f, -9.0f}, -100, false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Each marker blinks through lit, flashed and faded pictures while it waits, drawn over the run.
TEST(GroundMarkers, BlinkWhileWaiting) {
    for (const char* name : {"incomingPelzar", "incomingQuessa", "incomingHoltar"}) {
        SCOPED_TRACE(name);
        RunWorld w("fighters");
        w.frames(2);
        vk::Object* m = w.game->instantiate(name, {0.0f, 0.0f, 0.0f}, 0.0f);
        std::set<std::string> seen;
        // The template's own timer is left alone here and must be longer than these 20 frames,
        // since m is still used after the loop. All three pictures also have to come round within
        // them.
        for (int n = 0; n < 20; ++n) {
            w.frame();
            seen.insert(m->sprite->picture());
        }
        EXPECT_EQ(m->animator->current(), name);
        EXPECT_EQ(seen.size(), 3u);
        EXPECT_GT(m->sprite->order, w.varkunObject().sprite->order);
    }
}

}  // namespace
}  // namespace varkun::testing

// Death, finishing move, grab and the commit of a run.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/random.hpp"
#include "engine/gfx/animator.hpp"
#include "engine/gfx/sprite.hpp"
#include "engine/physics/body.hpp"
#include "engine/ui/text.hpp"
#include "game/run/varkun_controller.hpp"
#include "tests/behaviours/run_world.hpp"

namespace varkun::testing {
namespace {

using vk::Key;

struct Started : RunWorld {
    explicit Started(const std::string& scene = "flat", vk::Store* s = nullptr)
        : RunWorld(scene, 7, fixtureRoot(), s) {
        frames(3);
        varkun().localStart = true;
        takeTrace();
    }
    vk::Body& body() { return *varkunObject().body; }
};

// The three draws a death makes: cameo, finishing move, hit sound.
struct Draws {
    int cameo, finish, hit;
};
Draws drawsFor(std::uint64_t seed) {
    vk::Random r(seed);
    Draws d{};
    d.cameo = r.range(1, 7);
    d.finish = r.range(1, 7);
    d.hit = r.range(1, 10);
    return d;
}
// The first seed whose draws bring (or not) the cameo and the finishing move.
std::uint64_t seedWith(bool cameo, bool finish) {
    for (std::uint64_t s = 1; s < 100000; ++s) {
        Draws d = drawsFor(s);
        if ((d.cameo == 6) == cameo && (d.finish == 1) == finish) return s;
    }
    ADD_FAILURE() << "no seed found";
    return 0;
}

struct DeathCase {
    const char* name;
    bool cameo, finish;
};

class VarkunDeath : public ::testing::TestWithParam<DeathCase> {};

TEST_P(VarkunDeath, DrawsCameoAndFinishingMoveIndependently) {
    const DeathCase& c = GetParam();
    Started w;
    auto& v = w.varkun();
    const std::uint64_t seed = seedWith(c.cameo, c.finish);
    const Draws d = drawsFor(seed);
    w.body().setVelocity({1.5f, -2.0f});
    w.game->random().reseed(seed);
    w.send("DieAlarm");

    EXPECT_TRUE(v.isDie);
    EXPECT_EQ(v.randomxd, d.hit);
    EXPECT_FLOAT_EQ(w.body().velocity().x, 1.5f);
    EXPECT_FLOAT_EQ(w.body().velocity().y, 17.0f);
    EXPECT_EQ(w.countTemplate("pookaroo"), c.cameo ? 1 : 0);
    EXPECT_EQ(w.countTemplate("bodyPart"), c.finish ? 40 : 0);
    EXPECT_EQ(w.countTemplate("gota"), c.finish ? 46 : 6);
    EXPECT_EQ(w.countTemplate("blood"), 1);
    EXPECT_EQ(w.varkunObject().sprite->visible(), !c.finish);

    auto trace = w.takeTrace();
    auto spawns = eventsOf(trace, "spawn");
    if (c.cameo) {
        ASSERT_FALSE(spawns.empty());
        EXPECT_EQ(spawns.front()["template"], "pookaroo");
        EXPECT_FLOAT_EQ(spawns.front()["x"].get<float>(), 22.2f);
        EXPECT_FLOAT_EQ(spawns.front()["y"].get<float>(), -11.4f);
    }
    if (c.finish) {
        // Drops and body parts alternate, 2 above the character.
        const std::size_t first = c.cameo ? 1 : 0;
        for (std::size_t i = 0; i < 80; ++i) {
            ASSERT_EQ(spawns[first + i]["template"], i % 2 == 0 ? "gota" : "bodyPart");
            ASSERT_NEAR(spawns[first + i]["y"].get<float>(), w.varkunObject().position().y + 2.0f, 1e-4);
        }
    }
    auto sounds = eventsOf(trace, "sound", "varkun");
    ASSERT_EQ(sounds.size(), c.finish ? 2u : 1u);
    if (c.finish) {
        EXPECT_EQ(sounds[0]["clip"], "endraze");
    }
    EXPECT_EQ(sounds.back()["clip"], "hit" + std::to_string(d.hit));
    for (const auto& s : sounds) EXPECT_EQ(s["mode"], "oneshot");

    // A second alarm in the same frame changes nothing and draws nothing.
    const int objects = static_cast<int>(w.game->objects().size());
    w.body().setVelocity({0.0f, -1.0f});
    const std::uint32_t nextDraw = vk::Random(w.game->random()).next();
    w.send("DieAlarm");
    EXPECT_EQ(static_cast<int>(w.game->objects().size()), objects);
    EXPECT_FLOAT_EQ(w.body().velocity().y, -1.0f);
    EXPECT_EQ(w.game->random().next(), nextDraw);
}

INSTANTIATE_TEST_SUITE_P(Draws, VarkunDeath,
                         ::testing::Values(DeathCase{"Neither", false, false},
                                           DeathCase{"CameoOnly", true, false},
                                           DeathCase{"FinishOnly", false, true},
                                           DeathCase{"Both", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(VarkunDeath, FinishingMoveBannerComesExactlyThreeSecondsLater) {
    Started w;
    w.game->random().reseed(seedWith(false, true));
    w.send("DieAlarm");
    vk::Object* banner = w.game->find("endrazeBanner");
    ASSERT_NE(banner, nullptr);
    w.takeTrace();
    w.frames(179);
    EXPECT_FALSE(banner->sprite->visible());
    w.frame();
    EXPECT_TRUE(banner->sprite->visible());
    auto sounds = eventsOf(w.takeTrace(), "sound", "varkun");
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0]["clip"], "irvethendraze");
    EXPECT_EQ(sounds[0]["mode"], "oneshot");
    EXPECT_FALSE(w.varkunObject().sprite->visible());
}

TEST(VarkunDeath, DyingLaunchesOnceThenFallsFreely) {
    Started w;
    w.send("DieAlarm");
    w.frame();
    auto& v = w.varkun();
    EXPECT_TRUE(v.dieImpulse);
    EXPECT_FLOAT_EQ(w.body().velocity().x, -4.0f);
    EXPECT_FLOAT_EQ(w.body().velocity().y, 13.0f);
    EXPECT_EQ(w.varkunObject().animator->current(), "VarkunDie");
    w.frame();
    EXPECT_LT(w.body().velocity().y, 13.0f);
    // No longer pinned: it drifts back with the launch.
    w.frames(10);
    EXPECT_LT(w.varkunObject().position().x, -12.0f);
    // Input no longer moves it.
    w.frame(keyDown(Key::Up));
    EXPECT_NE(w.body().velocity().y, 18.0f);
}

TEST(VarkunDeath, DeathsoundAndHitSoundsPickTheirClips) {
    Started w;
    for (int i = 0; i < 20; ++i) {
        w.send("Deathsound");
        const int die = w.varkun().randomxd;
        ASSERT_GE(die, 1);
        ASSERT_LE(die, 5);
        w.send("PlayHitSounds");
        const int hit = w.varkun().randomxd;
        ASSERT_GE(hit, 1);
        ASSERT_LE(hit, 9);
        auto sounds = eventsOf(w.takeTrace(), "sound", "varkun");
        ASSERT_EQ(sounds.size(), 2u);
        EXPECT_EQ(sounds[0]["clip"], "die" + std::to_string(die));
        EXPECT_EQ(sounds[1]["clip"], "hit" + std::to_string(hit));
    }
    EXPECT_EQ(w.countTemplate("blood"), 20);
    EXPECT_EQ(w.countTemplate("gota"), 120);
    EXPECT_FALSE(w.varkun().isDie);
}

TEST(VarkunDeath, FlipXTurnsTheSpriteAndPushes) {
    Started w;
    w.send("DieAlarm");
    w.send("FlipX");
    EXPECT_TRUE(w.varkunObject().sprite->flipX);
    EXPECT_FLOAT_EQ(w.body().force_.x, 550.0f);
}

// ---- grab -------------------------------------------------------------------------------------

TEST(VarkunGrab, KnockTableThenDeathOnFrame136) {
    Started w;
    auto& v = w.varkun();
    w.body().setVelocity({3.0f, 2.0f});
    w.send("GrabbedAlarm");
    EXPECT_TRUE(v.grabbed);
    EXPECT_FLOAT_EQ(w.body().velocity().x, 0.0f);
    EXPECT_FLOAT_EQ(w.body().velocity().y, 0.0f);
    w.body().gravityScale = 0.0f;  // as the grabbing fighter leaves it

    const std::pair<int, float> table[] = {{1, -11.5f},   {44, -11.75f},  {50, -11.5f},
                                           {69, -11.75f}, {74, -11.5f},   {94, -11.75f},
                                           {100, -11.5f}, {119, -11.75f}, {125, -11.5f}};
    for (int n = 1; n <= 135; ++n) {
        // Somewhere the fighter put it, off the table's places.
        if (n > 1) w.varkunObject().setPosition({-10.25f, w.varkunObject().position().y, 0.0f});
        w.frame();
        ASSERT_EQ(v.grabbedCont, n);
        ASSERT_FALSE(v.isDie) << "frame " << n;
        float expected = -10.25f;
        for (const auto& [frame, x] : table)
            if (frame == n) expected = x;
        ASSERT_FLOAT_EQ(w.varkunObject().position().x, expected) << "grabbed frame " << n;
        ASSERT_EQ(w.varkunObject().animator->current(), "VarkunGrabbed");
    }
    w.frame();
    EXPECT_EQ(v.grabbedCont, 136);
    EXPECT_TRUE(v.isDie);
    EXPECT_TRUE(v.grabbed);
    EXPECT_FLOAT_EQ(w.body().gravityScale, 2.0f);
    EXPECT_FALSE(v.dieImpulse);
    w.frame();
    EXPECT_TRUE(v.dieImpulse);
    EXPECT_EQ(v.grabbedCont, 136);
    EXPECT_FLOAT_EQ(w.body().velocity().x, -4.0f);
    EXPECT_FLOAT_EQ(w.body().velocity().y, 13.0f);
    EXPECT_EQ(w.varkunObject().animator->current(), "VarkunDie");
}

// ---- the commit -------------------------------------------------------------------------------

struct CommitCase {
    const char* text;
    int mates;
    std::optional<int> record;  // the new record, or none for unchanged (100)
};

class VarkunCommit : public ::testing::TestWithParam<CommitCase> {};

TEST_P(VarkunCommit, AddsTheRunToTheTotals) {
    const CommitCase& c = GetParam();
    Started w;
    w.store->set("coinSaved", 10);
    w.store->set("muertesTotales", 4);
    w.store->set("matesDegustados", 20);
    w.store->set("record", 100);
    for (int i = 0; i < c.mates; ++i) w.send("MoreMates");
    EXPECT_EQ(w.varkun().intMates, c.mates);
    w.game->find("distance bar")->text->setText(c.text);
    w.send("GrabarMates");
    EXPECT_EQ(w.store->get("coinSaved"), 10 + c.mates);
    EXPECT_EQ(w.store->get("muertesTotales"), 5);
    EXPECT_EQ(w.store->get("matesDegustados"), 20 + c.mates);
    EXPECT_EQ(w.store->get("record"), c.record.value_or(100));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, VarkunCommit,
    ::testing::Values(CommitCase{"00150", 3, 150}, CommitCase{"00100", 2, std::nullopt},
                      CommitCase{"00099", 0, std::nullopt}, CommitCase{"101", 1, 101},
                      CommitCase{"0000000000000000000000250", 0, 250},
                      CommitCase{"2147483647", 0, 2147483647}, CommitCase{"2147483648", 5, std::nullopt},
                      CommitCase{"99999999999999999999", 5, std::nullopt}, CommitCase{"", 1, std::nullopt},
                      CommitCase{"12a", 1, std::nullopt}, CommitCase{" 150", 1, std::nullopt},
                      CommitCase{"150 ", 1, std::nullopt}, CommitCase{"1.5e3", 1, std::nullopt},
                      CommitCase{"-", 1, std::nullopt}, CommitCase{"+-5", 1, std::nullopt}),
    [](const auto& info) { return "Distance" + textName(info.param.text); });

TEST(VarkunCommit, MissingKeysReadZero) {
    Started w;
    w.game->find("distance bar")->text->setText("00042");
    w.send("GrabarMates");
    EXPECT_EQ(w.store->get("coinSaved"), 0);
    EXPECT_EQ(w.store->get("muertesTotales"), 1);
    EXPECT_EQ(w.store->get("matesDegustados"), 0);
    EXPECT_EQ(w.store->get("record"), 42);
}

// A run that ends on the hazard commits once, however long the death screen stays.
TEST(VarkunCommit, HazardDeathCommitsOnceAndSurvivesQuitting) {
    const auto db = tempPath("progress.db");
    int deathFrame = -1;
    {
        std::string notice;
        auto store = vk::SqliteStore::open(db.string(), notice);
        ASSERT_NE(store, nullptr) << notice;
        store->set("muertesTotales", 2);
        store->commit();
        Started w("hazard", store.get());
        w.frame(keyDown(Key::Up));
        for (int i = 0; i < 120 && !w.varkun().isDie; ++i) w.frame();
        ASSERT_TRUE(w.varkun().isDie) << "the hazard never touched the character";
        // The dying step of the death's own frame started the die state, whose first frame commits.
        EXPECT_EQ(store->get("muertesTotales"), 3);
        auto calls = eventsOf(w.takeTrace(), "call", "varkun");
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0]["name"], "GrabarMates");
        deathFrame = static_cast<int>(w.game->frameNumber());
        // The game is left right after the death: nothing else runs.
    }
    {
        std::string notice;
        auto store = vk::SqliteStore::open(db.string(), notice);
        ASSERT_NE(store, nullptr) << notice;
        EXPECT_EQ(store->get("muertesTotales"), 3);
        Started w("hazard", store.get());
        w.frame(keyDown(Key::Up));
        for (int i = 0; i < 120 && !w.varkun().isDie; ++i) w.frame();
        ASSERT_TRUE(w.varkun().isDie);
        w.frames(900);
        EXPECT_EQ(store->get("muertesTotales"), 4);
        auto calls = eventsOf(w.takeTrace(), "call", "varkun");
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0]["name"], "GrabarMates");
    }
    EXPECT_GT(deathFrame, 0);
}

}  // namespace
}  // namespace varkun::testing

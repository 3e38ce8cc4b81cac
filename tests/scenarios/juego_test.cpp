// The run scene with its real assets, driven by scripted input, in-process and through the binary.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>

#include "engine/gfx/animator.hpp"
#include "engine/input/script.hpp"
#include "engine/sound/sound_source.hpp"
#include "game/run/varkun_controller.hpp"
#include "tests/behaviours/run_world.hpp"

namespace varkun::testing {
namespace {

using S = VarkunState;

// Drives a world frame by frame from an input script, as the command line does.
struct Scripted {
    RunWorld& world;
    vk::InputScript script;
    vk::InputTracker tracker;

    Scripted(RunWorld& w, const std::string& text) : world(w), script(parse(text)) {}
    static vk::InputScript parse(const std::string& text) {
        std::string error;
        auto s = vk::InputScript::parse(text, "inline", error);
        if (!s) throw std::runtime_error(error);
        return *s;
    }
    // Runs up to and including frame `last`.
    void until(std::int64_t last) {
        while (world.game->frameNumber() < last) {
            script.apply(world.game->frameNumber() + 1, tracker);
            world.frame(tracker.next());
        }
    }
};

TEST(JuegoScenario, StartJumpDoubleJumpLandAndSlide) {
    RunWorld w("juego", 3, sourcePath("assets"));
    Scripted run(w,
                 "10 key up down\n"
                 "11 key up up\n"
                 "30 key up down\n"
                 "31 key up up\n"
                 "200 key down down\n"
                 "201 key down up\n");
    run.until(9);
    auto& v = w.varkun();
    EXPECT_FALSE(v.localStart);
    EXPECT_EQ(w.varkunObject().animator->current(), "VarkunIdle1");
    w.takeTrace();

    run.until(10);
    EXPECT_TRUE(v.localStart);
    EXPECT_EQ(v.varkunState, S::jumping2);
    EXPECT_EQ(v.intJump, 1);
    auto trace = w.takeTrace();
    auto anims = eventsOf(trace, "anim", "varkun");
    ASSERT_FALSE(anims.empty());
    EXPECT_EQ(anims.back()["state"], "VarkunJump2");
    auto sounds = eventsOf(trace, "sound", "varkun");
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0]["clip"].get<std::string>().rfind("jump", 0), 0u);

    run.until(30);
    EXPECT_EQ(v.varkunState, S::jumping1);
    EXPECT_EQ(v.intJump, 0);
    EXPECT_EQ(w.varkunObject().animator->current(), "VarkunJump1");

    std::optional<std::int64_t> landed;
    for (std::int64_t f = 31; f < 200; ++f) {
        run.until(f);
        ASSERT_FLOAT_EQ(w.varkunObject().position().x, -12.0f) << "frame " << f;
        if (!landed && v.varkunState == S::running) landed = f;
    }
    ASSERT_TRUE(landed) << "never landed";
    EXPECT_EQ(v.intJump, 2);
    EXPECT_EQ(w.varkunObject().animator->current(), "VarkunRun");
    EXPECT_NEAR(w.varkunObject().position().y, -9.0f, 0.1f);

    w.takeTrace();
    run.until(200);
    EXPECT_EQ(v.varkunState, S::sliding);
    EXPECT_EQ(w.varkunObject().animator->current(), "VarkunSlide");
    sounds = eventsOf(w.takeTrace(), "sound", "varkun");
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0]["clip"], "slide");
    // Down again on the ground floor does not drop back; it waits for a landing or jump.
    run.until(260);
    EXPECT_EQ(v.varkunState, S::sliding);
}

TEST(JuegoScenario, DropBackFromARaisedFloor) {
    RunWorld w("ledge");
    Scripted run(w,
                 "5 key down down\n"
                 "6 key down up\n"
                 "8 touch 1 began 100 300\n"
                 "9 touch 1 ended 100 300\n"
                 "12 key up down\n"
                 "13 key up up\n");
    run.until(5);
    auto& v = w.varkun();
    EXPECT_EQ(v.varkunState, S::sliding);
    run.until(8);
    EXPECT_EQ(v.varkunState, S::goBacking);
    EXPECT_TRUE(v.goBack);
    EXPECT_EQ(v.intJump, 1);
    run.until(11);
    EXPECT_EQ(v.goBackInt, 3);
    run.until(12);
    EXPECT_EQ(v.varkunState, S::jumping1);
    EXPECT_EQ(v.intJump, 0);
}

// Every die state commits the run once, on its first frame, and holds; nothing else commits.
TEST(JuegoAssets, DieStatesCarryTheCommitOnce) {
    vk::BehaviourRegistry registry;
    registerGameBehaviours(registry);
    vk::Assets assets;
    std::vector<vk::AssetError> errors;
    ASSERT_TRUE(assets.load(sourcePath("assets"), registry, errors)) << errors.front().describe();
    const vk::AnimSet* set = assets.animSet("varkun");
    ASSERT_NE(set, nullptr);
    for (const char* prefix : {"Varkun", "Ozzrek", "Tulvane", "Brisel"}) {
        const std::string die = std::string(prefix) + "Die";
        const vk::AnimState* s = set->find(die);
        ASSERT_NE(s, nullptr) << die;
        EXPECT_FALSE(s->loop) << die;
        EXPECT_EQ(s->next, "") << die;
        ASSERT_EQ(s->events.size(), 1u) << die;
        EXPECT_EQ(s->events[0].frame, 0) << die;
        EXPECT_EQ(s->events[0].method, "GrabarMates") << die;
        for (const char* other : {"Run", "Slide", "Jump1", "Jump2", "Grabbed"}) {
            const vk::AnimState* o = set->find(std::string(prefix) + other);
            ASSERT_NE(o, nullptr) << prefix << other;
            for (const auto& e : o->events) EXPECT_NE(e.method, "GrabarMates") << prefix << other;
        }
    }
}

// ---- the binary -------------------------------------------------------------------------------

std::string binary() {
    const char* env = std::getenv("VARKUN_BINARY");
    return env ? env : VARKUN_BINARY;
}

int run(const std::string& args) {
    const std::string cmd = "\"" + binary() + "\" " + args + " >/dev/null 2>&1";
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(JuegoBinary, HeadlessRunOf600Frames) {
    const auto db = tempPath("progress.db");
    EXPECT_EQ(run("--headless --scene juego --frames 600 --seed 5 --save \"" + db.string() + "\""), 0);
}

TEST(JuegoBinary, UpAtFrame10JumpsInThatFrame) {
    const auto input = tempPath("up.txt");
    const auto dump = tempPath("dump.json");
    const auto trace = tempPath("trace.jsonl");
    const auto db = tempPath("progress.db");
    std::ofstream(input) << "# first press of up\n10 key up down\n12 key up up\n";
    ASSERT_EQ(
        run("--headless --scene juego --frames 12 --seed 5 --input \"" + input.string() + "\" --dump 10:\"" +
            dump.string() + "\" --trace \"" + trace.string() + "\" --save \"" + db.string() + "\""),
        0);

    std::ifstream dumpIn(dump);
    ASSERT_TRUE(dumpIn.good());
    auto doc = nlohmann::json::parse(dumpIn);
    EXPECT_EQ(doc["frame"], 10);
    EXPECT_EQ(doc["scene"], "juego");
    const nlohmann::json* fields = nullptr;
    for (const auto& o : doc["objects"])
        if (o["name"] == "varkun")
            for (const auto& b : o["behaviours"])
                if (b["type"] == "VarkunController") fields = &b["fields"];
    ASSERT_NE(fields, nullptr);
    EXPECT_EQ((*fields)["varkunState"], 3);
    EXPECT_EQ((*fields)["intJump"], 1);
    EXPECT_EQ((*fields)["localStart"], true);
    EXPECT_EQ((*fields)["barDistance"], "distance bar");
    EXPECT_EQ((*fields)["GlobalInfo"], "GlobalInfo");

    bool jumpState = false, jumpSound = false;
    std::ifstream traceIn(trace);
    for (std::string line; std::getline(traceIn, line);) {
        auto e = nlohmann::json::parse(line);
        if (e["f"] != 10 || e.value("obj", "") != "varkun") continue;
        if (e["ev"] == "anim" && e["state"] == "VarkunJump2") jumpState = true;
        if (e["ev"] == "sound" && e["mode"] == "play" && e["clip"].get<std::string>().rfind("jump", 0) == 0)
            jumpSound = true;
    }
    EXPECT_TRUE(jumpState);
    EXPECT_TRUE(jumpSound);
}

}  // namespace
}  // namespace varkun::testing

// The run scene with its real assets, driven by scripted input through the session the executable
// uses, and through the binary itself.
#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/gfx/animator.hpp"
#include "game/register.hpp"
#include "game/run/varkun_controller.hpp"
#include "tests/support/run_binary.hpp"
#include "tests/support/session_run.hpp"

namespace varkun {
namespace {

using S = VarkunState;
using testing_support::Events;
using testing_support::eventsOf;
using testing_support::SessionRun;

// One scripted run covers the whole cycle: up on frame 10 starts the run and jumps, up on 30 jumps
// again in the air, down on 200 slides once landed. intJump counts the jumps left, so it goes 2,
// 1, 0 and back to 2 on landing.
TEST(JuegoScenario, StartJumpDoubleJumpLandAndSlide) {
    SessionRun run("juego",
                   "10 key up down\n"
                   "11 key up up\n"
                   "30 key up down\n"
                   "31 key up up\n"
                   "200 key down down\n"
                   "201 key down up\n",
                   3);
    ASSERT_TRUE(run.started());
    // Frame 9 is the last one before the first press, so the idle state can be checked before any
    // input arrives.
    run.until(9);
    auto& v = run.behaviour<VarkunController>("varkun");
    vk::Object& varkun = run.object("varkun");
    EXPECT_FALSE(v.localStart);
    EXPECT_EQ(varkun.animator->current(), "VarkunIdle1");

    // until() hands back the events of the frames it has just run, so this trace covers frame 10
    // alone and the count of one sound below is exact.
    Events trace = run.until(10);
    EXPECT_TRUE(v.localStart);
    EXPECT_EQ(v.varkunState, S::jumping2);
    EXPECT_EQ(v.intJump, 1);
    auto anims = eventsOf(trace, "anim", "varkun");
    ASSERT_FALSE(anims.empty());
    EXPECT_EQ(anims.back()["state"], "VarkunJump2");
    auto sounds = eventsOf(trace, "sound", "varkun");
    ASSERT_EQ(sounds.size(), 1u);
    // rfind with position 0 is a prefix test: any clip whose name begins with "jump" passes.
    EXPECT_EQ(sounds[0]["clip"].get<std::string>().rfind("jump", 0), 0u);

    run.until(30);
    EXPECT_EQ(v.varkunState, S::jumping1);
    EXPECT_EQ(v.intJump, 0);
    EXPECT_EQ(varkun.animator->current(), "VarkunJump1");

    // Stepping one frame at a time finds the first running frame. The loop carries on after the
    // landing so that x is checked on each frame and the run stops on 199, just before the press
    // of down.
    std::optional<std::int64_t> landed;
    for (std::int64_t f = 31; f < 200; ++f) {
        run.until(f);
        ASSERT_FLOAT_EQ(varkun.position().x, -12.0f) << "frame " << f;
        if (!landed && v.varkunState == S::running) landed = f;
    }
    ASSERT_TRUE(landed) << "never landed";
    EXPECT_EQ(v.intJump, 2);
    EXPECT_EQ(varkun.animator->current(), "VarkunRun");
    EXPECT_NEAR(varkun.position().y, -9.0f, 0.1f);

    // Only frame 200 is in this trace, so the jump sounds of frames 10 and 30 do not count towards
    // the single slide sound.
    sounds = eventsOf(run.until(200), "sound", "varkun");
    EXPECT_EQ(v.varkunState, S::sliding);
    EXPECT_EQ(varkun.animator->current(), "VarkunSlide");
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0]["clip"], "slide");
    // Down again on the ground floor does not drop back; it waits for a landing or jump.
    run.until(260);
    EXPECT_EQ(v.varkunState, S::sliding);
}

// Down on frame 5 slides, and the touch on frame 8, made while sliding, drops the character back.
// The drop uses up one jump, so the up on frame 12 is the second jump: jumping1, with intJump
// going from 1 to 0.
TEST(JuegoScenario, DropBackFromARaisedFloor) {
    SessionRun run("ledge",
                   "5 key down down\n"
                   "6 key down up\n"
                   "8 touch 1 began 100 300\n"
                   "9 touch 1 ended 100 300\n"
                   "12 key up down\n"
                   "13 key up up\n",
                   7);
    ASSERT_TRUE(run.started());
    run.until(5);
    auto& v = run.behaviour<VarkunController>("varkun");
    EXPECT_EQ(v.varkunState, S::sliding);
    run.until(8);
    EXPECT_EQ(v.varkunState, S::goBacking);
    EXPECT_TRUE(v.goBack);
    EXPECT_EQ(v.intJump, 1);
    run.until(11);
    // The drop began on frame 8, and goBackInt has gone up by one on each of frames 9, 10 and 11.
    EXPECT_EQ(v.goBackInt, 3);
    run.until(12);
    EXPECT_EQ(v.varkunState, S::jumping1);
    EXPECT_EQ(v.intJump, 0);
}

// Every die state commits the run once, on its first frame, and holds; nothing else commits.
TEST(JuegoAssets, DieStatesCarryTheCommitOnce) {
    // The behaviours have to be registered before the load, which is given the registry along with
    // the asset path.
    vk::BehaviourRegistry registry;
    registerGameBehaviours(registry);
    vk::Assets assets;
    std::vector<vk::AssetError> errors;
    // The streamed message is evaluated only when the assertion fails, so errors.front() is not
    // touched after a successful load.
    ASSERT_TRUE(assets.load(testing_support::gameAssets(), registry, errors)) << errors.front().describe();
    const vk::AnimSet* set = assets.animSet("varkun");
    ASSERT_NE(set, nullptr);
    // One animation set holds the states of all four skins, told apart by prefix: "Ozzrek" and
    // "Die" give "OzzrekDie".
    for (const char* prefix : {"Varkun", "Ozzrek", "Tulvane", "Brisel"}) {
        const std::string die = std::string(prefix) + "Die";
        const vk::AnimState* s = set->find(die);
        ASSERT_NE(s, nullptr) << die;
        // No loop and no next state together are what make the die state hold. A loop would come
        // round to frame 0 and its event again.
        EXPECT_FALSE(s->loop) << die;
        EXPECT_EQ(s->next, "") << die;
        // This has to be an ASSERT, since the two checks after it read events[0].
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

// The VarkunController fields of the character in a --dump document, or null.
const nlohmann::json* controllerFields(const nlohmann::json& doc) {
    // The result points into doc, so doc must outlive it, and the loops must bind by reference: a
    // copied element would leave the pointer dangling.
    for (const auto& o : doc["objects"])
        if (o["name"] == "varkun")
            for (const auto& b : o["behaviours"])
                if (b["type"] == "VarkunController") return &b["fields"];
    return nullptr;
}

// Returns the first object of that name, or null. As above, the pointer is good only while doc
// lives.
const nlohmann::json* objectNamed(const nlohmann::json& doc, const std::string& name) {
    for (const auto& o : doc["objects"])
        if (o["name"] == name) return &o;
    return nullptr;
}

// With no input the character idles at its place for the whole run, and the process ends cleanly.
TEST(JuegoBinary, HeadlessRunOf600FramesIdlesWithoutInput) {
    const auto dir = testing_support::tempDir("idle");
    const auto dump = (dir / "dump.json").string(), trace = (dir / "trace.jsonl").string();
    std::string log;
    // The --dump argument is a frame and a path joined by a colon, here the state after the last
    // of the 600 frames.
    ASSERT_EQ(testing_support::runVarkun(
                  {"--headless", "--scene", "juego", "--frames", "600", "--seed", "5", "--save",
                   (dir / "progress.db").string(), "--dump", "600:" + dump, "--trace", trace},
                  log),
              0)
        << log;
    EXPECT_EQ(log, "") << "a quiet run prints nothing";

    auto doc = nlohmann::json::parse(testing_support::readFile(dump));
    EXPECT_EQ(doc["frame"], 600);
    EXPECT_EQ(doc["scene"], "juego");
    const nlohmann::json* varkun = objectNamed(doc, "varkun");
    ASSERT_NE(varkun, nullptr);
    EXPECT_FLOAT_EQ((*varkun)["x"].get<float>(), -12.0f);
    EXPECT_NEAR((*varkun)["y"].get<float>(), -9.0f, 0.1f);
    const nlohmann::json* fields = controllerFields(doc);
    ASSERT_NE(fields, nullptr);
    EXPECT_EQ((*fields)["localStart"], false);
    // Both jumps are still unspent.
    EXPECT_EQ((*fields)["intJump"], 2);

    const Events events = testing_support::readTrace(trace);
    ASSERT_FALSE(events.empty());
    // Frames are numbered from 1, so the first event belongs to the very first frame.
    EXPECT_EQ(events.front()["f"], 1);
    for (const auto& e : events) EXPECT_LE(e["f"].get<int>(), 600);
    auto anims = eventsOf(events, "anim", "varkun");
    // Entering the idle state is itself an event, so exactly one means that no other state
    // followed it.
    ASSERT_EQ(anims.size(), 1u) << "the character left its idle state";
    EXPECT_EQ(anims[0]["state"], "VarkunIdle1");
    EXPECT_TRUE(eventsOf(events, "sound", "varkun").empty());
    for (const auto& e : eventsOf(events, "text", "distance bar"))
        EXPECT_EQ(e["text"], "00000000") << "the distance ran before the start, frame " << e["f"];
}

// The same first press as in the in-process scenario, this time going through the input file, the
// dump and the trace of the real executable.
TEST(JuegoBinary, UpAtFrame10JumpsInThatFrame) {
    const auto dir = testing_support::tempDir("jump");
    const auto input = dir / "up.txt", dump = dir / "dump.json", trace = dir / "trace.jsonl";
    testing_support::writeFile(input, "# first press of up\n10 key up down\n12 key up up\n");
    std::string log;
    // The run goes on to frame 12, where the key is released, but the dump is taken on frame 10 to
    // catch the state in the very frame of the press.
    ASSERT_EQ(
        testing_support::runVarkun({"--headless", "--scene", "juego", "--frames", "12", "--seed", "5",
                                    "--input", input.string(), "--dump", "10:" + dump.string(), "--trace",
                                    trace.string(), "--save", (dir / "progress.db").string()},
                                   log),
        0)
        << log;

    auto doc = nlohmann::json::parse(testing_support::readFile(dump.string()));
    EXPECT_EQ(doc["frame"], 10);
    EXPECT_EQ(doc["scene"], "juego");
    const nlohmann::json* fields = controllerFields(doc);
    ASSERT_NE(fields, nullptr);
    // The dump writes the state as a number. The in-process scenario sees jumping2 after this same
    // press.
    EXPECT_EQ((*fields)["varkunState"], 3);
    EXPECT_EQ((*fields)["intJump"], 1);
    EXPECT_EQ((*fields)["localStart"], true);
    // References to other objects are dumped as the names of those objects.
    EXPECT_EQ((*fields)["barDistance"], "distance bar");
    EXPECT_EQ((*fields)["GlobalInfo"], "GlobalInfo");

    // Narrowing to frame 10 and this object keeps the events of other frames and objects from
    // satisfying the checks below.
    const Events atTen = testing_support::eventsMatching(testing_support::readTrace(trace.string()),
                                                         {{"f", 10}, {"obj", "varkun"}});
    EXPECT_FALSE(testing_support::eventsMatching(atTen, {{"ev", "anim"}, {"state", "VarkunJump2"}}).empty());
    // One matching event is enough here. The mode is tested first, so the clip is read only for
    // sounds that are played.
    bool jumpSound = false;
    for (const auto& e : eventsOf(atTen, "sound"))
        jumpSound = jumpSound || (e["mode"] == "play" && e["clip"].get<std::string>().rfind("jump", 0) == 0);
    EXPECT_TRUE(jumpSound);
}

}  // namespace
}  // namespace varkun

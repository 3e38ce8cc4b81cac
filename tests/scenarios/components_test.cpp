// The component test scene, run headless by the real binary: its trace shows each component at
// work in the frame physics and timing predict.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>

#include "tests/support/run_binary.hpp"

namespace {

using testing_support::readTrace;
using testing_support::runVarkun;
using testing_support::sourcePath;

struct SceneRun {
    std::filesystem::path dir;
    std::vector<nlohmann::json> trace;
    int code = -1;
    std::string log;
};

SceneRun runComponents(const std::string& script, int frames = 150) {
    SceneRun r;
    static int n = 0;
    r.dir = std::filesystem::temp_directory_path() /
            ("varkun-components-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
    std::filesystem::create_directories(r.dir);
    std::ofstream((r.dir / "input.txt").string()) << script;
    r.code =
        runVarkun({"--headless", "--assets", sourcePath("tests/fixtures/components"), "--scene", "components",
                   "--frames", std::to_string(frames), "--seed", "3", "--save", (r.dir / "p.db").string(),
                   "--input", (r.dir / "input.txt").string(), "--trace", (r.dir / "t.jsonl").string()},
                  r.log);
    r.trace = readTrace((r.dir / "t.jsonl").string());
    return r;
}

// The first event matching every given key, or null.
nlohmann::json first(const std::vector<nlohmann::json>& trace, const nlohmann::json& match) {
    for (const auto& e : trace) {
        bool ok = true;
        for (const auto& [k, v] : match.items()) ok = ok && e.contains(k) && e[k] == v;
        if (ok) return e;
    }
    return nullptr;
}

// The frame in which a body dropped from rest first falls `distance` units under gravity 9.81.
int frameAfterFalling(double distance) {
    double v = 0, fallen = 0;
    for (int f = 1;; ++f) {
        v += 9.81 / 60.0;
        fallen += v / 60.0;
        if (fallen >= distance) return f;
    }
}

TEST(ComponentScene, TraceShowsEveryComponentInTheExpectedFrames) {
    SceneRun r = runComponents("30 press skinButton\n");
    ASSERT_EQ(r.code, 0) << r.log;

    auto anim = first(r.trace, {{"ev", "anim"}, {"obj", "lamp"}, {"state", "blink"}});
    ASSERT_FALSE(anim.is_null());
    EXPECT_EQ(anim["f"], 1);
    auto sound = first(r.trace, {{"ev", "sound"}, {"obj", "lamp"}, {"clip", "beep"}, {"mode", "play"}});
    ASSERT_FALSE(sound.is_null());
    EXPECT_EQ(sound["f"], 1);
    auto text = first(r.trace, {{"ev", "text"}, {"obj", "label"}, {"text", "Componentes"}});
    ASSERT_FALSE(text.is_null());
    EXPECT_EQ(text["f"], 1);

    // The ball (radius 0.375, from y 6) meets the trigger's top (y 0.5), then the floor (y -7.5).
    auto trigger = first(r.trace, {{"ev", "contact"}, {"kind", "trigger"}});
    ASSERT_FALSE(trigger.is_null());
    EXPECT_NEAR(trigger["f"].get<int>(), frameAfterFalling(6 - 0.375 - 0.5), 3);
    auto landing = first(r.trace, {{"ev", "contact"}, {"kind", "collision"}});
    ASSERT_FALSE(landing.is_null());
    EXPECT_NEAR(landing["f"].get<int>(), frameAfterFalling(6 - 0.375 + 7.5), 3);
    std::set<std::string> pair = {landing["a"].get<std::string>(), landing["b"].get<std::string>()};
    EXPECT_EQ(pair, (std::set<std::string>{"ball", "floor"}));

    auto press = first(r.trace, {{"ev", "call"}, {"obj", "GlobalInfo"}, {"name", "SelectSkin"}});
    ASSERT_FALSE(press.is_null());
    EXPECT_EQ(press["f"], 30);
    auto stored = first(r.trace, {{"ev", "store"}, {"key", "skinSaved"}, {"value", 3}});
    ASSERT_FALSE(stored.is_null());
    EXPECT_EQ(stored["f"], 30);
}

TEST(ComponentScene, AClickPressesOnlyWhenItBeginsAndEndsInsideTheButton) {
    // The button is 4 x 1.5 units around (10, -4); at 1280 x 720 a unit is 32 pixels, so its
    // centre is at pixel (960, 488).
    SceneRun inside = runComponents("20 touch 1 began 960 488\n22 touch 1 ended 965 490\n", 40);
    ASSERT_EQ(inside.code, 0) << inside.log;
    auto press = first(inside.trace, {{"ev", "call"}, {"name", "SelectSkin"}});
    ASSERT_FALSE(press.is_null());
    EXPECT_EQ(press["f"], 22);

    SceneRun outside = runComponents("20 touch 1 began 960 488\n22 touch 1 ended 200 100\n", 40);
    ASSERT_EQ(outside.code, 0) << outside.log;
    EXPECT_TRUE(first(outside.trace, {{"ev", "call"}, {"name", "SelectSkin"}}).is_null());
}

TEST(ComponentScene, SameSeedAndInputGiveTheSameTrace) {
    SceneRun a = runComponents("30 press skinButton\n", 90);
    SceneRun b = runComponents("30 press skinButton\n", 90);
    ASSERT_EQ(a.code, 0);
    EXPECT_EQ(testing_support::readFile((a.dir / "t.jsonl").string()),
              testing_support::readFile((b.dir / "t.jsonl").string()));
}

}  // namespace

// What a frame costs: the simulation (Session::runFrame, every step of the frame) plus the render
// submission (building the draw list the window draws from), headless, without the GPU's part.
// Title: the run scene before a run starts. Run: runs played by a scripted thumb that taps up
// every half second and takes the way out after each death, over ten minutes of game time
// (36,000 frames), with the director's own choice of patterns or one crowding pattern always.
// Counters, in the thread's processor time: the median and 99th percentile of run frames, the heaviest frame
// of all, the heaviest death frame (a death spawns the blood and body parts at once) and scene load (the way
// out builds the title again); and frames per second over the whole run, by the clock.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/session.hpp"
#include "engine/core/object.hpp"
#include "engine/core/object_drawing.hpp"
#include "engine/input/script.hpp"
#include "game/run/varkun_controller.hpp"

namespace {

const std::filesystem::path kAssets = std::filesystem::path(__FILE__).parent_path().parent_path() / "assets";
constexpr std::int64_t kTenMinutes = 36000;

std::unique_ptr<varkun::Session> startSession(std::int32_t pattern) {
    varkun::Options options;
    options.scene = "juego";
    options.assets = kAssets.string();
    options.headless = true;
    options.seed = 7;
    if (pattern > 0) options.pattern = pattern;
    options.save = (std::filesystem::temp_directory_path() / "varkun-bench-frames.db").string();
    std::filesystem::remove(options.save);
    int code = 0;
    return varkun::Session::create(options, nullptr, code);
}

// What the thumb did, as an input script: the same session can be replayed by the game itself
// (`varkun --headless --input`), for a whole-process figure.
std::string script;

void key(varkun::Session& s, std::int64_t frame, bool down) {
    vk::InputAction a;
    a.kind = vk::InputAction::Kind::Key;
    a.key = vk::Key::Up;
    a.down = down;
    vk::applyAction(a, s.input());
    script += std::to_string(frame) + (down ? " key up down\n" : " key up up\n");
}

// Taps up every half second (starting a run, or jumping in one) and presses the way out as soon as
// a death brings it on screen (it waits below the screen until then).
void thumb(varkun::Session& s) {
    const std::int64_t next = s.game().frameNumber() + 1;
    if (next % 30 == 10) key(s, next, true);
    if (next % 30 == 12) key(s, next, false);
    if (const vk::Object* back = s.game().find("GoBack"); back && back->position().y > -11.25f) {
        vk::InputAction a;
        a.kind = vk::InputAction::Kind::Press;
        a.object = "GoBack";
        vk::applyAction(a, s.input());
        script += std::to_string(next) + " press GoBack\n";
    }
}

// In a run: started and not yet back at the title.
bool running(varkun::Session& s) {
    const vk::Object* varkun = s.game().find("varkun");
    const auto* controller = varkun ? varkun->behaviour<varkun::VarkunController>() : nullptr;
    return controller && controller->localStart;
}

// The frame a death happened in: it made the body parts (added last, in creation order).
bool died(varkun::Session& s, std::size_t before) {
    const auto& objects = s.game().objects();
    for (std::size_t i = before; i < objects.size(); ++i)
        if (objects[i]->name == "bodyPart") return true;
    return false;
}

// Changes when a new scene is built (the way out loads the title again): its objects are new.
vk::ObjectId sceneId(varkun::Session& s) {
    const vk::Object* varkun = s.game().find("varkun");
    return varkun ? varkun->id() : 0;
}

double seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// This thread's processor time: a frame's own cost, not the time the machine gave to others
// while it ran (on a busy machine one frame in thousands would otherwise look ten times heavier).
double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// One frame as the window runs it, timed: simulation and draw list.
double frame(varkun::Session& s, vk::DrawList& list) {
    const double start = cpuSeconds();
    s.runFrame();
    vk::buildDrawList(s.game(), s.assets().atlas(), list);
    benchmark::DoNotOptimize(list.quads.data());
    return cpuSeconds() - start;
}

void BM_TitleFrame(benchmark::State& state) {
    auto s = startSession(0);
    if (!s) return state.SkipWithError("the session did not start");
    vk::DrawList list;
    for (int i = 0; i < 60; ++i) frame(*s, list);  // past the first frame's starts
    for (auto _ : state) {
        state.PauseTiming();
        if (s->finished()) s = startSession(0);
        state.ResumeTiming();
        s->runFrame();
        vk::buildDrawList(s->game(), s->assets().atlas(), list);
        benchmark::DoNotOptimize(list.quads.data());
    }
    state.counters["objects"] = static_cast<double>(s->game().objects().size());
    state.counters["quads"] = static_cast<double>(list.quads.size());
}
BENCHMARK(BM_TitleFrame)->Unit(benchmark::kMicrosecond);

void BM_TenMinutesOfRuns(benchmark::State& state) {
    const auto pattern = static_cast<std::int32_t>(state.range(0));
    std::vector<double> run, deaths, loads;
    double heaviest = 0.0, total = 0.0;
    std::int64_t heaviestFrame = 0;
    std::size_t mostObjects = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto s = startSession(pattern);
        if (!s) return state.SkipWithError("the session did not start");
        vk::DrawList list;
        run.clear();
        deaths.clear();
        loads.clear();
        script.clear();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        while (s->game().frameNumber() < kTenMinutes) {
            thumb(*s);
            const std::size_t before = s->game().objects().size();
            const vk::ObjectId first = sceneId(*s);
            const double t = frame(*s, list);
            mostObjects = std::max(mostObjects, s->game().objects().size());
            if (t > heaviest) {
                heaviest = t;
                heaviestFrame = s->game().frameNumber();
            }
            if (sceneId(*s) != first)
                loads.push_back(t);
            else if (died(*s, before))
                deaths.push_back(t);
            else if (running(*s))
                run.push_back(t);
        }
        total = seconds(std::chrono::steady_clock::now() - start);
    }
    std::ofstream(std::filesystem::temp_directory_path() /
                  ("varkun-thumb-pattern" + std::to_string(pattern) + ".txt"))
        << script;
    auto ms = [](double s) { return s * 1000.0; };
    if (!run.empty()) {
        std::sort(run.begin(), run.end());
        state.counters["median_ms"] = ms(run[run.size() / 2]);
        state.counters["p99_ms"] = ms(run[run.size() * 99 / 100]);
    }
    state.counters["heaviest_ms"] = ms(heaviest);
    state.counters["heaviest_frame"] = static_cast<double>(heaviestFrame);
    state.counters["deaths"] = static_cast<double>(deaths.size());
    if (!deaths.empty()) state.counters["death_ms"] = ms(*std::max_element(deaths.begin(), deaths.end()));
    if (!loads.empty()) state.counters["scene_load_ms"] = ms(*std::max_element(loads.begin(), loads.end()));
    state.counters["most_objects"] = static_cast<double>(mostObjects);
    state.counters["fps"] = static_cast<double>(kTenMinutes) / total;
}
// 0: the director picks; 90: eight cadrum at once and more after; 97: a wall of 90 collectibles.
BENCHMARK(BM_TenMinutesOfRuns)
    ->ArgName("pattern")
    ->Arg(0)
    ->Arg(90)
    ->Arg(97)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

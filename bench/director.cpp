// The director's heaviest frames, end to end on the run scene with the game's own assets (physics,
// every behaviour, the frame's chores): pattern 97's formation of ninety collectibles, and a death
// with the finishing move in the middle of it, when the most things of any pattern are alive.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>

#include "engine/core/game.hpp"
#include "engine/core/registry.hpp"
#include "engine/data/assets.hpp"
#include "engine/input/input.hpp"
#include "engine/store/store.hpp"
#include "game/director/problem_spawner.hpp"
#include "game/game_options.hpp"
#include "game/register.hpp"
#include "game/run/varkun_controller.hpp"

namespace {

struct Loaded {
    vk::BehaviourRegistry registry;
    vk::Assets assets;
    bool ok = false;
    Loaded() {
        varkun::registerGameBehaviours(registry);
        const auto root = std::filesystem::path(__FILE__).parent_path().parent_path() / "assets";
        std::vector<vk::AssetError> errors;
        ok = assets.load(root.string(), registry, errors);
        for (const auto& e : errors) std::fprintf(stderr, "%s\n", e.describe().c_str());
    }
};

Loaded& loaded() {
    static Loaded l;
    return l;
}

// The run scene with the director forced to `pattern`, the run started on frame 2.
struct Run {
    vk::MemoryStore store;
    std::unique_ptr<vk::Game> game;

    Run(int pattern, std::uint64_t seed) {
        vk::GameServices services;
        services.assets = &loaded().assets;
        services.registry = &loaded().registry;
        services.store = &store;
        services.seed = seed;
        services.gameOptions = varkun::GameOptions{pattern};
        game = std::make_unique<vk::Game>(services);
        game->start("juego");
        game->frame({});
        vk::InputSnapshot up;
        up.down[static_cast<int>(vk::Key::Up)] = true;
        up.held[static_cast<int>(vk::Key::Up)] = true;
        game->frame(up);
    }
    // Runs until the director's pattern is on `timer` after the next frame.
    void before(int timer) {
        auto* d = game->find("problemSpawner")->behaviour<varkun::problemSpawner>();
        while (d->timer != timer - 1) game->frame({});
    }
    varkun::VarkunController& varkun() {
        return *game->find("varkun")->behaviour<varkun::VarkunController>();
    }
    std::size_t live() const { return game->objects().size(); }
};

void Pattern97FormationFrame(benchmark::State& state) {
    if (!loaded().ok) return state.SkipWithError("assets failed to load");
    std::size_t objects = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Run run(97, 3);
        run.before(201);
        state.ResumeTiming();
        run.game->frame({});
        state.PauseTiming();
        objects = run.live();
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(objects);
}
BENCHMARK(Pattern97FormationFrame)->Unit(benchmark::kMillisecond)->Iterations(40);

// A seed whose death at frame 230 of pattern 97 draws the finishing move (forty drops and forty
// body parts on top of the usual blood).
std::optional<std::uint64_t> finishingSeed() {
    for (std::uint64_t seed = 1; seed < 200; ++seed) {
        Run run(97, seed);
        run.before(230);
        run.game->frame({});
        const std::size_t before = run.live();
        run.game->sendMessage(nullptr, *run.game->find("varkun"), "DieAlarm");
        if (run.live() >= before + 80) return seed;
    }
    return std::nullopt;
}

// The frame in which the character dies with the finishing move (its message and that frame),
// then the frame after, in which the eighty-odd new bodies take their first physics step.
void FinishingMoveAmongTheFormation(benchmark::State& state) {
    if (!loaded().ok) return state.SkipWithError("assets failed to load");
    static const auto seed = finishingSeed();
    if (!seed) return state.SkipWithError("no seed draws the finishing move");
    const bool after = state.range(0) == 1;
    std::size_t objects = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Run run(97, *seed);
        run.before(230);
        run.game->frame({});
        if (after) {
            run.game->sendMessage(nullptr, *run.game->find("varkun"), "DieAlarm");
            run.game->frame({});
        }
        state.ResumeTiming();
        if (!after) run.game->sendMessage(nullptr, *run.game->find("varkun"), "DieAlarm");
        run.game->frame({});
        state.PauseTiming();
        objects = run.live();
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(objects);
}
BENCHMARK(FinishingMoveAmongTheFormation)
    ->Arg(0)
    ->Arg(1)
    ->ArgNames({"frameAfter"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(40);

}  // namespace

BENCHMARK_MAIN();

// The cost of one frame of the core with many objects and nothing else going on.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "engine/core/game.hpp"
#include "engine/core/registry.hpp"
#include "engine/data/assets.hpp"
#include "engine/store/store.hpp"

namespace {

// The load is a behaviour whose update() only bumps a counter, so the measured time is nearly all
// the core's own work per object.
class Tick : public vk::Behaviour {
public:
    std::int32_t frames = 0;
    void fields(vk::FieldVisitor& v) override { v("frames", frames); }
    void update() override { ++frames; }
};

void EmptyFrame(benchmark::State& state) {
    namespace fs = std::filesystem;
    fs::path root = fs::temp_directory_path() / "varkun-bench-core";
    fs::create_directories(root / "scenes");
    fs::create_directories(root / "templates");
    // Each temporary stream closes at the end of its statement, so both files are complete on disk
    // before assets.load() reads the folder.
    std::ofstream(root / "scenes" / "bench.json") << R"({"objects": []})";
    std::ofstream(root / "templates" / "dot.json") << R"({"behaviours": [{"type": "Tick"}]})";

    vk::BehaviourRegistry registry;
    // Must match the "type" written in dot.json above.
    registry.add<Tick>("Tick");
    vk::Assets assets;
    std::vector<vk::AssetError> errors;
    if (!assets.load(root.string(), registry, errors)) {
        state.SkipWithError("assets failed to load");
        return;
    }
    // The services hold plain pointers, so the store, like the assets and registry, is declared
    // before the game and outlives it.
    vk::MemoryStore store;
    vk::GameServices services;
    services.assets = &assets;
    services.registry = &registry;
    services.store = &store;
    vk::Game game(services);
    game.start("bench");
    game.frame({});
    for (int i = 0; i < state.range(0); ++i) game.instantiate("dot", {0, 0, 0}, 0);
    // Run before the timed loop, so start-up work isn't counted.
    game.frame({});  // starts
    vk::InputSnapshot input;
    for (auto _ : state) {
        game.frame(input);
    }
    // Counts object-frames: 1000 objects at 50 µs a frame would show as 20 million items per
    // second.
    state.SetItemsProcessed(state.iterations() * state.range(0));
    fs::remove_all(root);
}
BENCHMARK(EmptyFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

// What a start costs before the window: reading the game's own assets (every sheet parsed and
// packed, every description and scene checked), and the sheets alone, which are most of it.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/asset_error.hpp"
#include "engine/core/registry.hpp"
#include "engine/data/assets.hpp"
#include "engine/gfx/atlas.hpp"
#include "game/register.hpp"

namespace {

const std::filesystem::path kAssets = std::filesystem::path(__FILE__).parent_path().parent_path() / "assets";

void LoadAssets(benchmark::State& state) {
    vk::BehaviourRegistry registry;
    varkun::registerGameBehaviours(registry);
    for (auto _ : state) {
        vk::Assets assets;
        std::vector<vk::AssetError> errors;
        if (!assets.load(kAssets.string(), registry, errors)) {
            state.SkipWithError(errors.empty() ? "assets refused" : errors[0].describe().c_str());
            return;
        }
        benchmark::DoNotOptimize(assets.atlas().pixels().data());
    }
}

// The sheets read once beforehand, so this is parsing and packing only.
void PackGameSheets(benchmark::State& state) {
    std::vector<std::pair<std::string, std::string>> sheets;
    std::int64_t bytes = 0;
    for (const char* sub : {"sprites", "fonts"})
        for (const auto& path : vk::listFiles((kAssets / sub).string(), ".sheet")) {
            std::string text;
            if (!vk::readTextFile(path, text)) {
                state.SkipWithError(("cannot read " + path).c_str());
                return;
            }
            bytes += static_cast<std::int64_t>(text.size());
            sheets.emplace_back(path, std::move(text));
        }
    for (auto _ : state) {
        vk::Atlas atlas;
        std::vector<vk::AssetError> errors;
        for (const auto& [path, text] : sheets)
            if (!atlas.addSheet(text, path, errors)) {
                state.SkipWithError(errors.empty() ? "sheet refused" : errors[0].describe().c_str());
                return;
            }
        atlas.pack();
        benchmark::DoNotOptimize(atlas.pixels().data());
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}

}  // namespace

BENCHMARK(LoadAssets)->Unit(benchmark::kMillisecond);
BENCHMARK(PackGameSheets)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();

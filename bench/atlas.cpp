// Packing the atlas: a start packs every frame of every sheet once, so packing must stay
// n log n in the number of frames (a big font or many small props must not stall the start).
#include "engine/gfx/atlas.hpp"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/asset_error.hpp"

namespace {

// Small frames of a few sizes, as glyphs and props are: 4..19 by 4..15 pixels.
int frameWidth(std::int64_t i) {
    return 4 + static_cast<int>((i * 7) % 16);
}
int frameHeight(std::int64_t i) {
    return 4 + static_cast<int>((i * 5) % 12);
}
// Appended, not "f" + to_string(i): GCC 12 warns falsely (-Wrestrict) on that.
std::string frameName(std::int64_t i) {
    std::string name = "f";
    name += std::to_string(i);
    return name;
}

// Frames made by code: adding them and packing.
void PackFrames(benchmark::State& state) {
    const std::int64_t n = state.range(0);
    for (auto _ : state) {
        vk::Atlas atlas;
        for (std::int64_t i = 0; i < n; ++i) {
            const int w = frameWidth(i), h = frameHeight(i);
            atlas.addFrame(frameName(i), w, h,
                           std::vector<std::uint32_t>(static_cast<std::size_t>(w * h), 0xff00ff00u), 16.0f);
        }
        atlas.pack();
        benchmark::DoNotOptimize(atlas.pixels().data());
    }
    state.SetItemsProcessed(state.iterations() * n);
}

// The same frames written as one sheet: parsing, adding and packing.
void PackSheet(benchmark::State& state) {
    const std::int64_t n = state.range(0);
    std::string text = "color a #102030\n";
    for (std::int64_t i = 0; i < n; ++i) {
        text += "frame ";
        text += frameName(i);
        text += "\n";
        const std::string row(static_cast<std::size_t>(frameWidth(i)), 'a');
        for (int r = 0; r < frameHeight(i); ++r) text += row + "\n";
        text += "\n";
    }
    for (auto _ : state) {
        vk::Atlas atlas;
        std::vector<vk::AssetError> errors;
        if (!atlas.addSheet(text, "bench.sheet", errors)) {
            state.SkipWithError(errors.empty() ? "sheet refused" : errors[0].describe().c_str());
            return;
        }
        atlas.pack();
        benchmark::DoNotOptimize(atlas.pixels().data());
    }
    state.SetItemsProcessed(state.iterations() * n);
}

}  // namespace

BENCHMARK(PackFrames)->Arg(10000)->Arg(20000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(PackSheet)->Arg(10000)->Arg(20000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();

// Rendering our clips: the 60-second benchmark score must render in well under a second, so a
// windowed start can render every clip before its first frame.
#include "engine/sound/synth.hpp"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/asset_error.hpp"
#include "engine/sound/clip_library.hpp"

namespace {

// The path starts from this source file, so the working directory does not matter. A file that
// cannot be opened gives an empty string, not an error.
std::string fixture(const std::string& name) {
    const auto path =
        std::filesystem::path(__FILE__).parent_path().parent_path() / "tests" / "fixtures" / "sounds" / name;
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Parse and render one description from scratch, as a start without a cache does.
void renderFixture(benchmark::State& state, const std::string& name) {
    // Read before the loop, so disk time stays out of the measurement.
    const std::string text = fixture(name);
    std::size_t samples = 0;
    for (auto _ : state) {
        // A new library each round, so no round can reuse a clip rendered by an earlier one.
        vk::ClipLibrary library;
        std::vector<vk::AssetError> errors;
        if (!library.add("clip", text, name, errors)) {
            state.SkipWithError(("cannot parse " + name).c_str());
            return;
        }
        library.renderAll();
        samples = library.pcm("clip")->samples.size();
        benchmark::DoNotOptimize(library.pcm("clip")->samples.data());
    }
    // A plain counter, not a rate: 60 * kSampleRate samples show as 60, however many rounds ran.
    state.counters["audio_s"] = static_cast<double>(samples) / vk::Pcm::kSampleRate;
    // Items are samples, so the reported items per second divided by kSampleRate tells how many
    // times faster than playback the clip is made.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(samples));
}

void RenderScore60(benchmark::State& state) {
    renderFixture(state, "score60.song");
}
void RenderLoop30(benchmark::State& state) {
    renderFixture(state, "example.song");
}
void RenderEffect(benchmark::State& state) {
    renderFixture(state, "example.sfx");
}

// Calls the parser directly, with no library or rendering, so its time set against RenderScore60
// shows the share parsing takes.
void ParseScore60(benchmark::State& state) {
    const std::string text = fixture("score60.song");
    for (auto _ : state) {
        vk::ClipDescription clip;
        std::vector<vk::AssetError> errors;
        benchmark::DoNotOptimize(vk::parseScore(text, "score60.song", clip, errors));
    }
}

}  // namespace

BENCHMARK(RenderScore60)->Unit(benchmark::kMillisecond);
BENCHMARK(RenderLoop30)->Unit(benchmark::kMillisecond);
BENCHMARK(RenderEffect)->Unit(benchmark::kMicrosecond);
BENCHMARK(ParseScore60)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();

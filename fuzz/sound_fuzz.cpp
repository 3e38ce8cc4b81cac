// Sound descriptions: the input is one clip, a .sfx effect or (when it sets a tempo) a .song
// score, added to a ClipLibrary under a name without an extension. What parses is rendered, and
// the PCM must be as long as the description says.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/base/asset_error.hpp"
#include "engine/base/pcm.hpp"
#include "engine/sound/clip_library.hpp"
#include "fuzz/fuzz_support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = fuzz::asText(data, size);
    vk::ClipLibrary clips;
    std::vector<vk::AssetError> errors;
    const bool ok = clips.add("fuzz", text, "fuzz", errors);
    if (ok != errors.empty() || ok != clips.has("fuzz")) {
        std::fprintf(stderr, "sound fuzz: add() said %d with %zu errors\n", ok, errors.size());
        std::abort();
    }
    if (!ok) return 0;
    const double seconds = clips.length("fuzz");
    const vk::Pcm* pcm = clips.pcm("fuzz");
    if (!pcm || !std::isfinite(seconds) ||
        std::fabs(pcm->seconds() - seconds) > 1.0 / vk::Pcm::kSampleRate + 1e-9) {
        std::fprintf(stderr, "sound fuzz: %.9f s described, %.9f s rendered\n", seconds,
                     pcm ? pcm->seconds() : -1.0);
        std::abort();
    }
    return 0;
}

// Renders every clip of an assets folder with the game's own synth into NAME.wav files (mono,
// 16-bit), which the build compresses for the page. Run under Node at build time:
//   node render_sounds.js ASSETS FOLDER
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/pcm.hpp"
#include "engine/core/registry.hpp"
#include "engine/data/assets.hpp"
#include "game/register.hpp"

namespace {

// Appends the lowest `bytes` bytes of `value`, least significant first, the order WAV uses for its
// numbers: 0x0102 in two bytes goes out as 02 01.
void putLittle(std::vector<char>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

// Builds the 44-byte header in memory, then writes it and the samples in one go each. Returns
// false when the file could not be opened or a write failed, since the stream keeps either failure
// in its state.
bool writeWav(const std::filesystem::path& path, const vk::Pcm& pcm) {
    const auto dataBytes = static_cast<std::uint32_t>(pcm.samples.size() * 2);
    std::vector<char> head;
    head.insert(head.end(), {'R', 'I', 'F', 'F'});
    // This size leaves out the 8 bytes up to and including itself, so 36 of the 44 header bytes
    // count: 1000 samples give 2000 data bytes and 2036 here.
    putLittle(head, 36 + dataBytes, 4);
    head.insert(head.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    putLittle(head, 16, 4);
    putLittle(head, 1, 2);  // integer PCM
    putLittle(head, 1, 2);  // mono
    putLittle(head, vk::Pcm::kSampleRate, 4);
    // Bytes per second: one channel of two bytes a sample.
    putLittle(head, vk::Pcm::kSampleRate * 2, 4);
    putLittle(head, 2, 2);
    putLittle(head, 16, 2);
    head.insert(head.end(), {'d', 'a', 't', 'a'});
    putLittle(head, dataBytes, 4);
    std::vector<char> data;
    data.reserve(dataBytes);
    // Going through the unsigned type keeps the bit pattern of negative samples: -2 becomes 0xfffe
    // and is written as fe ff.
    for (std::int16_t s : pcm.samples) putLittle(data, static_cast<std::uint16_t>(s), 2);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(head.data(), static_cast<std::streamsize>(head.size()));
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: render_sounds ASSETS FOLDER\n");
        return 2;
    }
    vk::BehaviourRegistry registry;
    varkun::registerGameBehaviours(registry);
    vk::Assets assets;
    std::vector<vk::AssetError> errors;
    if (!assets.load(std::string(argv[1]), registry, errors)) {
        for (const auto& e : errors) std::fprintf(stderr, "%s\n", e.describe().c_str());
        return 2;
    }
    const std::filesystem::path folder(argv[2]);
    std::error_code ec;
    // The error code only keeps this from throwing; a folder that could not be made shows up as
    // the first failed write below.
    std::filesystem::create_directories(folder, ec);
    vk::ClipLibrary& clips = assets.clips();
    for (const std::string& name : clips.names()) {
        const vk::Pcm* pcm = clips.pcm(name);
        // The first clip without samples or a written file ends the run with 1, leaving earlier
        // files in place; bad arguments or assets give 2.
        if (pcm == nullptr || !writeWav(folder / (name + ".wav"), *pcm)) {
            std::fprintf(stderr, "render_sounds: cannot write %s.wav in %s\n", name.c_str(), argv[2]);
            return 1;
        }
    }
    std::printf("render_sounds: %zu clips in %s\n", clips.names().size(), argv[2]);
    return 0;
}

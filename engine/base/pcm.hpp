#pragma once
#include <cstdint>
#include <vector>

namespace vk {

// Rendered audio: mono, signed 16-bit.
struct Pcm {
    static constexpr int kSampleRate = 44100;
    std::vector<std::int16_t> samples;
    double seconds() const { return static_cast<double>(samples.size()) / kSampleRate; }
};

}  // namespace vk

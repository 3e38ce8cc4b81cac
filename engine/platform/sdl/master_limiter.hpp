#pragma once
// The last stage of the mix: a gain that gives back the headroom the clips are rendered with, and
// a peak limiter that keeps the sum under a ceiling, so the device never gets a clipped sample.
// The limiter itself knows nothing of SDL, so it can be tested on plain buffers.
#include <cstddef>
#include <cstdint>

#include "engine/sound/synth.hpp"

namespace vk {

class MasterLimiter {
public:
    // `makeup` multiplies the mix; `ceiling` is the largest magnitude let out (1 = full scale);
    // the gain comes back up over about `releaseSeconds` after a peak.
    MasterLimiter(int channels, int rate, float makeup, float ceiling, float releaseSeconds);

    // Interleaved frames of `channels` samples, in place.
    void process(std::int16_t* samples, std::size_t count);
    void process(float* samples, std::size_t count);

    float gain() const { return gain_; }  // the limiter's own reduction, 1 when idle

    // The game's mix: clips are rendered 9 dB down (the synth's kClipLevel) and given 7 dB back,
    // so the loudest clip alone stays under the ceiling and only sums are limited; peaks are held
    // 1 dB under full scale, with 80 ms to recover.
    static constexpr float kMakeup = 2.3f;
    static constexpr float kCeiling = 0.891f;
    static constexpr float kReleaseSeconds = 0.08f;

private:
    template <class Sample>
    void run(Sample* samples, std::size_t count, float fullScale);

    int channels_;
    float makeup_;
    float ceiling_;
    float release_;  // share of the way back to 1 per frame
    float gain_ = 1.0f;
};

// Puts a MasterLimiter on SDL_mixer's mixed output (its post-mix hook) for the opened device;
// does nothing for a sample format it does not handle.
void installMasterLimiter();

}  // namespace vk

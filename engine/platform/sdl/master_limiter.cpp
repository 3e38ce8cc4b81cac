#include "engine/platform/sdl/master_limiter.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "engine/platform/sdl/mixer_library.hpp"

namespace vk {

MasterLimiter::MasterLimiter(int channels, int rate, float makeup, float ceiling, float releaseSeconds)
    : channels_(std::max(1, channels)),
      makeup_(makeup),
      ceiling_(ceiling),
      release_(1.0f -
               std::exp(-1.0f / (std::max(1e-3f, releaseSeconds) * static_cast<float>(std::max(1, rate))))) {}

template <class Sample>
void MasterLimiter::run(Sample* samples, std::size_t count, float fullScale) {
    const auto n = static_cast<std::size_t>(channels_);
    const float limit = ceiling_ * fullScale;
    for (std::size_t at = 0; at + n <= count; at += n) {
        float peak = 0.0f;
        for (std::size_t c = 0; c < n; ++c)
            peak = std::max(peak, std::abs(static_cast<float>(samples[at + c]) * makeup_));
        // Down at once to what this frame needs, back up slowly: the output never passes the limit.
        const float needed = peak > limit ? limit / peak : 1.0f;
        gain_ = std::min(needed, gain_ + (1.0f - gain_) * release_);
        for (std::size_t c = 0; c < n; ++c) {
            const float y = std::clamp(static_cast<float>(samples[at + c]) * makeup_ * gain_, -limit, limit);
            if constexpr (std::is_integral_v<Sample>)
                samples[at + c] = static_cast<Sample>(std::lround(y));
            else
                samples[at + c] = y;
        }
    }
}

void MasterLimiter::process(std::int16_t* samples, std::size_t count) {
    run(samples, count, 32767.0f);
}

void MasterLimiter::process(float* samples, std::size_t count) {
    run(samples, count, 1.0f);
}

namespace {

// One device is open at a time; the hook is replaced with it. Never freed at exit, so that an audio
// thread still running then cannot meet a destroyed limiter (it stays reachable, not a leak).
MasterLimiter* gLimiter = nullptr;
Uint16 gFormat = 0;

void SDLCALL limitMix(void*, Uint8* stream, int bytes) {
    if (!gLimiter || bytes <= 0) return;
    if (gFormat == AUDIO_S16SYS)
        gLimiter->process(reinterpret_cast<std::int16_t*>(stream), static_cast<std::size_t>(bytes) / 2);
    else if (gFormat == AUDIO_F32SYS)
        gLimiter->process(reinterpret_cast<float*>(stream), static_cast<std::size_t>(bytes) / 4);
}

}  // namespace

void installMasterLimiter() {
    int rate = 0, channels = 0;
    Uint16 format = 0;
    sdl::mixer().Mix_SetPostMix(nullptr, nullptr);
    if (sdl::mixer().Mix_QuerySpec(&rate, &format, &channels) == 0) return;
    if (format != AUDIO_S16SYS && format != AUDIO_F32SYS) return;
    gFormat = format;
    delete gLimiter;  // the hook was taken off above, under the audio lock
    gLimiter = new MasterLimiter(channels, rate, MasterLimiter::kMakeup, MasterLimiter::kCeiling,
                                 MasterLimiter::kReleaseSeconds);
    sdl::mixer().Mix_SetPostMix(limitMix, nullptr);
}

}  // namespace vk

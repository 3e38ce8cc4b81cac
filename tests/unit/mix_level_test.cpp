// The levels that keep the mix under full scale: pulses without a DC offset, clips rendered with
// headroom, and the master limiter on the mixed output.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/asset_error.hpp"
#include "engine/platform/sdl/master_limiter.hpp"
#include "engine/sound/clip_library.hpp"
#include "engine/sound/synth.hpp"

namespace {

std::vector<std::int16_t> renderEffect(const std::string& text) {
    vk::ClipLibrary library;
    std::vector<vk::AssetError> errors;
    EXPECT_TRUE(library.add("clip", text, "t.sfx", errors))
        << (errors.empty() ? "" : errors.front().describe());
    const vk::Pcm* pcm = library.pcm("clip");
    return pcm ? pcm->samples : std::vector<std::int16_t>{};
}

double mean(const std::vector<std::int16_t>& s) {
    double sum = 0.0;
    for (auto v : s) sum += v;
    return s.empty() ? 0.0 : sum / static_cast<double>(s.size()) / 32767.0;
}

struct DutyCase {
    const char* name;
    double duty;
};

class PulseWave : public ::testing::TestWithParam<DutyCase> {};

// A steady pulse of any width averages to silence, and keeps its height from top to bottom.
TEST_P(PulseWave, CarriesNoDcOffset) {
    const DutyCase& c = GetParam();
    // 441 Hz: a whole number of periods in the second held.
    const auto s =
        renderEffect("wave = square\nfreq = 441\nduty = " + std::to_string(c.duty) +
                     "\nattack = 0\ndecay = 0\nsustain = 1\nhold = 1\nrelease = 0\nvolume = 0.4\n");
    ASSERT_EQ(s.size(), 44100u);
    EXPECT_NEAR(mean(s), 0.0, 0.002);
    const auto [lo, hi] = std::minmax_element(s.begin(), s.end());
    EXPECT_NEAR((*hi - *lo) / 32767.0, 2.0 * 0.4 * vk::kClipLevel, 0.01) << "peak to peak";
}

INSTANTIATE_TEST_SUITE_P(Duties, PulseWave,
                         ::testing::Values(DutyCase{"Tenth", 0.1}, DutyCase{"Eighth", 0.125},
                                           DutyCase{"Quarter", 0.25}, DutyCase{"Half", 0.5},
                                           DutyCase{"ThreeQuarters", 0.75}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the master limiter ------------------------------------------------------------------------

vk::MasterLimiter gameLimiter(int channels) {
    return vk::MasterLimiter(channels, 44100, vk::MasterLimiter::kMakeup, vk::MasterLimiter::kCeiling,
                             vk::MasterLimiter::kReleaseSeconds);
}

// A clip alone passes unlimited, at the makeup gain over its rendered level.
TEST(MasterLimiter, GivesAQuietMixItsLevelBack) {
    vk::MasterLimiter limiter = gameLimiter(1);
    std::vector<std::int16_t> s;
    for (int i = 0; i < 4410; ++i)
        s.push_back(
            static_cast<std::int16_t>(std::lround(0.3 * vk::kClipLevel * 32767 * std::sin(i * 0.0628))));
    std::vector<std::int16_t> out = s;
    limiter.process(out.data(), out.size());
    for (std::size_t i = 0; i < s.size(); ++i)
        EXPECT_NEAR(out[i], s[i] * vk::MasterLimiter::kMakeup, 1.0) << i;
    EXPECT_FLOAT_EQ(limiter.gain(), 1.0f);
}

struct LoudCase {
    const char* name;
    int channels;
    double level;  // of the mixed input, full scale 1 (the mixer saturates at 1)
};

class MasterLimiterLoud : public ::testing::TestWithParam<LoudCase> {};

// However loud the sum, nothing leaves at full scale; the gain comes back once it is over, and
// every channel of a frame is turned down alike.
TEST_P(MasterLimiterLoud, NeverReachesFullScaleAndRecovers) {
    const LoudCase& c = GetParam();
    vk::MasterLimiter limiter = gameLimiter(c.channels);
    const int frames = 44100 / 2;
    std::vector<std::int16_t> s;
    for (int i = 0; i < frames; ++i) {
        const double x = std::clamp(c.level * std::sin(i * 0.05), -1.0, 1.0);
        for (int ch = 0; ch < c.channels; ++ch)
            s.push_back(static_cast<std::int16_t>(std::lround(x * 32767 * (ch == 0 ? 1.0 : 0.5))));
    }
    limiter.process(s.data(), s.size());
    const auto limit = static_cast<int>(std::ceil(vk::MasterLimiter::kCeiling * 32767));
    int over = 0;
    for (auto v : s) over += std::abs(static_cast<int>(v)) > limit ? 1 : 0;
    EXPECT_EQ(over, 0);
    EXPECT_LT(limiter.gain(), 1.0f);
    if (c.channels == 2) {
        for (std::size_t i = 0; i + 1 < s.size(); i += 2) ASSERT_NEAR(s[i + 1], s[i] * 0.5, 1.0) << i;
    }
    // Half a second of silence: the gain is back.
    std::vector<std::int16_t> quiet(static_cast<std::size_t>(frames * c.channels), 0);
    limiter.process(quiet.data(), quiet.size());
    EXPECT_GT(limiter.gain(), 0.99f);

    std::vector<float> f(static_cast<std::size_t>(c.channels) * 1000, 0.9f);
    limiter.process(f.data(), f.size());
    for (float v : f) ASSERT_LE(std::abs(v), vk::MasterLimiter::kCeiling + 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(Sums, MasterLimiterLoud,
                         ::testing::Values(LoudCase{"JustOverTheCeiling", 1, 0.6},
                                           LoudCase{"Saturated", 1, 3.0},
                                           LoudCase{"StereoSaturated", 2, 3.0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

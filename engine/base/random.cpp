/*
 * Turns a seed into a repeatable stream of 32-bit values and maps them onto integer and real
 * ranges. Both ranges draw through next(), so the number and order of calls decide what every
 * later call returns.
 */
#include "engine/base/random.hpp"

namespace vk {

void Random::reseed(std::uint64_t seed) {
    state_ = 0;
    inc_ = (0xda3e39cb94b95bdbULL << 1u) | 1u;
    next();
    state_ += seed;
    next();
}

std::uint32_t Random::next() {
    std::uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + inc_;
    auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<std::uint32_t>(old >> 59u);
    // The mask keeps the shift legal when rot is 0: (32 - 0) & 31 is 0, where a shift by 32 would
    // be undefined.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

std::int32_t Random::range(std::int32_t low, std::int32_t high) {
    if (high <= low) return low;
    auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(high) - low);
    // Lemire's multiply-shift with rejection: unbiased and cheap.
    std::uint64_t m = static_cast<std::uint64_t>(next()) * span;
    auto leftover = static_cast<std::uint32_t>(m);
    if (leftover < span) {
        // This is 2^32 mod span. For a span of 6 it is 4, so leftovers 0 to 3 are drawn again.
        auto threshold = static_cast<std::uint32_t>((0x100000000ULL - span) % span);
        while (leftover < threshold) {
            m = static_cast<std::uint64_t>(next()) * span;
            leftover = static_cast<std::uint32_t>(m);
        }
    }
    return static_cast<std::int32_t>(low + static_cast<std::int64_t>(m >> 32u));
}

float Random::range(float low, float high) {
    // 24 random bits over [0, 2^24 - 1] divided by 2^24 - 1 reaches both ends exactly.
    constexpr float kMax = 16777215.0f;
    float unit = static_cast<float>(next() >> 8u) / kMax;
    return low + (high - low) * unit;
}

}  // namespace vk

#pragma once
// PCG32 (O'Neill, pcg-random.org) with our own range mapping, so one seed gives one run everywhere.
#include <cstdint>

namespace vk {

class Random {
public:
    explicit Random(std::uint64_t seed = 0x853c49e6748fea9bULL) { reseed(seed); }

    void reseed(std::uint64_t seed);
    std::uint32_t next();

    // Integer in [low, high): the upper bound is excluded. Returns low when the range is empty.
    std::int32_t range(std::int32_t low, std::int32_t high);
    // Real in [low, high]: both ends included.
    float range(float low, float high);

private:
    std::uint64_t state_ = 0;
    std::uint64_t inc_ = 0;
};

}  // namespace vk

#pragma once
// A fast 64-bit hash of bytes, for cache keys and checksums of files we wrote ourselves: four
// lanes of multiply and rotate, 32 bytes a step, so megabytes take a fraction of a millisecond.
// Not a defence against anyone. Chain calls by passing one result as the next seed.
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace vk {

namespace hash_detail {
inline std::uint64_t rotl(std::uint64_t v, int r) {
    return (v << r) | (v >> (64 - r));
}
}  // namespace hash_detail

inline std::uint64_t hashBytes(std::uint64_t seed, const void* data, std::size_t size) {
    using hash_detail::rotl;
    constexpr std::uint64_t kP1 = 0x9e3779b185ebca87ULL, kP2 = 0xc2b2ae3d27d4eb4fULL;
    const auto* p = static_cast<const unsigned char*>(data);
    std::uint64_t lane[4] = {seed + kP1, seed ^ kP2, seed - kP1, rotl(seed, 17) + kP2};
    std::size_t i = 0;
    for (; i + 32 <= size; i += 32) {
        for (int k = 0; k < 4; ++k) {
            std::uint64_t w;
            std::memcpy(&w, p + i + 8 * k, 8);
            lane[k] = rotl(lane[k] + w * kP2, 31) * kP1;
        }
    }
    std::uint64_t h = rotl(lane[0], 1) + rotl(lane[1], 7) + rotl(lane[2], 12) + rotl(lane[3], 18);
    for (; i < size; ++i) h = rotl(h ^ (p[i] * kP1), 11) * kP2;
    h ^= size;
    h ^= h >> 33;
    h *= kP2;
    h ^= h >> 29;
    return h;
}

}  // namespace vk

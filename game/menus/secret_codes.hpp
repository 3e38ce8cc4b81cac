#pragma once
// The eight codes of the code screen, in the order they are tried: seven reveal a message and
// count as a secret the first time; the last, the tester's, fills the progress with high values.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace varkun::secrets {

inline constexpr std::size_t kCodeLength = 6;
using Code = std::array<std::int32_t, kCodeLength>;

struct SecretCode {
    Code symbols;
    std::string_view key;  // the saved flag of the secret; empty for the tester's code
    std::string_view message;
};

std::span<const SecretCode> codes();

// The first code equal to `entered` in all six places, or nullptr.
const SecretCode* match(const Code& entered);

}  // namespace varkun::secrets

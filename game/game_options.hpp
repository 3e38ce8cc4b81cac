#pragma once
// What the command line tells this game (level design and tests). The app hands it to the engine,
// which carries it for the behaviours (Behaviour::gameOptions<GameOptions>()).
#include <cstdint>
#include <optional>

namespace varkun {

struct GameOptions {
    std::optional<std::int32_t> pattern;  // the director always picks this pattern
};

}  // namespace varkun

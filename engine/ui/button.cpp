#include "engine/ui/button.hpp"

#include <cmath>

namespace vk {

// Edges count as inside, so a press exactly on the border is not lost.
bool Button::contains(Vec2 objectPosition, Vec2 world) const {
    return std::fabs(world.x - objectPosition.x) <= size.x * 0.5f &&
           std::fabs(world.y - objectPosition.y) <= size.y * 0.5f;
}

}  // namespace vk

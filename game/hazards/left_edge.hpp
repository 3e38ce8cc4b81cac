#pragma once
// Where the scrolling pieces of the run (platforms, bouncers, collectibles) leave it: only past the
// left edge. Collectible formations start as far right as x 52, so a right-hand limit would
// remove them before they came into view.

namespace varkun::hazards {

inline constexpr float kLeftRemovalX = -50.0f;

// Strictly beyond: a piece at exactly -50 stays.
inline bool pastLeftEdge(float x) {
    return x < kLeftRemovalX;
}

}  // namespace varkun::hazards

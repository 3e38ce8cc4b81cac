#include "game/hazards/incoming_gundra.hpp"

namespace varkun {

namespace {
constexpr float kEntryX = 24.0f;  // just past the right edge of the view
constexpr float kGroundBelow = 0.5f;
// The three pieces, 1.2 apart: middle, left, right.
constexpr float kGroundX[3] = {24.0f, 22.8f, 25.2f};
}  // namespace

void IncomingGundra::fields(vk::FieldVisitor& v) {
    IncomingMarker::fields(v);
    v("groundPrefab", groundPrefab);
}

// Gundra first, then the pieces under it.
void IncomingGundra::fire(float, float y) {
    place(Prefab, kEntryX, y);
    for (float gx : kGroundX) place(groundPrefab, gx, y - kGroundBelow);
}

}  // namespace varkun

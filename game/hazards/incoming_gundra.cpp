#include "game/hazards/incoming_gundra.hpp"

namespace varkun {

namespace {
constexpr float kEntryX = 24.0f;  // just past the right edge of the view
constexpr float kGroundBelow = 0.5f;
// The three pieces, 1.2 apart: middle, left, right.
constexpr float kGroundX[3] = {24.0f, 22.8f, 25.2f};
}  // namespace

void IncomingGundra::fields(vk::FieldVisitor& v) {
    v("cont", cont);
    v("Prefab", Prefab);
    v("timer", timer);
    v("groundPrefab", groundPrefab);
}

void IncomingGundra::update() {
    if (++cont != timer) return;
    const float height = y();
    instantiate(Prefab, {kEntryX, height, 0.0f}, 0.0f);
    for (float gx : kGroundX) instantiate(groundPrefab, {gx, height - kGroundBelow, 0.0f}, 0.0f);
    destroy();
}

}  // namespace varkun

// Registration: the name templates use; it has no callable methods.
#include "engine/core/registry.hpp"
#include "game/hazards/register_hazards.hpp"

namespace varkun {

void registerIncomingGundra(vk::BehaviourRegistry& registry) {
    registry.add<IncomingGundra>("IncomingGundra");
}

}  // namespace varkun

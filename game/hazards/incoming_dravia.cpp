#include "game/hazards/incoming_dravia.hpp"

namespace varkun {

namespace {
constexpr float kEntryY = 13.0f;  // just above the top of the view
}

void IncomingDravia::fire(float x, float) {
    place(Prefab, x, kEntryY);
}

}  // namespace varkun

// Registration: the name templates use; it has no callable methods.
#include "engine/core/registry.hpp"
#include "game/hazards/register_hazards.hpp"

namespace varkun {

void registerIncomingDravia(vk::BehaviourRegistry& registry) {
    registry.add<IncomingDravia>("IncomingDravia");
}

}  // namespace varkun

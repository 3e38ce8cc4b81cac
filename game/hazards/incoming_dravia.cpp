#include "game/hazards/incoming_dravia.hpp"

namespace varkun {

namespace {
constexpr float kEntryY = 13.0f;  // just above the top of the view
}

void IncomingDravia::fields(vk::FieldVisitor& v) {
    v("cont", cont);
    v("Prefab", Prefab);
    v("timer", timer);
}

void IncomingDravia::update() {
    if (++cont != timer) return;
    instantiate(Prefab, {x(), kEntryY, 0.0f}, 0.0f);
    destroy();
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

#include "game/hazards/incoming_brisel.hpp"

namespace varkun {

void IncomingBrisel::fire(float x, float y) {
    place(Prefab, x, y - 7.0f);
}

}  // namespace varkun

#include "engine/core/registry.hpp"
#include "game/hazards/register_hazards.hpp"

namespace varkun {

void registerIncomingBrisel(vk::BehaviourRegistry& r) {
    r.add<IncomingBrisel>("IncomingBrisel");
}

}  // namespace varkun

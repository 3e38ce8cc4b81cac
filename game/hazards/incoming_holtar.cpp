#include "game/hazards/incoming_holtar.hpp"

namespace varkun {

void IncomingHoltar::fire(float x, float y) {
    place(Prefab, x - 5.0f, y);
}

}  // namespace varkun

#include "engine/core/registry.hpp"
#include "game/hazards/register_hazards.hpp"

namespace varkun {

void registerIncomingHoltar(vk::BehaviourRegistry& registry) {
    registry.add<IncomingHoltar>("IncomingHoltar");
}

}  // namespace varkun

#include "game/hazards/incoming_quessa.hpp"

namespace varkun {

void IncomingQuessa::fire(float x, float /*y*/) {
    place(Prefab, x, 11.5f);
}

}  // namespace varkun

#include "engine/core/registry.hpp"
#include "game/hazards/register_hazards.hpp"

namespace varkun {

void registerIncomingQuessa(vk::BehaviourRegistry& registry) {
    registry.add<IncomingQuessa>("IncomingQuessa");
}

}  // namespace varkun

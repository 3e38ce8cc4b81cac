#include "game/hazards/incoming_brisel.hpp"

namespace varkun {

void IncomingBrisel::update() {
    ++cont;
    if (cont != timer) return;
    instantiate(Prefab, {x(), y() - 7.0f, 0.0f}, 0.0f);
    destroy();
}

}  // namespace varkun

#include "engine/core/registry.hpp"
#include "game/hazards/register_hazards.hpp"

namespace varkun {

void registerIncomingBrisel(vk::BehaviourRegistry& r) {
    r.add<IncomingBrisel>("IncomingBrisel");
}

}  // namespace varkun

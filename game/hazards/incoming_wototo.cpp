#include "game/hazards/incoming_wototo.hpp"

namespace varkun {

void IncomingWototo::update() {
    ++cont;
    if (cont != timer) return;
    instantiate(Prefab, {x() + 5.0f, y(), 0.0f}, 0.0f);
    destroy();
}

}  // namespace varkun

#include "engine/core/registry.hpp"
#include "game/hazards/register_hazards.hpp"

namespace varkun {

void registerIncomingWototo(vk::BehaviourRegistry& r) {
    r.add<IncomingWototo>("IncomingWototo");
}

}  // namespace varkun

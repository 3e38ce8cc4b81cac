#include "game/hazards/incoming_wototo.hpp"

namespace varkun {

void IncomingWototo::fire(float x, float y) {
    place(Prefab, x + 5.0f, y);
}

}  // namespace varkun

#include "engine/core/registry.hpp"
#include "game/hazards/register_hazards.hpp"

namespace varkun {

void registerIncomingWototo(vk::BehaviourRegistry& r) {
    r.add<IncomingWototo>("IncomingWototo");
}

}  // namespace varkun

/*
 * Switches the platform's box collider from the character's goBack every frame, so it turns solid
 * again on the first update after goBack clears.
 */
#include "game/hazards/plataform_extra_big_controller.hpp"

#include "engine/physics/body.hpp"
#include "game/run/run_rules.hpp"
#include "game/run/varkun_controller.hpp"

namespace varkun {

void PlataformExtraBigController::start() {
    varkun = run::findVarkun(*this);
}

void PlataformExtraBigController::update() {
    const VarkunController* v = run::varkunOf(*this, varkun);
    // With no character found, the box stays on.
    const bool dropping = v != nullptr && v->goBack;
    setColliderEnabled(vk::ColliderShape::Box, !dropping);
    leavePastLeftEdge();
}

}  // namespace varkun

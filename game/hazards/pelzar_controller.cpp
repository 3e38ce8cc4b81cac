#include "game/hazards/pelzar_controller.hpp"

#include "engine/gfx/animator.hpp"
#include "engine/physics/body.hpp"
#include "engine/base/contact.hpp"
#include "game/run/run_rules.hpp"
#include "game/run/varkun_controller.hpp"

namespace varkun {

namespace {
// Set on the position, not pushed: the fall does not depend on the frame's length.
constexpr float kFallStep = 0.4f;
constexpr float kGroundLine = -9.0f;
constexpr float kBottomLimit = -50.0f;
}  // namespace

void pelzarController::start() {
    varkun = run::findVarkun(*this);
}

void pelzarController::update() {
    setPosition(x(), y() - kFallStep);
    if (y() < kGroundLine) {
        setColliderEnabled(vk::ColliderShape::Box, false);
        if (auto* a = animator()) a->play("pelzaranim2");
    }
    if (y() < kBottomLimit) destroy();
    setRotation(0.0f);
}

void pelzarController::onTriggerEnter(const vk::Contact& c) {
    if (c.otherTag != "varkun") return;
    // One touch only, and a held character is spared.
    setColliderEnabled(vk::ColliderShape::Box, false);
    if (!run::characterHeld(*this, varkun)) sendMessage(varkun, "DieAlarm");
}

}  // namespace varkun

#include "engine/core/registry.hpp"
#include "game/hazards/register_hazards.hpp"

namespace varkun {

void registerPelzarController(vk::BehaviourRegistry& registry) {
    registry.add<pelzarController>("pelzarController");
}

}  // namespace varkun

#include "game/hazards/fan_controller.hpp"

#include "engine/core/object.hpp"
#include "engine/base/contact.hpp"
#include "game/run/run_rules.hpp"
#include "game/run/varkun_controller.hpp"

namespace varkun {

namespace {
constexpr float kFlightStep = 0.3f;  // per frame, whatever the character does
}

void fanController::start() {
    varkun = run::findVarkun(*this);
}

void fanController::update() {
    // Thrown from above the top limit, it goes in its first frame.
    if (run::beyondFanRemovalLimits(x(), y())) destroy();
    setPosition(x() - kFlightStep, y());
    // It spins in its pictures, never in its transform.
    setRotation(0.0f);
    if (run::beyondFanRemovalLimits(x(), y())) destroy();
}

// Spent on the first touch; a held character is not killed by it.
void fanController::onTriggerEnter(const vk::Contact& c) {
    if (c.otherTag != "varkun") return;
    setColliderEnabled(vk::ColliderShape::Box, false);
    if (!run::characterHeld(*this, varkun)) run::killOnTouch(*this, c);
}

}  // namespace varkun

// Registration: the name templates use; it has no callable methods.
#include "engine/core/registry.hpp"
#include "game/hazards/register_hazards.hpp"

namespace varkun {

void registerFanController(vk::BehaviourRegistry& registry) {
    registry.add<fanController>("fanController");
}

}  // namespace varkun

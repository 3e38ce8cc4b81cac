#include "game/hazards/fan_controller.hpp"

#include "game/run/run_rules.hpp"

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
    if (spentOnCharacter(c)) killUnlessHeld(c, varkun);
}

}  // namespace varkun

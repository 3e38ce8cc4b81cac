#include "game/hazards/wototo_controller.hpp"

#include "engine/physics/body.hpp"
#include "game/run/run_rules.hpp"

namespace varkun {

namespace {
constexpr float kPush = 1000.0f;  // per second; the template's mass and drag turn it into speed
}

void wototoController::start() {
    varkun = run::findVarkun(*this);
}

void wototoController::update() {
    if (vk::Body* b = body()) b->addForce({-kPush * deltaTime(), 0.0f});
    setRotation(0.0f);  // upright, whatever the physics did to it
    leavePastLeftEdge();
}

void wototoController::onTriggerEnter(const vk::Contact& c) {
    // Spent after its first touch, so a held character it passes is never struck later.
    if (spentOnCharacter(c)) killUnlessHeld(c, varkun);
}

}  // namespace varkun

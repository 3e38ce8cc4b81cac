#include "game/hazards/wototo_controller.hpp"

#include "engine/physics/body.hpp"
#include "engine/base/contact.hpp"
#include "game/run/run_rules.hpp"
#include "game/run/varkun_controller.hpp"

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
    if (x() < -50.0f) destroy();
}

void wototoController::onTriggerEnter(const vk::Contact& c) {
    if (c.otherTag != "varkun") return;
    // Spent after its first touch, so a held character it passes is never struck later.
    setColliderEnabled(vk::ColliderShape::Box, false);
    if (!run::characterHeld(*this, varkun)) run::killOnTouch(*this, c);
}

}  // namespace varkun

#include "engine/core/registry.hpp"
#include "game/hazards/register_hazards.hpp"

namespace varkun {

void registerWototoController(vk::BehaviourRegistry& r) {
    r.add<wototoController>("wototoController");
}

}  // namespace varkun

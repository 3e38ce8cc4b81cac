#include "game/hazards/brisel_controller.hpp"

#include "engine/physics/body.hpp"
#include "game/run/run_rules.hpp"

namespace varkun {

namespace {
constexpr std::int32_t kCallFrame = 10;
}

void briselController::fields(vk::FieldVisitor& v) {
    v("varkun", varkun);
    v("fan1", fan1);
    v("fan2", fan2);
    v("fan3", fan3);
    v("fan4", fan4);
    v("randomxd", randomxd);
    v("cont", cont);
}

void briselController::start() {
    varkun = run::findVarkun(*this);
    // One kick: the template's mass and gravity decide how high it leaps.
    if (vk::Body* b = body()) b->addForce({0.0f, 1600.0f});
}

void briselController::update() {
    ++cont;
    if (cont == kCallFrame) randomxd = playOneOf({&fan1, &fan2, &fan3, &fan4});
    if (y() < -50.0f) destroy();
}

void briselController::onTriggerEnter(const vk::Contact& c) {
    // Spent after its first touch, so a held character it passes is never struck later.
    if (spentOnCharacter(c)) killUnlessHeld(c, varkun);
}

}  // namespace varkun

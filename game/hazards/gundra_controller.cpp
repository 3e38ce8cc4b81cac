#include "game/hazards/gundra_controller.hpp"

#include "engine/gfx/animator.hpp"
#include "engine/physics/body.hpp"
#include "game/run/run_rules.hpp"

namespace varkun {

namespace {
constexpr float kLeapBelowX = -7.0f;
constexpr float kLeapGravity = 7.0f;
constexpr vk::Vec2 kRecoil{-400.0f, 2400.0f};  // thrown up and back off the character
}  // namespace

void gundraController::fields(vk::FieldVisitor& v) {
    v("varkun", varkun);
    v("fan1", fan1);
    v("fan2", fan2);
    v("fan3", fan3);
    v("fan4", fan4);
    v("fan5", fan5);
    v("fan6", fan6);
    v("fan7", fan7);
    v("randomxd", randomxd);
    v("sound", sound);
}

void gundraController::start() {
    varkun = run::findVarkun(*this);
}

void gundraController::update() {
    walkWithWorld(varkun);
    setRotation(0.0f);
    if (x() >= kLeapBelowX) return;

    // Repeated every frame from here on; the leap state keeps running.
    if (auto* a = animator()) a->play("gundraanimjump");
    if (auto* b = body()) b->gravityScale = kLeapGravity;
    if (!sound) {
        randomxd = playOneOf({&fan1, &fan2, &fan3, &fan4, &fan5, &fan6, &fan7});
        sound = true;
    }
}

// Spent on the first touch; a held character is not killed by it.
void gundraController::onTriggerEnter(const vk::Contact& c) {
    if (!run::touchesCharacter(c)) return;
    if (auto* b = body()) b->addForce(kRecoil);
    spend();
    killUnlessHeld(c, varkun);
}

}  // namespace varkun

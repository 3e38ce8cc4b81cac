#include "game/hazards/brisel_controller.hpp"

#include "engine/base/random.hpp"
#include "engine/physics/body.hpp"
#include "engine/base/contact.hpp"
#include "engine/sound/sound_source.hpp"
#include "game/run/run_rules.hpp"
#include "game/run/varkun_controller.hpp"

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
    if (cont == kCallFrame) {
        randomxd = random().range(1, 5);
        const vk::ClipRef* calls[4] = {&fan1, &fan2, &fan3, &fan4};
        playClip(*calls[randomxd - 1]);
    }
    if (y() < -50.0f) destroy();
}

void briselController::onTriggerEnter(const vk::Contact& c) {
    if (c.otherTag != "varkun") return;
    // Spent after its first touch, so a held character it passes is never struck later.
    setColliderEnabled(vk::ColliderShape::Box, false);
    if (!run::characterHeld(*this, varkun)) run::killOnTouch(*this, c);
}

}  // namespace varkun

#include "engine/core/registry.hpp"
#include "game/hazards/register_hazards.hpp"

namespace varkun {

void registerBriselController(vk::BehaviourRegistry& r) {
    r.add<briselController>("briselController");
}

}  // namespace varkun

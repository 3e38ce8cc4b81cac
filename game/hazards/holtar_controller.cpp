#include "game/hazards/holtar_controller.hpp"

#include "engine/physics/body.hpp"
#include "engine/base/contact.hpp"
#include "engine/sound/sound_source.hpp"
#include "game/run/run_rules.hpp"
#include "game/run/varkun_controller.hpp"

namespace varkun {

namespace {
constexpr float kPush = 1000.0f;
constexpr std::int32_t kCallFrame = 20;
constexpr float kRightLimit = 50.0f;
}  // namespace

void holtarController::fields(vk::FieldVisitor& v) {
    v("varkun", varkun);
    v("cont", cont);
}

void holtarController::start() {
    varkun = run::findVarkun(*this);
}

void holtarController::update() {
    if (auto* b = body()) b->addForce({kPush * deltaTime(), 0.0f});
    setRotation(0.0f);
    if (++cont == kCallFrame)
        if (auto* s = sound()) s->play();
    if (x() > kRightLimit) destroy();
}

void holtarController::onTriggerEnter(const vk::Contact& c) {
    if (c.otherTag != "varkun") return;
    setColliderEnabled(vk::ColliderShape::Box, false);
    if (!run::characterHeld(*this, varkun)) sendMessage(varkun, "DieAlarm");
    // Asked again before the character is turned.
    if (!run::characterHeld(*this, varkun)) sendMessage(varkun, "FlipX");
}

}  // namespace varkun

#include "engine/core/registry.hpp"
#include "game/hazards/register_hazards.hpp"

namespace varkun {

void registerHoltarController(vk::BehaviourRegistry& registry) {
    registry.add<holtarController>("holtarController");
}

}  // namespace varkun

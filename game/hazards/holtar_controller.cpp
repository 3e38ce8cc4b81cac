/*
 * Pushes itself right every frame and removes itself past x 50. The first touch that spends it on
 * the character sends DieAlarm and then FlipX, each with its own held check.
 */
#include "game/hazards/holtar_controller.hpp"

#include "engine/physics/body.hpp"
#include "engine/sound/sound_source.hpp"
#include "game/run/run_rules.hpp"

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
    // Equality with a counter that only rises: the sound plays once, on the 20th update.
    if (++cont == kCallFrame)
        if (auto* s = sound()) s->play();
    if (x() > kRightLimit) destroy();
}

void holtarController::onTriggerEnter(const vk::Contact& c) {
    if (!spentOnCharacter(c)) return;
    tellUnlessHeld(varkun, "DieAlarm");
    // Asked again before the character is turned.
    tellUnlessHeld(varkun, "FlipX");
}

}  // namespace varkun

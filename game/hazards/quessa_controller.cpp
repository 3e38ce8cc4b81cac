/*
 * Pushes itself left every frame, plays one of five clips on its 20th update, and on touching the
 * character sends DieAlarm unless the character is held.
 */
#include "game/hazards/quessa_controller.hpp"

#include "engine/base/contact.hpp"
#include "engine/physics/body.hpp"
#include "game/run/run_rules.hpp"

namespace varkun {

namespace {
constexpr float kPush = -1000.0f;
constexpr std::int32_t kCallFrame = 20;
}  // namespace

void quessaController::fields(vk::FieldVisitor& v) {
    v("varkun", varkun);
    v("fan1", fan1);
    v("fan2", fan2);
    v("fan3", fan3);
    v("fan4", fan4);
    v("fan5", fan5);
    v("randomxd", randomxd);
    v("cont", cont);
}

void quessaController::start() {
    varkun = run::findVarkun(*this);
}

void quessaController::update() {
    // Scaled by the frame's length, so the total push over a second does not depend on the frame
    // rate.
    if (auto* b = body()) b->addForce({kPush * deltaTime(), 0.0f});
    setRotation(0.0f);
    // randomxd keeps what playOneOf() returns, for lastCall() to report.
    if (++cont == kCallFrame) randomxd = playOneOf({&fan1, &fan2, &fan3, &fan4, &fan5});
}

void quessaController::onTriggerEnter(const vk::Contact& c) {
    // Gone at the end of the frame; the checks below still run.
    if (c.otherTag == "Destroyer") destroy();
    if (spentOnCharacter(c)) tellUnlessHeld(varkun, "DieAlarm");
}

}  // namespace varkun

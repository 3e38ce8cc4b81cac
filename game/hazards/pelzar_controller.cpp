#include "game/hazards/pelzar_controller.hpp"

#include "engine/gfx/animator.hpp"
#include "game/run/run_rules.hpp"

namespace varkun {

namespace {
// Set on the position, not pushed: the fall does not depend on the frame's length.
constexpr float kFallStep = 0.4f;
constexpr float kGroundLine = -9.0f;
constexpr float kBottomLimit = -50.0f;
}  // namespace

void pelzarController::start() {
    varkun = run::findVarkun(*this);
}

void pelzarController::update() {
    setPosition(x(), y() - kFallStep);
    if (y() < kGroundLine) {
        spend();
        if (auto* a = animator()) a->play("pelzaranim2");
    }
    if (y() < kBottomLimit) destroy();
    setRotation(0.0f);
}

void pelzarController::onTriggerEnter(const vk::Contact& c) {
    // One touch only, and a held character is spared.
    if (spentOnCharacter(c)) tellUnlessHeld(varkun, "DieAlarm");
}

}  // namespace varkun

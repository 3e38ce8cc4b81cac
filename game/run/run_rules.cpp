/*
 * Answers the questions that moving things in the run ask about the character and their own
 * position. varkunOf() resolves the reference to a VarkunController anew on each call, and the
 * standstill and held checks rest on it, so a missing character makes them false.
 */
#include "game/run/run_rules.hpp"

#include "engine/base/contact.hpp"
#include "engine/core/game.hpp"
#include "game/run/varkun_controller.hpp"

namespace varkun::run {

namespace {
constexpr float kRemovalLimit = 50.0f;
constexpr float kFanTopLimit = 10.0f;
}  // namespace

vk::ObjectRef findVarkun(const vk::Behaviour& self) {
    vk::Object* o = self.game().find("varkun");
    return o ? o->ref() : vk::ObjectRef{};
}

VarkunController* varkunOf(const vk::Behaviour& self, vk::ObjectRef varkun) {
    vk::Object* o = varkun ? self.game().get(varkun) : nullptr;
    return o ? o->behaviour<VarkunController>() : nullptr;
}

bool worldStandsStill(const VarkunController* varkun) {
    return varkun != nullptr && (varkun->isDie || varkun->grabbed);
}

bool worldStandsStill(const vk::Behaviour& self, vk::ObjectRef varkun) {
    return worldStandsStill(varkunOf(self, varkun));
}

bool characterHeld(const vk::Behaviour& self, vk::ObjectRef varkun) {
    const VarkunController* v = varkunOf(self, varkun);
    return v != nullptr && v->grabbed;
}

// The top has no limit here: at x 0, y 200 stays while y -51 goes.
bool beyondRemovalLimits(float x, float y) {
    return x < -kRemovalLimit || y < -kRemovalLimit || x > kRemovalLimit;
}

bool beyondFanRemovalLimits(float x, float y) {
    return beyondRemovalLimits(x, y) || y > kFanTopLimit;
}

bool touchesCharacter(const vk::Contact& contact) {
    return contact.otherTag == "varkun";
}

// Sent by name to VarkunController::DieAlarm(). True reports the contact, not a fresh death: a
// character already dead gives true as well.
bool killOnTouch(const vk::Behaviour& self, const vk::Contact& contact) {
    if (!touchesCharacter(contact) || contact.other == nullptr) return false;
    self.game().sendMessage(&self.object(), *contact.other, "DieAlarm");
    return true;
}

}  // namespace varkun::run

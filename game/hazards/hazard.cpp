/*
 * Hazards build their frame and touch handling from these steps. The movement helpers test for
 * removal before they scroll. Spending the box is separate from killing, so a touch can use up a
 * hazard even when the held character survives it.
 */
#include "game/hazards/hazard.hpp"

#include "engine/base/contact.hpp"
#include "engine/base/random.hpp"
#include "engine/physics/body.hpp"
#include "game/hazards/left_edge.hpp"
#include "game/run/run_rules.hpp"

namespace varkun {

void Hazard::spend() const {
    setColliderEnabled(vk::ColliderShape::Box, false);
}

bool Hazard::spentOnCharacter(const vk::Contact& c) const {
    if (!run::touchesCharacter(c)) return false;
    spend();
    return true;
}

void Hazard::killUnlessHeld(const vk::Contact& c, vk::ObjectRef varkun) const {
    if (!run::characterHeld(*this, varkun)) run::killOnTouch(*this, c);
}

void Hazard::tellUnlessHeld(vk::ObjectRef varkun, std::string_view method) const {
    if (!run::characterHeld(*this, varkun)) sendMessage(varkun, method);
}

std::int32_t Hazard::playOneOf(std::initializer_list<const vk::ClipRef*> clips) const {
    // The upper bound is exclusive, so four clips draw 1 to 4; the list must not be empty.
    const std::int32_t drawn = random().range(1, static_cast<std::int32_t>(clips.size()) + 1);
    playClip(*clips.begin()[drawn - 1]);
    return drawn;
}

void Hazard::leavePastLeftEdge() const {
    if (hazards::pastLeftEdge(x())) destroy();
}

void Hazard::leaveBeyondLimits() const {
    if (run::beyondRemovalLimits(x(), y())) destroy();
}

void Hazard::scrollWithWorld(vk::ObjectRef varkun) const {
    if (run::worldStandsStill(*this, varkun)) return;
    setPosition(x() - run::kScrollStep, y());
}

void Hazard::scrollAsPiece(vk::ObjectRef varkun) const {
    // The test sees the position before this frame's step, so a piece crossing the edge now goes
    // next frame.
    leavePastLeftEdge();
    scrollWithWorld(varkun);
}

void Hazard::walkWithWorld(vk::ObjectRef varkun) const {
    leaveBeyondLimits();
    scrollWithWorld(varkun);
}

}  // namespace varkun

#pragma once
// The rules every scrolling thing of the run shares: the scroll step, when the world stands still,
// where things leave the run, and the kill on touching the character. Free functions, so each
// behaviour keeps its own fields in its own order; the things the director places use them through
// the methods of their base, Hazard (game/hazards/hazard.hpp).
#include "engine/core/behaviour.hpp"

namespace varkun {

class VarkunController;

namespace run {

// Units the world moves left each frame while the character is in play.
inline constexpr float kScrollStep = 0.195f;

// The player object, by its name; an empty reference when the scene has none.
vk::ObjectRef findVarkun(const vk::Behaviour& self);

// The character's controller behind a reference, or null.
VarkunController* varkunOf(const vk::Behaviour& self, vk::ObjectRef varkun);

// The character is dead or grabbed: nothing scrolls, counts or places. False without a character.
bool worldStandsStill(const VarkunController* varkun);
bool worldStandsStill(const vk::Behaviour& self, vk::ObjectRef varkun);

// The character is held by the grabbing fighter: the other fighters spare it. False without one.
bool characterHeld(const vk::Behaviour& self, vk::ObjectRef varkun);

// Past x -50, y -50 or x 50 (each strict): far enough off screen to remove itself.
bool beyondRemovalLimits(float x, float y);
// The thrown fan also goes above y 10.
bool beyondFanRemovalLimits(float x, float y);

// The contact is with the character (the object tagged "varkun").
bool touchesCharacter(const vk::Contact& contact);

// Tells the character it died when the contact is with it; true when it was.
bool killOnTouch(const vk::Behaviour& self, const vk::Contact& contact);

}  // namespace run
}  // namespace varkun

/*
 * Runs a one-way sequence held by two flags: Ask() swaps the asking control for the clearing one,
 * and Confirm(), which needs asked to be set, activates the resetter a single time. Confirm() then
 * schedules Reopen() by name, leaving reopenDelay for the clearing and its sound before the scene
 * loads.
 */
#include "game/menus/confirm_reset.hpp"

#include "engine/core/object.hpp"
#include "engine/sound/sound_source.hpp"

namespace varkun {

void confirmReset::fields(vk::FieldVisitor& v) {
    v("ask", ask);
    v("confirm", confirm);
    v("resetter", resetter);
    v("askSound", askSound);
    v("eraseSound", eraseSound);
    v("reopen", reopen);
    v("reopenDelay", reopenDelay, vk::atLeast(0.0));
    v("asked", asked);
    v("erased", erased);
}

void confirmReset::Ask() {
    if (asked) return;
    asked = true;
    if (vk::Object* o = get(ask)) o->setActive(false);
    if (vk::Object* o = get(confirm)) o->setActive(true);
    if (vk::SoundSource* s = sound()) s->playOneShot(askSound);
}

// Only after the question was shown: a stray press on a hidden control clears nothing.
void confirmReset::Confirm() {
    if (!asked || erased) return;
    erased = true;
    if (vk::Object* o = get(confirm)) o->setActive(false);
    if (vk::Object* o = get(resetter)) o->setActive(true);
    if (vk::SoundSource* s = sound()) s->playOneShot(eraseSound);
    // With no scene named, the screen stays as it is after the clearing. The string has to match
    // the "Reopen" entry in methods().
    if (!reopen.name.empty()) invoke("Reopen", reopenDelay);
}

void confirmReset::Reopen() {
    loadScene(reopen.name);
}

vk::MethodTable confirmReset::methods() {
    using C = confirmReset;
    return {
        {"Ask", vk::method<&C::Ask>()},
        {"Confirm", vk::method<&C::Confirm>()},
        {"Reopen", vk::method<&C::Reopen>()},
    };
}

}  // namespace varkun

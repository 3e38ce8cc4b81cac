/*
 * Compares the character's state with that of the frame before to notice a landed jump and a
 * finished slide. Once both are seen, or the character is dead or grabbed, it stores a flag and
 * removes the lesson and itself; start reads that flag and removes them straight away.
 */
#include "game/run/controls_coach.hpp"

#include "engine/input/input.hpp"
#include "engine/store/store.hpp"
#include "game/menus/progress_keys.hpp"
#include "game/run/run_rules.hpp"
#include "game/run/varkun_controller.hpp"

namespace varkun {

void controlsCoach::fields(vk::FieldVisitor& v) {
    v("varkun", varkun);
    v("jumpSide", jumpSide);
    v("jumpIcon", jumpIcon);
    v("upKey", upKey);
    v("downSide", downSide);
    v("downIcon", downIcon);
    v("downKey", downKey);
    v("lastState", lastState);
    v("jumped", jumped);
    v("slid", slid);
    v("sawTouch", sawTouch);
}

void controlsCoach::start() {
    varkun = run::findVarkun(*this);
    if (store().get(progress::kControlesAprendidos) == 1) removeAll();
}

void controlsCoach::update() {
    const VarkunController* v = run::varkunOf(*this, varkun);
    if (!v) return;
    if (v->isDie || v->grabbed) {
        learnt();
        return;
    }
    const auto now = static_cast<std::int32_t>(v->varkunState);
    const auto was = static_cast<VarkunState>(lastState);
    // Only a direct change from a jump state to running counts as a landing.
    if (v->localStart && v->varkunState == VarkunState::running &&
        (was == VarkunState::jumping1 || was == VarkunState::jumping2))
        jumped = true;
    // A slide counts once it is left, whether to run on or to jump out of it.
    if (v->localStart && was == VarkunState::sliding && v->varkunState != VarkunState::sliding) slid = true;
    // Must follow both tests above, which need the previous frame's state.
    lastState = now;
    if (jumped && slid) {
        learnt();
        return;
    }
    // A touch screen needs no keys.
    if (!sawTouch && !input().touches.empty()) {
        // Set so the keys are destroyed once; the panels and pictures stay.
        sawTouch = true;
        destroy(upKey);
        destroy(downKey);
    }
}

void controlsCoach::learnt() {
    store().set(progress::kControlesAprendidos, 1);
    removeAll();
}

void controlsCoach::removeAll() {
    // The two keys may already be gone here, if a touch was seen.
    for (vk::ObjectRef part : {jumpSide, jumpIcon, upKey, downSide, downIcon, downKey}) destroy(part);
    destroy();
}

}  // namespace varkun
